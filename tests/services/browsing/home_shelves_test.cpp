/*
 * Checks how the home shelves and the related titles are chosen: recent additions, the featured
 * title, recommendations and works that share genres. Each test builds a catalogue in which single
 * items differ by one trait, such as a date, artwork, a genre or a version, and reads the choice
 * back as titles or indexes. The featured title also depends on a small database file that
 * remembers the last choice, so the order of calls matters in those tests. The numbered works are
 * fillers that tie with each other and so show the limits of a row.
 */
#include "services/browsing/titles.h"
#include "testing/fake_clock.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/browsing/featured_titles.h"
#include "vesko_play/services/browsing/recent_additions.h"
#include "vesko_play/services/browsing/recommendations.h"
#include "vesko_play/services/browsing/related_titles.h"
#include "vesko_play/support/files.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RecentAdditions, NewestDayFirstThenTheBetterCopyWithOneVersionOfEachWork)
{
    const FakeClock clock; // 2025-03-12 at noon
    // The day counts first, then the quality, then the hour: on the 10th "Gravado CAM" is the
    // latest and still comes last, and "Tarde" precedes "Cedo". "Refeito" stands for its work
    // because its day is newer than that of the 4K copy, while both copies of "Nítido" are of one
    // day and the 4K one wins. A date exactly 24 hours ahead is accepted and one second more is
    // not. Channels, blank titles, adult titles and items without a date are left out.
    const Catalog catalog = catalog_of(
        {
            {.title = "Gravado CAM", .added_at = "2025-03-10T23:30"},
            {.title = "Cedo", .added_at = "2025-03-10T02:00"},
            {.title = "Tarde", .added_at = "2025-03-10T23:00"},
            {.title = "Nítido 1080p", .added_at = "2025-03-10T22:00"},
            {.title = "Nítido 4K", .added_at = "2025-03-10T01:00"},
            {.title = "Refeito 4K", .added_at = "2025-03-09"},
            {.title = "Refeito", .added_at = "2025-03-11T00:30"},
            {.title = "Futuro", .added_at = "2025-03-13T12:00:01"},
            {.title = "Sem data"},
            {.title = " ", .added_at = "2025-03-12"},
            {.title = "XXX", .added_at = "2025-03-12"},
        },
        {{.title = "Amanhã", .added_at = "2025-03-13T12:00:00"}},
        {{.title = "Canal", .added_at = "2025-03-12"}});

    EXPECT_THAT(titles(catalog, recent_additions(catalog, clock)),
                ElementsAre("Amanhã", "Refeito", "Nítido 4K", "Tarde", "Cedo", "Gravado CAM"));
}

TEST(FeaturedRotation, StepsOnAcrossRestartsForEachSourceAndTypeApart)
{
    const TempDir folder;
    const auto choose = [&](std::string_view source, std::string_view type, const Titles& ids) {
        // A new store for each call, so the step from one choice to the next must come from the
        // file.
        return FeaturedRotationStore(folder / "novo/featured.sqlite3").choose_next(source, type, ids);
    };
    EXPECT_EQ(choose("casa", "movie", {}), std::nullopt);
    EXPECT_EQ(choose("casa", "movie", {"a", ""}), 0U);
    // Neither an empty list nor one with an empty id may create the file or its folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    for (const std::size_t expected : {0U, 1U, 2U, 0U, 1U}) {
        EXPECT_EQ(choose("casa", "movie", {"a", "b", "c"}), expected);
    }
    EXPECT_EQ(choose("casa", "series", {"a", "b", "c"}), 0U);
    EXPECT_EQ(choose("praia", "movie", {"a", "b", "c"}), 0U);
    // The loop ended on "b", which is first in this list, so "x" at 1 follows. The next list lacks
    // "x" and starts again at 0.
    EXPECT_EQ(choose("casa", "movie", {"b", "x", "y"}), 1U);
    EXPECT_EQ(choose("casa", "movie", {"y", "z"}), 0U);
}

TEST(FeaturedRotation, TheFirstCandidateStandsInWhenTheFileOrItsFolderIsUnusable)
{
    const TempDir folder;
    files::write_atomically(folder / "texto", "um arquivo");
    std::filesystem::create_directory(folder / "pasta.sqlite3");
    // One path is a folder where the file should be, the other has a text file where its folder
    // should be. Nothing can be remembered, so the second call gives 0 again instead of 1.
    for (const auto& path : {folder / "pasta.sqlite3", folder / "texto/featured.sqlite3"}) {
        const FeaturedRotationStore store(path);
        EXPECT_EQ(store.choose_next("casa", "movie", Titles{"a", "b"}), 0U) << path;
        EXPECT_EQ(store.choose_next("casa", "movie", Titles{"a", "b"}), 0U) << path;
    }
}

TEST(FeaturedTitles, OpeningsRotateOverTheBestArtworkAmongTheTwelveNewest)
{
    // Films 13 and 6 are left to rotate, newest first. Film 1 is adult, which leaves thirteen, and
    // film 0 is the oldest of these and falls outside the twelve. The relative address of film 4
    // does not count as a backdrop, but the one in `extra` does, despite its spaces and capitals.
    // The others have just a logo, which ranks below a backdrop.
    std::vector<CatalogItem> movies = numbered_works(14, {.logo_url = "c", .added_at = "5"});
    movies[0].added_at = "1";
    movies[0].backdrop_url = movies[1].backdrop_url = "http://fundo";
    movies[1].genre = "Adultos";
    movies[4].backdrop_url = "/relativo.jpg";
    movies[6].extra.set("backdrop", " HTTPS://fundo ");
    movies[13].added_at = "9";
    movies[13].backdrop_url = "http://fundo";
    const Catalog catalog = catalog_of(movies);
    const TempDir folder;
    const FeaturedRotationStore store(folder / "featured.sqlite3");

    for (const ItemIndex expected : {13U, 6U, 13U}) {
        EXPECT_EQ(choose_recent_featured(catalog.movies, store, "casa", "movie"), expected);
    }
    EXPECT_EQ(choose_recent_featured(catalog.series, store, "casa", "series"), std::nullopt);
}

TEST(FeaturedTitles, SteppingGoesRoundTheFirstVisibleCardsThatHaveArtwork)
{
    std::vector<CatalogItem> movies = numbered_works(25);
    movies[2].logo_url = "c";
    movies[5].backdrop_url = movies[24].backdrop_url = "http://fundo";
    const ItemList items(movies);
    const auto visible = items.indexes_where([](ItemIndex) { return true; });

    // An unknown id starts at the best artwork, so the backdrop of 5 goes before the logo of 2.
    // Film 24 has a backdrop too, but as the twenty-fifth card it is too far down, and the steps
    // go between 5 and 2.
    EXPECT_EQ(next_featured(items, visible, "ausente"), 5U);
    EXPECT_EQ(next_featured(items, visible, "Obra 105"), 2U);
    EXPECT_EQ(next_featured(items, visible, "Obra 102"), 5U);
    // Among these three cards the current one alone has artwork, so there is nothing to step to.
    EXPECT_EQ(next_featured(items, std::span(visible).first(3), "Obra 102"), std::nullopt);
}

TEST(Recommendations, SharedGenresLeadAndKnownWorksOnlyFillTheRow)
{
    const Catalog catalog = catalog_of(
        {
            {.id = "1", .title = "Visto (2000)", .genre = "Terror e Drama"},
            {.id = "2", .title = "Visto 4K", .logo_url = "c", .genre = "Terror e Drama"},
            {.id = "3", .title = "Novo", .genre = "Comédia", .added_at = "1000"},
            {.id = "4", .title = "Votado", .genre = "Comédia", .added_at = "950", .rating = 5.1},
            {.id = "5", .title = "Com capa", .logo_url = "c", .genre = "Comédia"},
            {.id = "6", .title = "Par [L]", .genre = "Drama e Terror"},
            {.provider_id = "7", .title = "Par", .genre = "Drama e Terror"},
            {.id = "8", .title = "Adulto", .genre = "Terror"},
            {.title = "Sem identidade", .genre = "Terror"},
        },
        {{.id = "1", .title = "Visto", .genre = "Drama"}});
    // The type is part of a work's identity. The series with id "1" is therefore not the film seen
    // and may be recommended, and the channel with id "3" does not make the film "Novo" a known
    // work.
    const std::vector<CatalogItem> seeds{{.id = "1", .title = "Visto (2000)", .type = "Filme"},
                                         {.id = "3", .title = "Novo", .type = "Canal"}};

    // "Par" and the series "Visto" share genres with the film seen. The comedies follow, by
    // artwork and then rating, which puts "Votado" above the newer "Novo". Second versions come
    // last, be it of a work already in the row or of the one seen.
    EXPECT_THAT(titles(catalog, personal_recommendations(catalog, seeds)),
                ElementsAre("Par", "Visto", "Com capa", "Votado", "Novo", "Par [L]", "Visto 4K"));
}

TEST(Recommendations, PublicGenresTakeThePlaceOfStoredOnesAndAreNotTranslated)
{
    std::vector<CatalogItem> series = numbered_works(30, {.genre = "Ficção científica"});
    // Spelling is evened out, so "Science-Fiction" meets "science fiction" in the last series,
    // which shares both genres and leads. "Obra 128" shares the drama. The stored "Ficção
    // científica" matches nothing here, so "Obra 101" is merely the first of the rest.
    series[0].metadata_genres = {"Science-Fiction", "DRAMA"};
    series[27].metadata_genres = {"Fiction"};
    series[28].genre = "Drama";
    series[29].metadata_genres = {"science fiction", "Science Fiction!", "Drama"};
    const Catalog catalog = catalog_of({}, series);

    const Titles row = titles(catalog, personal_recommendations(catalog, std::vector{catalog.series[0]}));
    ASSERT_EQ(row.size(), 18U);
    EXPECT_THAT(Titles(row.begin(), row.begin() + 3), ElementsAre("Obra 129", "Obra 128", "Obra 101"));
}

// Both catalogues hold more candidates than the leaders that are ranked first, as a real one does.
TEST(Recommendations, AWorkRanksByItsBestVersionThoughAnotherVersionWouldLead)
{
    std::vector<CatalogItem> films = numbered_works(400, {.genre = "Terror e Comédia"});
    films.push_back({.id = "semente", .title = "Semente", .genre = "Terror e Comédia"});
    films.push_back({.id = "dupla", .title = "Dupla", .genre = "Terror e Comédia"});
    // This copy stands for the work, and it shares no genre with the seed, though the plain copy
    // shares both. The work thus falls behind the numbered films, and 100 to 117 fill the eighteen
    // places.
    films.push_back({.id = "dupla-4k", .title = "Dupla 4K", .logo_url = "capa", .genre = "Drama"});
    const Catalog catalog = catalog_of(std::move(films));
    const std::vector<CatalogItem> seeds{{.id = "semente", .title = "Semente", .type = "Filme"}};

    const Titles row = titles(catalog, personal_recommendations(catalog, seeds));
    ASSERT_EQ(row.size(), 18U);
    EXPECT_EQ(row.front(), "Obra 100");
    EXPECT_EQ(row.back(), "Obra 117");
}

TEST(Recommendations, ManyVersionsOfFewWorksLeaveRoomForTheNextWorks)
{
    std::vector<CatalogItem> films = numbered_works(200, {.genre = "Comédia"});
    // Three hundred copies share both genres with the seed but make ten works. Were the leaders
    // counted by copy, they could crowd out the eight numbered films that complete the row of
    // eighteen.
    for (int copy = 0; copy < 30; ++copy) {
        for (int work = 0; work < 10; ++work) {
            films.push_back({.id = fmt::format("medo-{}-{}", work, copy),
                             .title = fmt::format("Medo {}", work),
                             .genre = "Terror e Comédia"});
        }
    }
    films.push_back({.id = "semente", .title = "Semente", .genre = "Terror e Comédia"});
    const Catalog catalog = catalog_of(std::move(films));
    const std::vector<CatalogItem> seeds{{.id = "semente", .title = "Semente", .type = "Filme"}};

    EXPECT_THAT(titles(catalog, personal_recommendations(catalog, seeds)),
                ElementsAre("Medo 0", "Medo 1", "Medo 2", "Medo 3", "Medo 4", "Medo 5", "Medo 6", "Medo 7",
                            "Medo 8", "Medo 9", "Obra 100", "Obra 101", "Obra 102", "Obra 103", "Obra 104",
                            "Obra 105", "Obra 106", "Obra 107"));
}

TEST(RelatedTitles, ShareEnoughGenresAndKeepAnimationAndAdultTitlesApart)
{
    // "Vizinho" has no telling genre, so its plot supplies drama and, by the vampire, horror.
    // "Neutro" has no plot either and is related to nothing.
    const Catalog catalog = catalog_of({
        {.id = "1", .title = "Este", .genre = "Terror e Drama"},
        {.id = "2", .title = "Susto", .genre = "Terror"},
        {.id = "3", .title = "Triste", .genre = "Drama"},
        {.id = "4", .title = "Tenso", .genre = "Terror e Suspense"},
        {.id = "5", .title = "Vizinho", .genre = "Geral", .plot = "Drama de um vampiro."},
        {.id = "6", .title = "Desenho", .genre = "Animação Terror Drama"},
        {.id = "7", .title = "Erótico", .genre = "Terror e Drama"},
        {.id = "8", .title = "Pornô", .genre = "Terror"},
        {.id = "9", .title = "Neutro", .genre = "Geral"},
    });
    const auto related = [&](ItemIndex index) {
        return titles(catalog.movies, related_titles(catalog.movies, catalog.movies[index]));
    };
    // "Susto" is related by horror alone, but drama alone is not enough for "Triste", nor is
    // horror for "Tenso", which adds a genre of its own. Seen from "Triste", whose one genre is
    // drama, both films that have it qualify.
    EXPECT_THAT(related(0), ElementsAre("Vizinho", "Susto"));
    EXPECT_THAT(related(2), ElementsAre("Este", "Vizinho"));
    EXPECT_THAT(related(5), IsEmpty());
    EXPECT_THAT(related(6), ElementsAre("Pornô"));
    EXPECT_THAT(related(8), IsEmpty());

    const ItemList dramas(numbered_works(20, {.genre = "Drama"}));
    // The title itself is skipped and the row ends at twelve, in list order since all tie.
    EXPECT_THAT(related_titles(dramas, dramas[1]), ElementsAre(0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
}

} // namespace
} // namespace vesko::test
