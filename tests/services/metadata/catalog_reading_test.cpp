/*
 * Checks that records decorated while a catalog document is being read end up equal to records
 * decorated afterwards. A made-up bundle is turned into several texts that hold the same records
 * in different layouts. Each text is read in both ways, both results take in the cached metadata,
 * and both then go through decorate_catalog before their items and facts are compared one by one.
 */
#include "services/metadata/metadata_rig.h"

#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/catalog/catalog_document.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/support/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace vesko::test {
namespace {

using namespace testing;

/// Records as a snapshot may hold them: some decorated by an earlier opening, some not, some with stored
/// genres, loading flags or episodes out of order; every few a title that the metadata cache knows. Long
/// enough to be read in several batches.
CatalogBundle stored_records()
{
    CatalogBundle bundle{.source_type = "xtream", .source_name = "Fonte"};
    for (int number = 0; number < 2400; ++number) {
        // Dividing by 3 gives neighbouring films one name with different years: 3, 4 and 5 become
        // "Filme 1" of 2013, 2010 and 2011. The differing remainders used for the other fields
        // make their traits meet in many combinations.
        CatalogItem film{.id = fmt::format("{}", number),
                         .title = number % 7 == 0
                                      ? "Matrix"
                                      : fmt::format("Filme {} (201{}) [HD]", number / 3, number % 4),
                         .genre = number % 5 == 0 ? "Adultos XXX" : "Ficção",
                         .plot = number % 3 == 0 ? "" : std::string(400, 'p')};
        if (number % 2 == 0) {
            film.provider_category = "Lançamentos";
        }
        if (number % 6 == 0) {
            film.content_genres = std::vector<std::string>{"Ação"};
        }
        film.details_loading = number % 9 == 0;
        film.metadata_loading = number % 4 == 0;
        bundle.movies.push_back(std::move(film));
    }
    for (int number = 0; number < 600; ++number) {
        CatalogItem series{.id = fmt::format("s{}", number),
                           .title = number % 5 == 0 ? "Saga" : fmt::format("Série {}", number),
                           .status = number % 2 == 0 ? "Disponível" : "",
                           .plot = std::string(300, 's')};
        series.episode_items =
            std::vector<EpisodeItem>{{.number = 2, .season = 1}, {.number = 1, .season = 1}};
        if (number % 3 == 0) {
            // A list that is present but empty is not the same as no list, so both cases occur
            // among the series.
            series.content_genres = std::vector<std::string>{};
        }
        bundle.series.push_back(std::move(series));
    }
    bundle.channels = {{.name = "Notícias 24h", .category = "Notícias"},
                       {.name = "Canal Adulto", .genre = "Adultos"},
                       {.name = "Esportes", .details_loading = true}};
    return bundle;
}

std::string list_text(const std::vector<CatalogItem>& items)
{
    Json list = Json::array();
    for (const CatalogItem& item : items) {
        list.push_back(item_to_json(item));
    }
    return dump_json(list);
}

/// The document as written, and in other shapes that a reader meets: the lists in another order and spaced
/// out, a member's name escaped, a list of that name deeper in.
std::vector<std::string> documents(const CatalogBundle& bundle)
{
    std::string written;
    // The bundle is copied because the catalog takes over the one it is given, while the lists
    // below still need the records.
    write_catalog_document({{"version", 3}}, Catalog(CatalogBundle(bundle)),
                           [&](std::string_view piece) { written += piece; });
    const std::string movies = list_text(bundle.movies);
    const std::string series = list_text(bundle.series);
    const std::string channels = list_text(bundle.channels);
    return {
        written,
        fmt::format(R"({{ "channels" : {},"series":{} , "movies" :
{}, "sourceType": "xtream", "sourceName": "Fonte" }})",
                    channels, series, movies),
        fmt::format(
            R"({{"sourceType":"xtream","sourceName":"Fonte","mo\u0076ies":{},"series":{},"channels":{}}})",
            movies, series, channels),
        fmt::format(R"({{"sourceType":"xtream","outras":{{"movies":[{{"title":"Isca"}}]}},"series":{},)"
                    R"("movies":{},"channels":{},"sourceName":"Fonte"}})",
                    series, movies, channels),
    };
}

CatalogBundle read(const std::string& text, ReadRecords records)
{
    CatalogDocumentReader reader(records);
    // The slices are cut by bytes alone, so a cut may fall inside a string, an escape or a
    // character of several bytes, and the reader has to carry on from there.
    for (std::size_t at = 0; at < text.size(); at += 100'000) {
        reader.feed(std::string_view(text).substr(at, 100'000));
    }
    std::optional<CatalogDocument> document = reader.finish();
    // An EXPECT does not stop the test, so the return below still has to cope with a missing
    // document. The empty bundle it gives then fails the size checks of the caller.
    EXPECT_TRUE(document && document->regular);
    return document ? std::move(document->bundle) : CatalogBundle();
}

TEST_F(MetadataRig, RecordsDecoratedAsTheyAreReadEqualThoseDecoratedAfterwardsCachedMetadataIncluded)
{
    // These lookups fill the metadata cache with the two titles that recur in the records. Without
    // them there would be nothing to match below.
    ASSERT_TRUE(service->buscar_metadata("Matrix", "movie"));
    ASSERT_TRUE(service->buscar_metadata("Saga", "series"));
    const CatalogBundle stored = stored_records();

    for (const std::string& text : documents(stored)) {
        CatalogBundle afterwards = read(text, ReadRecords::AsStored);
        CatalogBundle as_read = read(text, ReadRecords::Decorated);
        for (const ItemKind kind : ITEM_KINDS) {
            // One fact per item before decorate_catalog has run shows that the decoration was
            // really made during the reading.
            EXPECT_EQ(as_read.facts(kind).size(), as_read.list(kind).size());
        }
        const std::size_t matched = service->aplicar_cache_catalogo(afterwards);
        // Every seventh film of 2400 is "Matrix", which makes 343, and every fifth series of 600
        // is "Saga", which makes 120. Neither kind alone passes 400, so both must have been
        // matched.
        EXPECT_GT(matched, 400U);
        EXPECT_EQ(service->aplicar_cache_catalogo(as_read), matched);

        const Catalog expected = decorate_catalog(std::move(afterwards));
        const Catalog catalog = decorate_catalog(std::move(as_read));
        for (const ItemKind kind : ITEM_KINDS) {
            const ItemList& want = expected.list(kind);
            const ItemList& got = catalog.list(kind);
            // Comparing with the stored records keeps two equally short results from passing. The
            // sizes are asserted before the loop so that no index runs past the end of either
            // list.
            ASSERT_EQ(want.size(), CatalogBundle(stored).list(kind).size());
            ASSERT_EQ(got.size(), want.size());
            for (ItemIndex index = 0; index < want.size(); ++index) {
                ASSERT_EQ(got[index], want[index]) << static_cast<int>(kind) << ' ' << index;
                ASSERT_EQ(got.facts(index), want.facts(index)) << static_cast<int>(kind) << ' ' << index;
            }
        }
    }
}

} // namespace
} // namespace vesko::test
