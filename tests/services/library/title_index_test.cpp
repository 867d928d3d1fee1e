#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/library/renamed_entries.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::test {
namespace {

std::string folded(std::string_view name)
{
    return normalize_text(name);
}

TitleIndex films_named(std::initializer_list<std::string_view> names)
{
    std::vector<CatalogItem> films;
    for (const std::string_view name : names) {
        CatalogItem& film = films.emplace_back();
        film.title = name;
        film.type = "movie";
    }
    return TitleIndex(decorate_catalog(CatalogBundle{.source_type = "xtream", .movies = std::move(films)}));
}

TEST(TitleIndex, TellsANameNestedWithAnotherOfTheKind)
{
    const TitleIndex index = films_named({"Матрица (1999) [HD]", "Бета", "Гамма 2", ""});
    // A longer name begins with it, or it begins with a shorter one.
    EXPECT_TRUE(index.has_name_nested_with(ItemKind::Movie, folded("Матрица (1999)")));
    EXPECT_TRUE(index.has_name_nested_with(ItemKind::Movie, folded("Бета 2")));
    // Its own name, an empty one, and names that only share a beginning are not nested with it.
    EXPECT_FALSE(index.has_name_nested_with(ItemKind::Movie, folded("Бета")));
    EXPECT_FALSE(index.has_name_nested_with(ItemKind::Movie, folded("Гамма 3")));
    EXPECT_FALSE(index.has_name_nested_with(ItemKind::Movie, folded("Альфа")));
    EXPECT_FALSE(index.has_name_nested_with(ItemKind::Series, folded("Бета 2")));
}

} // namespace
} // namespace vesko::test
