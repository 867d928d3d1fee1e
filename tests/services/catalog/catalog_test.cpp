/*
 * Builds catalogues from plain bundles and checks the facts derived for each item, the replacement
 * of single items and the decoration of whole bundles. Facts such as category, genres and the
 * adult mark belong to a position in a list and must follow when the item there is replaced. A
 * copy of a catalogue acts as a snapshot, which later replacements in the other copy must leave
 * untouched.
 */
#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/support/json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;

// Gives each film its own position as the year, so a misplaced film can be recognised by its year
// alone.
Catalog numbered_films(int count)
{
    CatalogBundle bundle;
    for (int number = 0; number < count; ++number) {
        bundle.movies.push_back({.title = "Filme número " + std::to_string(number), .year = number});
    }
    return Catalog(std::move(bundle));
}

TEST(Catalog, ListsOfAnyLengthKeepTheirOrder)
{
    for (const int count : {0, 1, 128, 129, 1000}) {
        const Catalog catalog = numbered_films(count);
        std::int64_t expected = 0;
        for (const CatalogItem& film : catalog.movies) {
            ASSERT_EQ(film.year, expected++);
        }
        // The loop alone would accept a list that ends too early; this count does not.
        EXPECT_EQ(expected, count);
    }
}

TEST(Catalog, AReplacementRederivesFactsAndNeverReachesASnapshot)
{
    Catalog catalog = numbered_films(1000);
    const Catalog snapshot = catalog;
    const CatalogBundle before = catalog.to_bundle();
    // The async policy forces a second thread. With the default one the reading could be put off
    // until get() and would then never overlap the replacements. The lambda holds its own copy of
    // the snapshot.
    auto read_meanwhile = std::async(std::launch::async, [snapshot] { return snapshot.to_bundle(); });

    catalog.replace({ItemKind::Movie, 999}, {.title = "XXX"});
    catalog.replace({ItemKind::Movie, 3}, {.title = "ÉPICO", .genre = "Guerra "});

    EXPECT_EQ(read_meanwhile.get(), before);
    EXPECT_FALSE(snapshot.movies.facts(999).adult);
    EXPECT_TRUE(catalog.movies.facts(999).adult);
    // The order key is compared with a fresh derivation from the same title, so the test does not
    // depend on how the key is encoded.
    EXPECT_EQ(catalog.movies.facts(3).title_order, derive_facts({.title = "ÉPICO"}).title_order);
    EXPECT_EQ(catalog.movies.facts(3).category, "Guerra");
    EXPECT_EQ(catalog.movies.facts(3).genres, genre_bit("Guerra"));
    // Positions come back in ascending order, although 999 was replaced before 3.
    EXPECT_THAT(catalog.movies.changed_since(snapshot.movies), ElementsAre(3, 999));
}

TEST(Catalog, RelatedGenresIgnoreTheStoredListAndAddThoseOfTheGenreField)
{
    const ItemFacts facts =
        derive_facts({.genre = "Filmes de Ação", .provider_category = "Terror", .content_genres = {"Drama"}});

    // The stored list alone decides genres, hence only Drama. The related genres skip that list
    // and come from the genre field (Ação) and the provider category (Terror).
    EXPECT_EQ(facts.genres, genre_bit("Drama"));
    EXPECT_EQ(facts.related_genres, genre_bit("Ação") | genre_bit("Terror"));
}

TEST(Catalog, DecorationCompletesEachKindAndEndsStoredRequests)
{
    const Catalog catalog = decorate_catalog({
        .movies = {{.genre = "Drama", .is_adult = true, .details_loading = true}},
        .series = {{.provider_category = "Cult",
                    .content_genres = {"Terror"},
                    .episode_items = {EpisodeItem{.number = 2}, EpisodeItem{.number = 1}}}},
        .channels = {{.category = "XXX"}},
    });

    // The stored adult mark is worked out again and becomes false, since nothing in the film is
    // adult. A loading flag left at true would describe a request that is no longer running.
    EXPECT_EQ(dump_json(item_to_json(catalog.movies[0])),
              R"({"genre":"Drama","providerCategory":"Drama","contentGenres":["Drama"],"isAdult":false,)"
              R"("type":"Filme","detailsLoading":false})");
    // The episodes are put in order and counted, and the stored genre stays. The channel below
    // gains only the adult mark, with no type or genres.
    EXPECT_EQ(dump_json(item_to_json(catalog.series[0])),
              R"({"providerCategory":"Cult","episodeItems":[{"number":1},{"number":2}],"episodes":2,)"
              R"("contentGenres":["Terror"],"isAdult":false,"type":"Série"})");
    EXPECT_EQ(dump_json(item_to_json(catalog.channels[0])), R"({"category":"XXX","isAdult":true})");
}

} // namespace
} // namespace vesko::test
