/*
 * Tests how a catalogue becomes the grid a viewer sees: sorting, folding the versions of a work,
 * filtering by category and status, cutting into pages and caching the result. Sorts are lists of
 * indexes into the items, which the tests turn into titles to compare them. The shortcuts, such as
 * filtering one full sort, mending a sort after a replacement or serving from the cache, are each
 * held against the plain way of ordering the same items. After a change of the items the cache
 * must be given the new list through invalidate before it is asked for a page.
 */
#include "services/browsing/titles.h"

#include "vesko_play/services/browsing/catalog_ordering.h"
#include "vesko_play/services/browsing/catalog_page_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <thread>
#include <tuple>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;

// The plain way to a grid, with nothing sorted beforehand, which the tests of the shortcuts use as
// their measure.
Titles grid(const ItemList& items, const CatalogView& view = {})
{
    return titles(items, ordered_items(items, view));
}

TEST(CatalogOrdering, TheDefaultPrefersACoverThenAGoodCopyThenWhatIsNew)
{
    // Listed in the order expected, with neighbours showing what decides. "Superior HDR" and "Alta
    // 1080p" were both added at "2", so the better copy leads; "Alta e nova 1080p" precedes both
    // for being newer. "Sem capa 4K" comes last in spite of its quality and date, since " N/A "
    // counts as no cover.
    std::vector<CatalogItem> series{
        {.title = "Explícito 4K", .logo_url = "c", .added_at = "1"},
        {.title = "Alta e nova 1080p", .logo_url = "c", .added_at = "3"},
        {.title = "Superior HDR", .logo_url = "c", .added_at = "2"},
        {.title = "Alta 1080p", .logo_url = "c", .year = 2020, .added_at = "2"},
        {.title = "Média HD", .logo_url = "c", .added_at = "9"},
        {.title = "Do ano", .logo_url = "c", .year = 2020, .added_at = "5"},
        {.title = "Incluída", .logo_url = "c", .year = 1990, .added_at = "5"},
        {.title = "Lançada", .logo_url = "c", .release_date = "1980-01-01"},
        {.title = "Datada", .logo_url = "c", .year = 2024},
        {.title = "Votada", .logo_url = "c", .rating = 7.0},
        {.title = "Ágata", .logo_url = "c"},
        {.name = "alfabeto grego", .logo_url = "c"},
        {.title = "Alfabeto latino", .logo_url = "c"},
        {.title = "Legendada 4K [L]", .logo_url = "c", .added_at = "9"},
        {.title = "Gravada CAM", .logo_url = "c", .added_at = "9"},
        {.title = "Sem capa 4K", .logo_url = " N/A ", .added_at = "9"},
    };
    Titles expected;
    for (const CatalogItem& item : series) {
        expected.emplace_back(item.title.or_else(item.name));
    }
    // Handed over backwards, so that a sort which left everything in place would fail.
    std::ranges::reverse(series);

    EXPECT_EQ(grid(catalog_of({}, series).series), expected);
    // Without covers or dates the two films differ in rating and name, and the name decides. Among
    // the series above, a rating did put "Votada" ahead of "Ágata".
    EXPECT_THAT(grid(catalog_of({{.title = "B", .rating = 9.0}, {.title = "A"}}).movies),
                ElementsAre("A", "B"))
        << "a film's rating plays no part";
}

TEST(CatalogOrdering, EachOrderingShowsTheBestVersionInItsWorksPlaceAndTheOthersLast)
{
    // "Mar" and "Mar 4K" are versions of one work. "Filme Adulto" has the highest year and rating,
    // yet is missing from all the expected grids.
    const Catalog catalog = catalog_of({
        {.title = "Mar", .year = 2001, .rating = 9.0},
        {.title = "céu", .year = 2010},
        {.title = "Filme Adulto", .year = 2030, .rating = 10.0},
        {.title = "Mar 4K", .year = 1990, .rating = 1.0},
        {.title = "Dia", .year = 2010, .rating = 5.0},
        {.name = "Zona", .added_at = "1700000000"},
    });
    // The work stands where its best-placed version would, but shows its best copy there. By
    // rating, the 9.0 of "Mar" brings "Mar 4K" to the front despite its own 1.0; by year, the 2001
    // of "Mar" puts it after the two films of 2010. The other version goes to the end. "A-Z" with
    // a plain hyphen is not the name of an ordering, so the list's own order stays.
    const std::pair<std::string, Titles> cases[] = {
        {"Novidades em alta qualidade", {"Mar 4K", "Zona", "céu", "Dia", "Mar"}},
        {"Melhor avaliadas", {"Mar 4K", "Dia", "céu", "Zona", "Mar"}},
        {"Melhor avaliados", {"Mar 4K", "Dia", "céu", "Zona", "Mar"}},
        {"A–Z", {"Zona", "céu", "Dia", "Mar 4K", "Mar"}},
        {"Mais recentes", {"céu", "Dia", "Mar 4K", "Zona", "Mar"}},
        {"A-Z", {"Mar 4K", "céu", "Dia", "Zona", "Mar"}},
    };
    for (const auto& [ordering, expected] : cases) {
        EXPECT_EQ(grid(catalog.movies, {.ordering = ordering}), expected) << ordering;
    }
}

// Articles are not skipped: "O Vento" stands under O, and before "Ônibus 174" because a space
// comes before any letter.
TEST(CatalogOrdering, TitlesComeInTheOrderOfAReaderOfPortuguese)
{
    // Letters first, then accents, then case; the composed "é" after the decomposed one, as case-folded text.
    // Numbers by their value, "07" and "7" alike but for the text.
    const Titles expected{
        "2 Filhos de Francisco",
        "10 Coisas",
        "A Voz do Ipê",
        "agora",
        "Agora",
        "ágora",
        "Ágora",
        "Águas Paradas",
        "As Aventuras",
        "Cafe\u0301 Paris",
        "Café Paris",
        "Éramos Seis",
        "O Último Bonde",
        "O Vento",
        "Ônibus 174",
        "Rocky 2",
        "Rocky 07",
        "Rocky 7",
        "Rocky 10",
        "Síndico por Acidente",
        "Sob o Mesmo Sol",
        "Varandas",
        "Zé do Caixão",
        "zebra",
    };
    std::vector<CatalogItem> films;
    // Fed in backwards and with the same cover throughout, so that nothing but the title can bring
    // about the expected order.
    for (const std::string& title : expected | std::views::reverse) {
        films.push_back({.title = title, .logo_url = "c"});
    }
    const Catalog catalog = catalog_of(films);
    // Unfolded, since several of these are versions of one work. The default sorts by name what is alike.
    for (const CatalogSort sort : {CatalogSort::Title, CatalogSort::NewInHighQuality}) {
        EXPECT_EQ(titles(catalog.movies, sorted_indexes(catalog.movies, sort)), expected)
            << static_cast<int>(sort);
    }
}

TEST(CatalogOrdering, EachCategoryOptionOpensAGridOfItsCountAndTheStatusNarrowsIt)
{
    const Catalog catalog = catalog_of(
        {}, {
                {.title = "A", .genre = " Lançamentos ", .status = "Finalizada"},
                {.title = "B", .genre = "Lançamentos", .status = "finalizada", .plot = "Um vampiro."},
                {.title = "C", .genre = "Séries | Terror"},
                {.title = "D", .genre = "XXX", .status = "Finalizada"},
                {.title = "Sexo", .genre = "Lançamentos"},
                {.title = "F", .genre = "  "},
            });
    // The count beside an option and the grid behind it are worked out separately, and must agree
    // even for genres with spaces around them, several parts or nothing in them.
    for (const CategoryOption& option : build_content_category_options(catalog.series)) {
        EXPECT_EQ(std::ssize(grid(catalog.series, {.category = option.value})), option.count) << option.value;
    }
    // "B" has its status in small letters and does not match; "D" has the right one but is held
    // back for its genre.
    EXPECT_THAT(grid(catalog.series, {.status = "Finalizada"}), ElementsAre("A"));
}

/// Films of every kind that the orderings tell apart, several versions of a work among them.
std::vector<CatalogItem> assorted_films()
{
    return {
        {.title = "Mar", .genre = "Drama", .year = 2001, .rating = 9.0},
        {.title = "céu", .genre = "Ação", .year = 2010, .added_at = "5"},
        {.title = "Filme Adulto", .genre = "XXX", .year = 2030, .rating = 10.0},
        {.title = "Mar 4K", .genre = "Ação", .year = 1990, .rating = 1.0},
        {.title = "Dia", .logo_url = "c", .genre = "Drama", .year = 2010, .rating = 5.0},
        {.name = "Zona", .genre = "Drama", .added_at = "1700000000"},
        {.title = "Mar (2001) CAM", .genre = "Drama", .year = 2001, .rating = 9.0},
        {.title = "Ágata", .logo_url = "c", .genre = "Ação", .added_at = "3", .rating = 5.0},
    };
}

TEST(CatalogOrdering, AViewFilteredFromTheWholeSortIsTheViewSortedOnItsOwn)
{
    const Catalog catalog = catalog_of(assorted_films());
    for (const char* ordering :
         {"Novidades em alta qualidade", "Melhor avaliadas", "A–Z", "Mais recentes", "A-Z"}) {
        // Sorted once for all the categories below. Filtering must keep this order and still
        // choose the versions to fold within the category alone: "Mar" is a drama and "Mar 4K" is
        // not.
        const std::vector<ItemIndex> sorted = sorted_indexes(catalog.movies, catalog_sort_of(ordering));
        for (const char* category : {"Todos", "Drama", "Ação", "XXX"}) {
            const CatalogView view{.category = category, .ordering = ordering};
            EXPECT_EQ(titles(catalog.movies, ordered_items(catalog.movies, view, sorted)),
                      grid(catalog.movies, view))
                << ordering << " in " << category;
        }
    }
}

TEST(CatalogOrdering, AMendedSortIsTheSortOfTheReplacedRecords)
{
    const Catalog catalog = catalog_of(assorted_films());
    // Which records are replaced, and how.
    const std::vector<std::vector<std::pair<ItemIndex, CatalogItem>>> cases = {
        {{0, {.title = "Mar", .year = 1950, .rating = 2.0}}},
        {{7, {.title = "Zzz", .year = 2031, .added_at = "1800000000", .rating = 9.5}}},
        {{1, {.title = "Dia", .logo_url = "c", .year = 2010, .rating = 5.0}},
         {4, {.title = "céu", .year = 2010, .added_at = "5"}}},
        {{3, {.title = "Mar 4K", .year = 1990, .rating = 1.0}}},
    };
    for (const CatalogSort sort :
         {CatalogSort::NewInHighQuality, CatalogSort::Rating, CatalogSort::Title, CatalogSort::Year}) {
        for (const auto& replaced : cases) {
            ItemList items = catalog.movies;
            // Sorted before the replacements, so it is out of date when resort gets it. The items
            // must already hold the new records by then, and changed must name every index
            // replaced.
            std::vector<ItemIndex> mended = sorted_indexes(items, sort);
            std::vector<ItemIndex> changed;
            for (const auto& [index, item] : replaced) {
                items.replace(index, item);
                changed.push_back(index);
            }
            resort(items, mended, changed, sort);
            EXPECT_EQ(titles(items, mended), titles(items, sorted_indexes(items, sort)))
                << static_cast<int>(sort) << ", from " << items[changed.front()].title.view();
        }
    }
}

TEST(CatalogPages, NumbersAndSizesOutOfRangeAreTakenAsTheNearest)
{
    const ItemList items(numbered_works(73));
    // Asked page and size; then the page cut, its first item and its length.
    const std::tuple<int, int, std::size_t, ItemIndex, std::size_t> cases[] = {
        {1, 24, 1, 24, 24}, {9, 24, 3, 72, 1}, {-3, 24, 0, 0, 24}, {73, 0, 72, 72, 1}, {0, 100, 0, 0, 60},
    };
    for (const auto& [number, size, cut, first, length] : cases) {
        const CatalogPage page = paginate_catalog(items, number, size);
        // The test has to stop here on a wrong length, since front() below must not be called on
        // an empty page.
        ASSERT_EQ(page.items.size(), length) << number << " of " << size;
        EXPECT_EQ(std::tuple(page.page, page.items.front(), page.total), std::tuple(cut, first, 73U));
    }
    // With no items, the page asked for does not matter: the result is the empty default page.
    EXPECT_EQ(paginate_catalog({}, 5, 24), CatalogPage());
}

TEST(CatalogPageCache, KeepsTheFourViewsUsedLast)
{
    CatalogPageCache cache{ItemList(numbered_works(3))};
    int page_size = 1;
    // Four views fill the cache, the second "A" moves that view to the front, and "E" then pushes
    // out "B", the one unused for longest. The page size differs in each call and must not count
    // as another view, or "A" would be kept twice.
    for (const char* category : {"A", "B", "C", "D", "A", "E"}) {
        std::ignore = cache.page(0, page_size++, {.category = category});
    }
    EXPECT_EQ(cache.cached_views(), (std::vector<CatalogView>{{"E"}, {"A"}, {"D"}, {"C"}}));
}

TEST(CatalogPageCache, TheSortsKeptAheadServeEachViewAsTheListNowStands)
{
    ItemList items = catalog_of(assorted_films()).movies;
    CatalogPageCache cache(items);
    cache.sort_ahead();
    // Compares pages from the cache with grids sorted afresh from the items as they are at the
    // time of the call.
    const auto check_every_view = [&](const std::string& after) {
        for (const char* ordering :
             {"Novidades em alta qualidade", "Melhor avaliados", "A–Z", "Mais recentes"}) {
            for (const char* category : {"Todos", "Drama"}) {
                const CatalogView view{.category = category, .ordering = ordering};
                EXPECT_EQ(titles(items, cache.page(0, 60, view).items), grid(items, view))
                    << ordering << " in " << category << " after " << after;
            }
        }
    };
    check_every_view("the first sort");

    items.replace(5, {.name = "Zona", .genre = "Drama", .year = 1900, .rating = 0.5});
    // No sort_ahead follows here, so the pages must come out right although the sorts made ahead
    // are older than the list.
    cache.invalidate(items);
    check_every_view("a record was replaced");

    items.replace(0, {.title = "Antes", .logo_url = "c", .genre = "Drama", .year = 2040, .rating = 9.9});
    cache.invalidate(items);
    // This time the sorts are brought up to date before any page is asked for, the other way in
    // which a replaced record reaches them.
    cache.sort_ahead();
    check_every_view("another one was replaced and the sorts were mended ahead");
}

TEST(CatalogPageCache, AViewBegunBeforeAnInvalidationIsNeverServedAfterIt)
{
    ItemList items(numbered_works(500));
    CatalogPageCache cache(items);
    // Keeps asking for a page, so that a view is often being built just as the list changes.
    // Declared after the items and the cache, the thread is stopped and joined before they go,
    // also when an assertion leaves the test early.
    const std::jthread reader([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::ignore = cache.page(0, 1);
        }
    });
    for (ItemIndex newest = 1; newest <= 100; ++newest) {
        CatalogItem item = items[newest];
        // Each round gives the next work a later year than the round before, so it must lead the
        // page. In round 50 a view built from the former list would show 49 instead.
        item.year = 1900 + newest;
        items.replace(newest, item);
        cache.invalidate(items);
        ASSERT_THAT(cache.page(0, 1).items, ElementsAre(newest));
    }
}

} // namespace
} // namespace vesko::test
