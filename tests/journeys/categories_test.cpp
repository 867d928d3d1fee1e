#include "fakes/xtream_catalog.h"
#include "journeys/journey.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace vesko::test {
namespace {

using Categories = Journey;

TEST_F(Categories, ListTheProvidersLabelsInTheOrderOfAToZWithAccentedInitialsAmongTheirLetters)
{
    XtreamCatalog catalog = sample_catalog();
    catalog.add_channel(310, "Rádio Vida", "Zumbis e Monstros");
    catalog.add_channel(311, "Canal Lírico", "Ópera");
    catalog.add_channel(312, "Plantão 24h", "Últimas Notícias");
    provider.serve(catalog);
    create_profile();
    app.resize({1280, 760});
    app.click("nav:channels");

    const std::vector<std::string> listed{
        "Todos", "Abertos", "Esportes", "Ópera", "Últimas Notícias", "Zumbis e Monstros", "Adultos +18"};
    // Keyed by height in the window, so that walking the map gives the labels as they stand. Two
    // options at one height would leave a single entry and fail the comparison.
    std::map<double, std::string> from_the_top;
    for (const std::string& label : listed) {
        const QString option = "channelCategories/option:" + QString::fromStdString(label);
        app.await(option);
        from_the_top.emplace(app.place(option).y(), label);
    }
    std::vector<std::string> shown;
    std::ranges::transform(from_the_top, std::back_inserter(shown),
                           [](const auto& row) { return row.second; });
    EXPECT_EQ(shown, listed);
}

} // namespace
} // namespace vesko::test
