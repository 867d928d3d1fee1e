/*
 * Merges a found match into a catalogue item and checks which fields give way. Values the provider
 * filled in stay, while blanks and placeholders are replaced. The merge must also be repeatable,
 * and must give the same result on a raw JSON object as on a parsed item.
 */
#include "testing/fake_clock.h"

#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/services/metadata/metadata_merge.h"
#include "vesko_play/support/json.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace vesko::test {
namespace {

using namespace metadata;

MetadataMatch full_match()
{
    return {{.nome_servidor = "Saga",
             .titulo = "Saga",
             .ano = 2008,
             .sinopse = "Um filme",
             .generos = {"Drama"},
             .poster_url = "https://tvmaze.invalid/p.jpg",
             .fonte = "TVmaze",
             .licenca = "CC BY-SA",
             .status = "Ended"}};
}

TEST(MetadataMerge, FillsOnlyWhatTheProviderLeftOpen)
{
    // A field counts as open when it is blank or says only that the item is available. The
    // synopsis source is set only along with the synopsis, so an item that keeps its own plot gets
    // no credit. A year in the title beats the year field, 2015 over 2011, and an implausible 2300
    // gives way to the match's 2008. Keywords are extended, not replaced.
    const std::vector<std::tuple<const char*, const char*, Json>> cases = {
        {R"({"plot": "   "})", "plot", "Um filme"},
        {R"({"plot": "   "})", "synopsisSource", "TVmaze"},
        {R"({"plot": "Minha"})", "plot", "Minha"},
        {R"({"plot": "Minha"})", "synopsisSource", nullptr},
        {R"({"logoUrl": ""})", "logoUrl", "https://tvmaze.invalid/p.jpg"},
        {R"({"logoUrl": "a.jpg"})", "logoUrl", "a.jpg"},
        {R"({"status": " Disponível "})", "status", "Ended"},
        {R"({"status": "No ar"})", "status", "No ar"},
        {R"json({"title": "Saga (2015)", "year": 2011})json", "year", 2015},
        {R"({"year": 2011})", "year", 2011},
        {R"({"year": 2300})", "year", 2008},
        {R"({"keywords": "acao"})", "keywords", "acao Drama Um filme"},
    };
    for (const auto& [given, key, expected] : cases) {
        CatalogItem item = item_from_json(parse_json(given).value());
        apply_metadata(item, full_match(), FakeClock());
        EXPECT_EQ(field(item_to_json(item), key), expected) << given;
    }
}

TEST(MetadataMerge, ASecondMergeChangesNothingEvenWithoutASynopsis)
{
    // Without a synopsis the plot stays open after the first merge, so the second one finds the
    // item still incomplete and must not add the genres to the keywords again.
    MetadataMatch genres_only = full_match();
    genres_only.metadata.sinopse.reset();
    for (const MetadataMatch& match : {full_match(), genres_only}) {
        CatalogItem once;
        apply_metadata(once, match, FakeClock());
        CatalogItem twice = once;
        apply_metadata(twice, match, FakeClock());
        EXPECT_EQ(item_to_json(twice), item_to_json(once));
    }
}

TEST(MetadataMerge, AJsonObjectGetsTheSameFieldsAndKeepsItsOwnAsTheyCame)
{
    Json object = parse_json(R"({"z": [1], "rating": "7", "title": 1917})").value();
    CatalogItem item = item_from_json(object);
    apply_metadata(object, full_match(), FakeClock());
    apply_metadata(item, full_match(), FakeClock());

    // Merging then parsing must equal parsing then merging.
    EXPECT_EQ(item_from_json(object), item);
    // Existing keys keep their order and their types, such as the rating as text and the title as
    // a number; new keys follow behind them.
    EXPECT_TRUE(dump_json(object).starts_with(R"({"z":[1],"rating":"7","title":1917,"plot":)"));
}

} // namespace
} // namespace vesko::test
