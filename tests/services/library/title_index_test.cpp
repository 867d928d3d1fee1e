#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/library/title_index.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace vesko::test {
namespace {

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

TEST(TitleIndex, TakesForVersionsOfANameOfNoLetterAToZTheNamesNestedWithIt)
{
    const TitleIndex index = films_named({"Матрица (1999) [HD]", "Бета", "Гамма Дельта", ""});
    using Found = std::vector<ItemIndex>;
    // A longer name begins with it, or it begins with a shorter one; its own name is its own.
    EXPECT_EQ(index.versions(ItemKind::Movie, "Матрица (1999)"), Found{0});
    EXPECT_EQ(index.versions(ItemKind::Movie, "Бета Гамма"), Found{1});
    EXPECT_EQ(index.versions(ItemKind::Movie, "Гамма"), Found{2});
    EXPECT_EQ(index.versions(ItemKind::Movie, "Бета"), Found{1});
    // Names that only share a beginning, an empty one, and another kind are not.
    EXPECT_EQ(index.versions(ItemKind::Movie, "Гамма Эпсилон"), Found{});
    EXPECT_EQ(index.versions(ItemKind::Movie, "Альфа"), Found{});
    EXPECT_EQ(index.versions(ItemKind::Movie, ""), Found{});
    EXPECT_EQ(index.versions(ItemKind::Series, "Бета Гамма"), Found{});
}

} // namespace
} // namespace vesko::test
