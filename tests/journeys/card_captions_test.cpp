#include "demo_provider/demo_catalog.h"
#include "fakes/metadata_sources.h"
#include "fakes/xtream_catalog.h"
#include "journeys/journey.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vesko::test {
namespace {

using ::testing::IsEmpty;

constexpr std::initializer_list<QSize> SIZES{QSize(1280, 760), QSize(900, 560)};

std::vector<std::string> standard(const QStringList& texts)
{
    std::vector<std::string> converted;
    for (const QString& text : texts) {
        converted.push_back(text.toStdString());
    }
    return converted;
}

/// The sample catalogue and films whose titles and categories are longer than a card is wide.
XtreamCatalog with_long_texts()
{
    XtreamCatalog catalog = sample_catalog();
    catalog.add_movie(110, "Inverno em Monte Claro (2023)", "Lançamentos 2024 | Legendados");
    catalog.add_movie(111, "Carona para Lugar Nenhum (2021)", "Filmes | Ficção Científica e Fantasia");
    catalog.add_movie(112, "O Décimo Terceiro Recado do Oráculo (2019)", "Lançamentos 2024 | Legendados");
    return catalog;
}

class CardCaptions : public Journey {
protected:
    /// One caption on the page holds all the words, and none is cut short.
    void expect_whole(const QString& page, const QStringList& words)
    {
        const auto holds_all = [&words](const QString& caption) {
            return std::ranges::all_of(words, [&](const QString& word) { return caption.contains(word); });
        };
        app.await_that(page + ": " + words.join(", "),
                       [&] { return std::ranges::any_of(app.texts(page, "cardCaption").shown, holds_all); });
        EXPECT_THAT(standard(app.texts(page, "cardCaption").cut), IsEmpty()) << page.toStdString();
    }
};

// The demo playlist's films have no year, and its series count their episodes: its captions are the longest.
TEST_F(CardCaptions, AreReadWholeInTheRowsAndTheGridsAtTheDefaultSizeAndTheSmallest)
{
    MetadataSources sources;
    demo::serve_demo(provider, sources, demo::CatalogSize::Small);
    create_playlist_profile();
    for (const QSize size : SIZES) {
        SCOPED_TRACE(size.width());
        app.resize(size);
        app.click("nav:home");
        expect_whole("homePage", {"1 temporada(s)", "7 episódio(s)"});
        expect_whole("homePage", {"Ano desconhecido", "Ficção Científica"});
        app.click("nav:series");
        expect_whole("seriesPage", {"1 temporada(s)", "7 episódio(s)"});
        app.click("nav:movies");
        expect_whole("moviesPage", {"Ano desconhecido", "Ficção Científica"});
    }
}

// A provider's category of several parts, beside the year, is longer than the two lines of a card.
TEST_F(CardCaptions, KeepEveryPartOfALongProviderCategoryOnTheTwoLines)
{
    provider.serve(with_long_texts());
    create_profile();
    for (const QSize size : SIZES) {
        SCOPED_TRACE(size.width());
        app.resize(size);
        for (const auto& [button, page] : {std::pair("nav:home", "homePage"), {"nav:movies", "moviesPage"}}) {
            app.click(button);
            expect_whole(page, {"2023", "Lançamentos", "2024", "Legendados"});
            expect_whole(page, {"2021", "Filmes", "Científica", "Fantasia"});
        }
    }
}

using CardTitles = Journey;

TEST_F(CardTitles, AreReadWholeOnTheCardUnderTheFocusOrThePointerAndNoOtherCardMoves)
{
    provider.serve(with_long_texts());
    create_profile();
    const auto expect_whole = [this](const QString& card) {
        for (const char* text : {"/cardTitle", "/cardCaption"}) {
            app.await_that(card + text + " whole", [&] { return app.shows_whole(card + text); });
        }
    };
    for (const QSize size : SIZES) {
        SCOPED_TRACE(size.width());
        app.resize(size);
        for (const auto& [button, row] :
             {std::pair("nav:home", "recentShelf"), {"nav:movies", "titleGrid"}}) {
            app.click(button);
            const QString focused = QString(row) + "/card:O Décimo Terceiro Recado do Oráculo (2019)";
            const QString pointed = QString(row) + "/card:Carona para Lugar Nenhum (2021)";
            const QString other = QString(row) + "/card:Inverno em Monte Claro (2023)";
            // Back from its details, the card has the focus, and the keyboard takes it on from the neighbour.
            app.click(focused);
            app.await("movieDetails");
            app.press(Qt::Key_Escape);
            app.await_focus(focused);
            app.point_at(button);
            app.press(Qt::Key_Left);
            app.press_until_focus(Qt::Key_Right, focused);
            expect_whole(focused);
            // Pointing may scroll the view, which moves both cards alike.
            const auto beside = [&] { return app.place(other).translated(-app.place(pointed).topLeft()); };
            const QRectF unlit = beside();
            app.point_at(pointed);
            expect_whole(pointed);
            EXPECT_EQ(beside(), unlit) << other.toStdString();
        }
    }
}

} // namespace
} // namespace vesko::test
