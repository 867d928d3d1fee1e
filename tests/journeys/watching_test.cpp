/*
 * Drives the application through clicks, keys and awaited texts, with a fake provider answering
 * its requests, and checks what a viewer gets to see. The tests sign in or open a playlist, find a
 * title, play it and leave the player by a key, a button, the film's end or a restart. What has to
 * outlive a restart is read back from the shelves afterwards. Failures are brought about from
 * outside, by changing the provider's replies or by spoiling files in the data folder while the
 * application runs.
 */
#include "fakes/media_library.h"
#include "journeys/journey.h"

#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress_store.h"

#include <algorithm>
#include <filesystem>

namespace vesko::test {
namespace {

class Watching : public Journey {
protected:
    /// `share` goes from 0 to 1.
    void seek_to(double share) { app.click("playerSeekBar", share); }

    void put_channels_on_air()
    {
        serve_media(provider);
        download("live", "304-0.ts");
    }

    // Compares the end of the path, so the folders before the file name do not matter. The slash
    // in "/2.mp4" counts: without it "12.mp4" would match as well.
    bool provider_was_asked_for(const std::string& file)
    {
        return std::ranges::any_of(provider.http().requests(),
                                   [&file](const Request& request) { return request.path.ends_with(file); });
    }
};

TEST_F(Watching, AFilmIsFoundFavouritedPlayedAndResumedAfterARestart)
{
    create_profile();
    app.click("nav:movies");
    app.click("categoryDropdown");
    app.click("option:Drama");
    app.await_text("moviesPage/gridTotal", "1 título");
    app.click("titleGrid/card:O Poderoso Chefão (1972)");
    app.await_text("movieDetails", "Um patriarca passa os negócios");

    app.click("nav:search");
    // Typed without capitals, comma or accent, and still expected to find "Eu, Robô (2004)".
    app.fill("searchField", "eu robo");
    app.click("movieResults/card:Eu, Robô (2004)");
    app.click("movieDetails/favoriteButton");
    play("movieDetails/playButton");
    seek_to(0.5);
    watch_a_moment();
    app.press(Qt::Key_Space);
    app.await_that("the pause", [this] { return app.playback("paused").toBool(); });
    // Read once the pause is reported, so that the film no longer moves on and the same number can
    // be used after the restart.
    const double stopped_at = position();
    // The seek went to 0.5; the bound lies a little lower to allow for a seek that lands somewhat
    // early.
    EXPECT_GT(stopped_at, CLIP_LENGTH.count() * 0.45);
    app.click("playerBack");
    app.await_text("movieDetails/playButton", "Continuar");

    app.restart();
    open_profile();
    // The favourite was set before the restart, so this shelf can be filled from stored data
    // alone.
    app.await("favoritesShelf/card:Eu, Robô (2004)");
    play("resumeShelf/card:Eu, Robô (2004)", stopped_at);
}

TEST_F(Watching, ErasingTheLibraryTellsWhetherItWasErased)
{
    const std::filesystem::path favorites = folders.data / FavoriteStore::FILE_NAME;
    const auto erase = [this] {
        app.click("nav:settings");
        app.click("resetDataButton");
        app.click("confirmButton");
    };
    create_profile();
    app.click("recentShelf/card:Eu, Robô (2004)");
    app.click("movieDetails/favoriteButton");
    app.click("nav:home");
    app.await("favoritesShelf/card:Eu, Robô (2004)");

    // A folder under the file's name makes the favourites impossible to write, whatever rights the
    // user running the test has. The toast must then say that nothing was erased.
    std::filesystem::remove(favorites);
    std::filesystem::create_directory(favorites);
    erase();
    app.await_text("toast", "Não foi possível apagar os favoritos e o histórico. Nada foi apagado.");

    // remove takes away a folder only while it is empty, so this also fails the test if anything
    // was put inside.
    std::filesystem::remove(favorites);
    erase();
    app.await_text("toast", "Favoritos e histórico apagados.");
}

TEST_F(Watching, QuittingInTheMiddleOfAFilmKeepsThePositionAndTheListOpensWithoutItsProvider)
{
    create_profile();
    app.click("recentShelf/card:Eu, Robô (2004)");
    play("movieDetails/playButton");
    // The next start has to do without the provider, so the list must be on disk before the
    // restart. A ".bin" file among the snapshots is the sign of it.
    app.await_that("the list to be stored", [this] {
        // The folder may not exist yet. With an error code the iterator is then simply at its end
        // and the wait goes on, where the plain constructor would throw.
        std::error_code absent;
        return std::ranges::any_of(std::filesystem::directory_iterator(folders.cache / "snapshots", absent),
                                   [](const auto& entry) { return entry.path().extension() == ".bin"; });
    });
    app.press(Qt::Key_Right);
    app.press(Qt::Key_Right);
    const double left_at = position();
    // A position near the start could not tell a resumed film from one begun again, so the test
    // stops here if the two steps forward did not get past 20.
    ASSERT_GT(left_at, 20);

    // From here on signing in is answered with a 503, which leaves the stored list as the source
    // of the titles.
    provider.override_reply(XtreamServer::SIGN_IN, Reply::empty(503));
    app.restart();
    open_profile();
    play("resumeShelf/card:Eu, Robô (2004)", left_at);
}

TEST_F(Watching, AProgressThatCannotBeStoredIsToldOverThePlayer)
{
    const std::filesystem::path progress = folders.data / WatchProgressStore::FILE_NAME;
    create_profile();
    app.click("recentShelf/card:Eu, Robô (2004)");
    play("movieDetails/playButton");
    // Done with the film already playing, so that the failure comes from the save and not from
    // opening the player. remove does not mind if no progress has been written yet.
    std::filesystem::remove(progress);
    std::filesystem::create_directory(progress);

    app.press(Qt::Key_Space); // a pause is saved
    app.await_text("unsavedNotice", "Não foi possível salvar o progresso.");
    // The failed save is told in a notice; the film must not be closed for it.
    EXPECT_TRUE(app.shows("player"));
}

TEST_F(Watching, AFinishedFilmClosesThePlayerAndCanBeWatchedAgain)
{
    create_profile();
    app.click("recentShelf/card:Eu, Robô (2004)");
    play("movieDetails/playButton");
    // A share of 1 is the very end: the player closes by itself, and the button offers to watch
    // again instead of to continue.
    seek_to(1);
    app.await_text("movieDetails/playButton", "Assistir de novo");

    play("movieDetails/playButton");
    // Leaving half-way through the second viewing must turn the finished film back into one that
    // can be continued, and that also brings the restart button.
    seek_to(0.5);
    app.press(Qt::Key_Escape);
    app.await_text("movieDetails/playButton", "Continuar");
    play("movieDetails/restartButton");
}

TEST_F(Watching, AFilmPlaysOnWhenItsServerCannotSeek)
{
    const std::string clip = download("movie", "101.mp4");
    // Whatever is asked for, the reply is the first third of the file's bytes and then a silence
    // as long as the clip. A seek to 0.8 therefore aims at something that never arrives.
    provider.serve_streams([&http = provider.http(), third = clip.substr(0, clip.size() / 3)](const auto&) {
        // The stream holds its own copy of the piece, because it may be written after the handler
        // that made it has returned.
        return Reply{.content_type = "video/mp4", .stream = [&http, third](const Reply::Write& write) {
                         write(third);
                         http.pause(CLIP_LENGTH);
                     }};
    });
    create_profile();
    app.click("recentShelf/card:Eu, Robô (2004)");
    play("movieDetails/playButton");
    seek_to(0.8);
    // The bar was sent to 0.8, but the film plays on from what has arrived, so the position must
    // come back below half.
    app.await_that("the true position", [this] { return position() < CLIP_LENGTH.count() * 0.5; });
    watch_a_moment();
}

TEST_F(Watching, ASeriesGoesOnToItsNextEpisodeAndIsResumedThere)
{
    create_profile();
    app.click("recentShelf/card:Maré Alta");
    play("episode:3");
    app.await_text("player", "T1 E3");
    // Episode 3 is the last of its season: its end must lead to the first episode of season 2, not
    // out of the player.
    seek_to(1);
    app.await_text("player", "T2 E1");
    watch_a_moment();
    // The label could change while the old film played on; the request shows that the stream
    // changed with it.
    EXPECT_TRUE(provider_was_asked_for(fmt::format("/{}.mp4", XtreamCatalog::episode_id(201, 2, 1))));

    app.click("playerNext");
    app.await_text("player", "T2 E2");
    watch_a_moment();
    // T2 E2 is the last episode of all, so there is nothing for the button to lead to.
    EXPECT_FALSE(app.shows("playerNext"));
    seek_to(0.5);
    const double left_at = position();
    app.press(Qt::Key_Escape);
    app.click("seasonDropdown");
    app.click("option:Temporada 1");
    // Played to its end above, the episode is marked as watched even though the viewer went on
    // without returning to the list.
    app.await_text("episode:3", "Assistido");

    app.restart();
    open_profile();
    play("resumeShelf/card:Maré Alta", left_at);
    // The shelf holds one card for the series, and it opens the episode left last rather than the
    // one first clicked.
    app.await_text("player", "T2 E2");
}

TEST_F(Watching, AnEpisodeClickedAsItsRowComesIsTheOnePlayed)
{
    create_profile();
    // Tall enough for the rows after the first to show without scrolling: the click comes as they do.
    app.resize({900, 1000});
    app.click("recentShelf/card:Maré Alta");
    play("episode:3");
    app.await_text("player", "T1 E3");
}

TEST_F(Watching, ChannelsPlayFromAnEndlessStreamAndFromHlsAndKeepNoProgress)
{
    put_channels_on_air();
    create_profile();
    app.click("nav:channels");
    for (const auto& [name, file] : {std::pair("Canal Aurora", "/301.ts"), {"Rede Litoral", "/304.m3u8"}}) {
        app.click(QString("channelGrid/card:") + name);
        watch_a_moment();
        EXPECT_TRUE(provider_was_asked_for(file));
        app.await_text("player", "AO VIVO");
        // A live channel has no length to seek in.
        EXPECT_FALSE(app.shows("playerSeekBar"));
        app.press(Qt::Key_Escape);
    }

    app.point_at("channelGrid/card:Canal Aurora"); // its corner button shows under the pointer
    app.click("channelGrid/card:Canal Aurora/cardCornerButton");
    app.restart();
    open_profile();
    // Both channels were watched before the restart, yet neither may be offered for resuming. The
    // favourite, on the other hand, has to be there.
    EXPECT_FALSE(app.shows("resumeShelf"));
    app.click("favoritesShelf/card:Canal Aurora");
    watch_a_moment();
}

TEST_F(Watching, ADeadStreamShowsItsMessageAndPlaysWhenRetried)
{
    serve_media(provider, {.dead = {"302"}});
    create_profile();
    app.click("nav:channels");
    app.click("channelGrid/card:Esporte Total");
    app.await_text("playerError", "O servidor não entregou o vídeo");
    // The focus goes to the retry button, so that the keyboard can use it without looking for it.
    app.await_focus("playerErrorAction");

    // Serving the media again without a dead stream replaces the earlier answers, so the retry
    // meets a working channel.
    put_channels_on_air();
    app.click("playerErrorAction");
    watch_a_moment();
    EXPECT_FALSE(app.shows("playerError"));

    // This cuts off a stream that was already playing, which has a message of its own, apart from
    // that of a stream that never began.
    provider.http().stop();
    app.await_text("playerError", "A transmissão foi interrompida");
    app.press(Qt::Key_Escape);
    app.await("channelsPage");
}

TEST_F(Watching, APlaylistOpensWithoutAProfileAndItsSeriesPlays)
{
    // Two entries that differ in "S01E01" and "S01E02" must become one series named "Farol" with
    // two episodes, which the search then finds as a single card.
    provider.serve_playlist(fmt::format("#EXTM3U\n"
                                        "#EXTINF:-1 group-title=\"Séries\",Farol S01E01\n{}\n"
                                        "#EXTINF:-1 group-title=\"Séries\",Farol S01E02\n{}\n",
                                        provider.stream_url("series", "1.mp4"),
                                        provider.stream_url("series", "2.mp4")));
    app.click("quickAccessButton");
    app.click("m3uChip");
    app.fill("originField", QString::fromStdString(provider.playlist_url()));
    app.click("rememberOption");
    app.click("submitButton");

    app.click("nav:search");
    app.fill("searchField", "farol");
    app.click("seriesResults/card:Farol");
    play("seriesDetails/playButton");
    app.press(Qt::Key_N);
    app.await_text("player", "T1 E2");
    watch_a_moment();
    // The second entry's address must have been requested, not just its label shown.
    EXPECT_TRUE(provider_was_asked_for("/2.mp4"));
}

} // namespace
} // namespace vesko::test
