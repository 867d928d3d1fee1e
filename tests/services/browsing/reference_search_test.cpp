#include "fakes/reference_catalog.h"
#include "fakes/xtream_server.h"
#include "services/browsing/titles.h"

#include "vesko_play/services/browsing/catalog_search.h"
#include "vesko_play/services/catalog/search_text.h"
#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace vesko::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// The film rows of a search, by their titles in search form.
std::vector<std::string> film_rows(const Catalog& catalog, const SearchIndex& index, std::string_view query)
{
    std::vector<std::string> rows;
    for (const Position position : search_catalog(query, catalog, index).items) {
        if (position.kind == ItemKind::Movie) {
            rows.push_back(normalize_search_text(catalog.item(position).title));
        }
    }
    return rows;
}

TEST(ReferenceCatalogSearch, PutsTheTitlesThatAMistypedQueryMeantFirst)
{
    XtreamServer server;
    server.serve(reference_catalog());
    const HttpClient http;
    const Clock clock;
    const Catalog catalog =
        decorate_catalog(CatalogService(http, clock)
                             .load_xtream(server.url(), XtreamServer::USERNAME, XtreamServer::PASSWORD));
    const SearchIndex index(catalog);

    // Three works bear the word in their titles, and a dozen titles hold it in their synopses alone.
    const std::vector<std::string> zetruflado = film_rows(catalog, index, "zetrufldo");
    ASSERT_GE(zetruflado.size(), 15U);
    EXPECT_THAT(std::vector(zetruflado.begin(), zetruflado.begin() + 3), Each(HasSubstr("zetruflado")));
    EXPECT_EQ(
        std::ranges::count_if(zetruflado.begin() + 3, zetruflado.begin() + 15,
                              [](std::string_view title) { return text::contains(title, "zetruflado"); }),
        0);

    EXPECT_EQ(film_rows(catalog, index, "lesagra rei").front(), "lesargra rei 1968");

    // "lesa" lies inside the word typed, but is less of it than the title meant.
    const std::vector<std::string> lesargra = film_rows(catalog, index, "lesagra");
    EXPECT_EQ(lesargra.size(), DEFAULT_SEARCH_LIMIT);
    EXPECT_THAT(lesargra, Each(HasSubstr("lesargra")));
}

} // namespace
} // namespace vesko::test
