/*
 * Checks the cache of film details, which keeps them encrypted for each source and film for less
 * than a day. It refuses details that are useless or too large, drops the oldest when full, and
 * treats an unreadable entry or file as a miss.
 */
#include "fakes/memory_vault.h"
#include "testing/fake_clock.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/library/movie_details_cache.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/files.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;

class FilmDetails : public ::testing::Test {
protected:
    TempDir folder;
    FakeClock clock;
    MemoryVault vault;
    std::unique_ptr<platform::DataProtection> protection = platform::open_data_protection(vault);
    MovieDetailsCache cache{folder / "cache", *protection, clock};
    MovieDetails details{.title = "Duna", .year = 0, .rating = 8.0, .plot = "Areia", .cast = ""};
};

TEST_F(FilmDetails, ComeBackForTheirOwnSourceWithOnlyTheirDescriptiveKeys)
{
    EXPECT_FALSE(cache.load("f", "1"));
    // A miss must not create the folder; only a save does.
    EXPECT_FALSE(std::filesystem::exists(folder / "cache"));

    MovieDetails playable = details;
    playable.stream_url = "http://servidor/ana/senha/1.mp4";
    cache.save("f", "1", playable);

    EXPECT_EQ(cache.load("f", "1"), details);
    EXPECT_FALSE(cache.load("g", "1"));
    EXPECT_FALSE(cache.load("f", "2"));
}

TEST_F(FilmDetails, AreFreshForLessThanADayAndNeverFromTheFuture)
{
    cache.save("f", "1", details);
    // The clock now stands one second before the save, which is a miss. The next step makes the
    // age 23:59:59, a hit, and one second more makes it exactly 24 hours, a miss again.
    clock.advance(-1s);
    EXPECT_FALSE(cache.load("f", "1"));
    clock.advance(24h);
    EXPECT_TRUE(cache.load("f", "1"));
    clock.advance(1s);
    EXPECT_FALSE(cache.load("f", "1"));
}

TEST_F(FilmDetails, ThatAreWorthlessOrOversizedLeaveTheFormerOnes)
{
    cache.save("f", "1", details);
    cache.save("f", "1", {.title = "Sem sinopse"});
    // The bytes give 400,000 characters of base64. Being random, they could not be compressed to
    // much less than 300,000 bytes.
    cache.save("f", "1", {.plot = crypto::base64_encode(crypto::random_bytes(300'000))});
    EXPECT_EQ(cache.load("f", "1"), details);

    // A backdrop alone is worth keeping, and it replaces the former details whole instead of being
    // merged with them.
    cache.save("f", "1", {.backdrop_url = "http://imagens/1.jpg"});
    EXPECT_EQ(cache.load("f", "1"), MovieDetails{.backdrop_url = "http://imagens/1.jpg"});
}

TEST_F(FilmDetails, TheOldestGoWhenTheCacheIsFull)
{
    // This saves 257 films where 256 fit, so only number 0 has to go. The seconds between them
    // settle which is oldest and add up to far less than a day, so age plays no part.
    for (int number = 0; number <= 256; ++number) {
        cache.save("f", std::to_string(number), details);
        clock.advance(1s);
    }
    EXPECT_FALSE(cache.load("f", "0"));
    EXPECT_TRUE(cache.load("f", "1"));
}

TEST_F(FilmDetails, OfAnotherUserOrInADamagedFileAreOnlyAMiss)
{
    cache.save("f", "1", details);
    MemoryVault other_vault;
    const auto other_user = platform::open_data_protection(other_vault);
    EXPECT_FALSE(MovieDetailsCache(folder / "cache", *other_user, clock).load("f", "1"));

    files::write_atomically(folder / "cache/movie-details.db", std::string(4096, 'x'));
    EXPECT_FALSE(cache.load("f", "1"));
    cache.save("f", "1", details);
    EXPECT_TRUE(cache.load("f", "1")) << "a new file takes the damaged one's place";
}

} // namespace
} // namespace vesko::test
