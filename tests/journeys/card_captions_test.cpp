#include "demo_provider/demo_catalog.h"
#include "fakes/metadata_sources.h"
#include "journeys/journey.h"

#include <string>
#include <vector>

namespace vesko::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using CardCaptions = Journey;

std::vector<std::string> standard(const QStringList& texts)
{
    std::vector<std::string> converted;
    for (const QString& text : texts) {
        converted.push_back(text.toStdString());
    }
    return converted;
}

// The demo playlist's films have no year, and its series count their episodes: its captions are the longest.
TEST_F(CardCaptions, AreReadWholeInTheRowsAndTheGridsAtTheDefaultSizeAndTheSmallest)
{
    MetadataSources sources;
    demo::serve_demo(provider, sources, demo::CatalogSize::Small);
    create_playlist_profile();
    const auto expect_whole = [this](const QString& page, const std::string& first,
                                     const std::string& second) {
        app.await_text(page, QString::fromStdString(second));
        const Driver::Texts captions = app.texts(page, "cardCaption");
        EXPECT_THAT(standard(captions.shown), Contains(AllOf(HasSubstr(first), HasSubstr(second))))
            << page.toStdString();
        EXPECT_THAT(standard(captions.cut), IsEmpty()) << page.toStdString();
    };
    for (const QSize size : {QSize(1280, 760), QSize(900, 560)}) {
        SCOPED_TRACE(size.width());
        app.resize(size);
        app.click("nav:home");
        expect_whole("homePage", "1 temporada(s)", "7 episódio(s)");
        expect_whole("homePage", "Ano desconhecido", "Ficção Científica");
        app.click("nav:series");
        expect_whole("seriesPage", "1 temporada(s)", "7 episódio(s)");
        app.click("nav:movies");
        expect_whole("moviesPage", "Ano desconhecido", "Ficção Científica");
    }
}

} // namespace
} // namespace vesko::test
