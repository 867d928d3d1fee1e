/*
 * Checks the catalogue search, from the likeness of two words up to the ranked, folded and limited
 * rows, and the card made of an item. Several tests index a small catalogue and compare the titles
 * that come back through `found`. `plain_score` writes the scoring rule out a second time over
 * each item's whole text, and random films and queries must give the same rows by it as by the
 * index. Since the index is built first and then searched together with its catalogue, a change
 * between those two steps is covered too.
 */
#include "fakes/invented_text.h"
#include "services/browsing/titles.h"

#include "vesko_play/services/browsing/catalog_ordering.h"
#include "vesko_play/services/browsing/catalog_search.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/services/catalog/search_text.h"
#include "vesko_play/support/collation.h"
#include "vesko_play/support/sorting.h"
#include "vesko_play/support/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <latch>
#include <tuple>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;

Titles found(const Catalog& catalog, std::string_view query)
{
    // The temporary index lives until the end of this statement, so it outlasts the search that
    // reads it.
    return titles(catalog, search_catalog(query, catalog, SearchIndex(catalog)).items);
}

TEST(WordSimilarity, RecognisesPartsOfWordsAndSmallSlips)
{
    // The typed token comes first and the order matters: "matr" is a part of "matrix" and scores
    // 0.9, while "matrixes" loses its two extra letters, 2 of 8. Slips cost one edit each over the
    // longer length: "podrozo" lacks a letter and has another wrong, 2 of 8, and the swapped
    // letters of "mtarix" cost two. The zeros mark limits: "natrix" is one edit away but differs
    // in its first letter, and "pudirozo" needs three edits.
    const std::tuple<std::string_view, std::string_view, double> cases[] = {
        {"matrix", "matrix", 1.0},
        {"atrix", "matrix", 0.9},
        {"matr", "matrix", 0.9},
        {"matrixes", "matrix", 1 - 2.0 / 8},
        {"matrixes", "tri", 1 - 5.0 / 8},
        {"lesagra", "lesa", 1 - 3.0 / 7},
        {"lesagra", "lesargra", 1 - 1.0 / 8},
        {"matrx", "matrix", 1 - 1.0 / 6},
        {"poderozo", "poderoso", 0.875},
        {"mtarix", "matrix", 1 - 2.0 / 6},
        {"podrozo", "poderoso", 0.75},
        {"ab", "abc", 1 - 1.0 / 3},
        {"ab", "ax", 0.5},
        {"a", "ab", 0.5},
        {"mtrx", "matrix", 0.0},
        {"cenas", "casas", 0.0},
        {"natrix", "matrix", 0.0},
        {"ma", "matrix", 0.0},
        {"pudirozo", "poderoso", 0.0},
    };
    for (const auto& [token, word, score] : cases) {
        EXPECT_DOUBLE_EQ(token_score(token, word), score) << token << " against " << word;
    }
}

TEST(CatalogSearch, ForgivesAccentsSlipsAndConnectivesButNotTooShortAQuery)
{
    const Catalog catalog = catalog_of({{.title = "O Poderoso Chefão"},
                                        {.title = "Matrix", .year = 1999},
                                        {.title = "Abc"},
                                        {.title = "Eu e Tu"}},
                                       {{.title = "Elenco", .metadata_genres = {"Noir"}}},
                                       {{.name = "Notícias", .next = "Jornal"}});
    // By the rule in `plain_score`, "matrix xyz" gets 0.34 + 0.12 + 0.08 = 0.54, above the 0.43
    // asked of longer queries, and a second unknown word lowers it to about 0.39. "abx" reaches at
    // most 0.68 * 0.667 + 0.24 = 0.69, under the 0.72 asked of three letters, while "abcx" gets
    // 0.75.
    const std::pair<std::string_view, Titles> cases[] = {
        {"poderozo chefao", {"O Poderoso Chefão"}},
        {"CHEFÃO, de um poderoso!", {"O Poderoso Chefão"}},
        {"mat", {"Matrix"}},
        {"matrix xyz", {"Matrix"}},
        {"matrix xyz qwk", {}},
        {"1999", {"Matrix"}},
        {"noir", {"Elenco"}},
        {"jornal", {"Notícias"}},
        {"e", {"Eu e Tu"}},
        {"ma", {}},
        {"abx", {}},
        {"abcx", {"Abc"}},
        {" !!! ", {}},
    };
    for (const auto& [query, expected] : cases) {
        EXPECT_EQ(found(catalog, query), expected) << query;
    }
}

TEST(CatalogSearch, RanksTheTitleThenThePhraseThenLooseWordsAndFoldsAllButChannels)
{
    const Catalog catalog = catalog_of(
        {{.title = "Azol Marinho"},
         {.title = "Bordo", .plot = "No mar azul."},
         {.title = "Águas do Mar Azul"},
         {.title = "Mar Azul"},
         {.title = "Zona do Mar Azul"},
         {.title = "Mar Azul 4K"}},
        {{.title = "Mar Azul II"}}, {{.name = "Mar Azul TV"}, {.name = "Mar Azul 4K"}, {.name = "Mar Azul"}});

    // Films, series and channels follow in that order, each type ranked by itself. The two film
    // copies of "Mar Azul" share one row, shown as the 4K one. "Azol Marinho" merely resembles the
    // words: 0.9 and 0.75 give 0.561 + 0.24 + 0.08 = 0.881, below the 1.0 of "Bordo", whose plot
    // has the phrase.
    EXPECT_THAT(found(catalog, "mar azul"),
                ElementsAre("Mar Azul 4K", "Águas do Mar Azul", "Zona do Mar Azul", "Bordo", "Azol Marinho",
                            "Mar Azul", "Mar Azul II", "Mar Azul", "Mar Azul 4K", "Mar Azul TV"));
}

TEST(CatalogSearch, AmongEqualScoresTheTitleNearestTheWordsComesFirst)
{
    // A mistyped word is in no title, so those that spell it and those that only mention it score alike.
    const Catalog catalog = catalog_of({{.title = "Arco", .plot = "Um zetruflado."},
                                        {.title = "Zorro", .plot = "Zetruflado."},
                                        {.title = "Zetruflado Vida"},
                                        {.title = "Ágata", .plot = "Zetruflado."},
                                        {.title = "A Rei", .plot = "Lesargra."},
                                        {.title = "Lesargra Rei"},
                                        {.title = "Lesa Nova"}});
    // For "lesagra rei" both films get 1.875 / 2 * 0.68 + 0.24 + 0.08 = 0.9575, and the likeness
    // of the title alone, 1.875 against 1, decides. Where that ties as well, the order is
    // alphabetical without regard to accents, so "Ágata" precedes "Arco".
    const std::pair<std::string_view, Titles> cases[] = {
        {"zetrufldo", {"Zetruflado Vida", "Ágata", "Arco", "Zorro"}},
        {"lesagra rei", {"Lesargra Rei", "A Rei"}},
        // "lesa" is little of the word typed, less than the slip of one letter.
        {"lesagra", {"Lesargra Rei", "A Rei"}},
        // The word typed inside a word of the catalogue is worth more, and the title that is the word first.
        {"lesa", {"Lesa Nova", "Lesargra Rei", "A Rei"}},
    };
    for (const auto& [query, expected] : cases) {
        EXPECT_EQ(found(catalog, query), expected) << query;
    }
}

TEST(CatalogSearch, LimitsTheRowsOfEachTypeButCountsEveryMatch)
{
    // Fifty films exceed the 40 rows of a type and ten series do not, hence 40 + 10 rows.
    const Catalog catalog = catalog_of(numbered_works(50), numbered_works(10));
    const SearchResult result = search_catalog("obra", catalog, SearchIndex(catalog));

    EXPECT_EQ(result.total, 60U);
    ASSERT_EQ(result.items.size(), 50U);
    EXPECT_EQ(result.items[39], (Position{ItemKind::Movie, 39}));
    EXPECT_EQ(result.items[40], (Position{ItemKind::Series, 0}));
}

TEST(CatalogSearch, NeverFindsWhatIsAdultEvenIfItBecameSoAfterIndexing)
{
    Catalog catalog =
        catalog_of({{.title = "Noite Um", .genre = "XXX"}, {.title = "Noite Dois"}, {.title = "Noite"}});
    const SearchIndex index(catalog);
    // The index was built while this film was still allowed, so the search has to look at the item
    // as the catalogue holds it now. The total leaves adult titles out as well: three match
    // "noite" and one is counted.
    catalog.movies.replace(1, {.title = "Noite Dois", .keywords = "erótico"});

    EXPECT_EQ(search_catalog("noite", catalog, index), (SearchResult{{{ItemKind::Movie, 2}}, 1}));
}

TEST(CatalogSearch, ThreadsShareOneBuildOfADeferredIndex)
{
    const Catalog catalog = catalog_of(numbered_works(3000));
    const DeferredSearchIndex deferred(catalog);
    std::latch start(2);
    // What a thread searched with: a second build would give another index, or one of no entries.
    const auto search = [&] {
        start.arrive_and_wait();
        const SearchIndex& index = deferred.get();
        return std::pair(index.of(ItemKind::Movie).entries().data(),
                         search_catalog("obra", catalog, index).total);
    };

    // The launch policy matters: a deferred task would start at `other.get()`, which this thread
    // could not reach, as its own `search()` would wait at the latch for ever.
    auto other = std::async(std::launch::async, search);
    const auto mine = search();
    EXPECT_EQ(mine.second, 3000U);
    EXPECT_EQ(other.get(), mine);
    EXPECT_EQ(deferred.get().of(ItemKind::Movie).entries().data(), mine.first);
}

/// The best similarity of each token with a word of `text`, summed over the tokens; weak ones count 0.
double similarity_sum(const std::vector<std::string_view>& tokens, std::string_view text)
{
    double sum = 0;
    for (const std::string_view token : tokens) {
        double best = 0;
        for (const std::string_view word : text::split_words(text)) {
            best = std::max(best, token_score(token, word));
        }
        // The best word for "lesagra" in "Lesa Nova" gives 1 - 3/7 = 0.571, which is too weak and
        // adds nothing.
        sum += best >= STRONG_SIMILARITY ? best : 0;
    }
    return sum;
}

struct PlainScore {
    double score = 0;
    /// Decides between equal scores.
    double title_similarity = 0;
};

/// The scoring rule applied to the whole text of an item, without any of the index's short cuts. The query
/// has no connectives.
PlainScore plain_score(const std::string& query, const CatalogItem& item)
{
    const std::string title = normalize_search_text(item.title);
    const std::string all = normalize_search_text(item.title.str() + ' ' + item.plot.str());
    const auto tokens = text::split_words(query);
    const double sum = similarity_sum(tokens, all);
    const double title_similarity = similarity_sum(tokens, title);
    double strong = 0;
    bool in_title = false;
    for (const std::string_view token : tokens) {
        // With a list of one token the sum is that token's best likeness, so `strong` counts the
        // tokens that found a word.
        strong += similarity_sum({token}, all) > 0 ? 1 : 0;
        in_title = in_title || text::contains(title, token);
    }
    // This must come before the phrase test: "ma" lies inside "matrix" but does not resemble it,
    // and would otherwise score 1.1.
    if (strong == 0) {
        return {};
    }
    if (text::contains(all, query)) {
        return {title == query ? 1.2 : text::contains(title, query) ? 1.1 : 1.0, title_similarity};
    }
    const auto count = static_cast<double>(tokens.size());
    // The three weights add up to 1.0, so loose words cannot outrank a phrase.
    return {sum / count * 0.68 + strong / count * 0.24 + (in_title ? 0.08 : 0), title_similarity};
}

TEST(CatalogSearch, TheIndexGivesWhatScoringEveryItemWould)
{
    // Few letters make words that overlap and resemble each other all the time; none spells a connective.
    InventedText dice(7);
    const auto words = [&](int count) {
        std::string out;
        for (; count > 0; --count) {
            for (int length = dice.between(1, 7); length > 0; --length) {
                out += dice.one_of(std::string_view("bikr2"));
            }
            out += ' ';
        }
        return out;
    };
    std::vector<CatalogItem> movies(200);
    std::ranges::generate(movies,
                          [&] { return CatalogItem{.title = words(dice.between(1, 3)), .plot = words(3)}; });
    const Catalog catalog(CatalogBundle{.movies = movies});
    const SearchIndex index(catalog);

    for (int round = 0; round < 150; ++round) {
        const CatalogItem& model = dice.one_of(movies);
        // Either invented words or a slice of a film's own text, which may cut words at both ends.
        // The slice starts 0 to 3 characters in, and with at least four words of text that start
        // lies within it.
        const std::string query = normalize_search_text(
            dice.chance(50) ? words(dice.between(1, 3))
                            : (model.title.str() + model.plot.str()).substr(round % 4, 2 + round % 11));
        std::vector<PlainScore> scores;
        for (const CatalogItem& movie : movies) {
            scores.push_back(plain_score(query, movie));
        }
        // For one short word outside the title, 0.72 means a likeness of about 0.71.
        const auto matches = catalog.movies.indexes_where(
            [&](ItemIndex at) { return scores[at].score >= (query.size() <= 3 ? 0.72 : 0.43); });
        // Then A–Z, where a number goes by its value: "b2k" before "b22".
        const auto ranked = sorted_by(matches, [&](ItemIndex at) {
            return std::tuple(-scores[at].score, -scores[at].title_similarity,
                              text::collation_key(movies[at].title));
        });

        // The limit is the number of films, so no row is cut off. Versions are folded after
        // ranking, and titles are compared, so films of equal title may change places.
        ASSERT_EQ(titles(catalog, search_catalog(query, catalog, index, movies.size()).items),
                  titles(catalog.movies, fold_versions(catalog.movies, ranked)))
            << query;
    }
}

TEST(CatalogSearch, AChannelIsPresentedAsALiveCard)
{
    EXPECT_TRUE(
        same_value(item_to_json(presented_item({.name = "Notícias", .current = "Jornal"}, ItemKind::Channel)),
                   {{"name", "Notícias"},
                    {"title", "Notícias"},
                    {"current", "Jornal"},
                    {"type", "Canal"},
                    {"live", true},
                    {"meta", "Agora: Jornal"},
                    {"badge", "AO VIVO"},
                    {"shade", "#25080D"}}));
    // `live` is written even when false, whereas `meta` and `badge` are left out when there is
    // nothing to show.
    EXPECT_TRUE(same_value(item_to_json(presented_item({.title = "Dia"}, ItemKind::Series)),
                           {{"title", "Dia"}, {"type", "Série"}, {"live", false}}));
}

} // namespace
} // namespace vesko::test
