#include "demo_provider/demo_catalog.h"
#include "fakes/metadata_sources.h"
#include "fakes/xtream_catalog.h"
#include "journeys/journey.h"

#include <algorithm>
#include <initializer_list>
#include <string>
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

class CardTitles : public Journey {
protected:
    /// Moves the focus onto `focused` with the arrows, and then the pointer onto `pointed`, on show beside
    /// it: each shows its title and caption whole, and the two cards stay where they were to each other.
    void light(const QString& row, const QString& focused, const QString& pointed)
    {
        const auto beside = [&] { return app.place(focused).translated(-app.place(pointed).topLeft()); };
        app.await(pointed);
        const QRectF unlit = beside();
        app.press_until_focus(Qt::Key_Down, row);
        app.press_until_focus(Qt::Key_Right, focused);
        expect_whole(focused);
        app.point_at(pointed);
        expect_whole(pointed);
        EXPECT_EQ(beside(), unlit) << pointed.toStdString();
    }

    void expect_whole(const QString& card)
    {
        for (const char* text : {"/cardTitle", "/cardCaption"}) {
            app.await_that(card + text + " whole", [&] { return app.shows_whole(card + text); });
        }
    }
};

TEST_F(CardTitles, AreReadWholeOnTheCardUnderTheFocusOrThePointerAndNoOtherCardMoves)
{
    provider.serve(with_long_texts());
    create_profile();
    for (const QSize size : SIZES) {
        SCOPED_TRACE(size.width());
        if (size != *SIZES.begin()) {
            // Where each page left its focus is forgotten.
            app.restart();
            open_profile();
        }
        app.resize(size);
        app.click("nav:home");
        light("recentShelf", "recentShelf/card:O Décimo Terceiro Recado do Oráculo (2019)",
              "recentShelf/card:Carona para Lugar Nenhum (2021)");

        // Filtered, the grid has no films of the week above it, and shows its first row at once.
        app.click("nav:movies");
        app.click("categoryDropdown");
        app.click("option:Lançamentos 2024 | Legendados");
        app.click("orderingDropdown");
        app.click("option:A–Z");
        const QString first = "titleGrid/card:Inverno em Monte Claro (2023)";
        const QString second = "titleGrid/card:O Décimo Terceiro Recado do Oráculo (2019)";
        app.await_text("gridTotal", "2 títulos");
        app.await_that("the grid in its new order", [&] {
            return app.shows(first) && app.shows(second) && app.place(first).x() < app.place(second).x();
        });
        app.point_at("nav:movies");
        light("titleGrid", second, first);
    }
}

// The first card of a row stands over the heading of the next one.
TEST_F(CardTitles, OfALitCardCoverNeitherTheHeadingNorTheCardsOfTheNextRow)
{
    const QString film = "A Jornada Incrível do Último Faroleiro da Ilha (2022)";
    provider.serve(with_long_texts().add_movie(500, film.toStdString(), "Lançamentos 2024 | Legendados"));
    create_profile();
    app.click("recentShelf/card:" + film);
    app.click("movieDetails/favoriteButton");
    app.press(Qt::Key_Escape);
    app.await("favoritesShelf/card:" + film);
    app.point_at("nav:home"); // a card under the pointer would be lit as well
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(1280, 760)}) {
        SCOPED_TRACE(size.width());
        app.resize(size);
        app.screenshot(); // what is pressed for is what is drawn
        for (const auto& [row, next, way] : {std::tuple("recentShelf", "favoritesShelf", Qt::Key_Up),
                                             {"favoritesShelf", "rankingShelf", Qt::Key_Down}}) {
            SCOPED_TRACE(row);
            const QString card = QString(row) + "/card:" + film;
            app.press_until_focus(way, row);
            app.press(Qt::Key_Right); // only shows the focus after a click, else Left brings it back
            app.press_until_focus(Qt::Key_Left, card);
            expect_whole(card);
            QRectF lit = app.place(card + "/cardTitle") | app.place(card + "/cardCaption");
            if (app.shows(card + "/cardTitlePatch")) {
                lit |= app.place(card + "/cardTitlePatch");
            }
            const QRectF heading = app.place(QString(next) + "/shelfHeading");
            ASSERT_FALSE(heading.isEmpty());
            EXPECT_LT(lit.bottom(), heading.top())
                << app.texts(next, "shelfHeading").shown.join("").toStdString();
            for (const QString& title : app.texts(next, "cardTitle").shown) {
                EXPECT_FALSE(lit.intersects(app.place(QString(next) + "/card:" + title)))
                    << title.toStdString();
            }
        }
    }
}

} // namespace
} // namespace vesko::test
