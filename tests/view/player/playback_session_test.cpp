/*
 * Drives a `PlaybackSession` through whole viewings and checks what it loads, where it starts and
 * which progress it saves. `ScriptedOutput` stands in for the local player and moves only when
 * told, while `OnTheTv` adds a fake receiver reached through a real `CastController`. Saves are
 * collected in `saves_` in the order they are signalled, and most checks compare that list or its
 * last entry. What the session or the TV does later is awaited with `wait_until`; local steps can
 * be checked at once.
 */
#include "fakes/receiver/cast_receiver.h"
#include "testing/qt_testing.h"

#include "vesko_play/controllers/cast_controller.h"
#include "vesko_play/view/player/playback_session.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>

namespace vesko {
namespace {

using namespace std::chrono_literals;
using test::wait_until;

/// An output that plays exactly as far as the test says.
class ScriptedOutput : public MediaOutput {
public:
    void load(const Request& request) override
    {
        loaded = request;
        // Replaces the whole state, so a new load forgets that the last one had started and how
        // far it got.
        edit_state() = {.paused = request.paused};
        Q_EMIT changed();
    }
    void stop() override { loaded.reset(); }
    void set_paused(bool paused) override
    {
        edit_state().paused = paused;
        Q_EMIT changed();
    }
    void seek(double position) override { reach(position); }
    void set_volume(double) override {}

    // Reports playback at `position`, in seconds. Fields not named here return to their defaults,
    // `paused` among them, so a test that wants a paused player must pause after this call.
    void reach(double position, double duration = 1000)
    {
        edit_state() = {.started = true, .position = position, .duration = duration};
        Q_EMIT changed();
    }

    std::optional<Request> loaded;
};

// Positions are in milliseconds here but in seconds at the output: 7000 makes the player start at
// 7. The address follows from the key, so a test can tell by the URL which title is loaded.
QVariantMap card(const QString& key, int position_ms = 0, bool watched = false)
{
    return {{"title", key},
            {"progressKey", key},
            {"streamUrl", "http://h/" + key + ".mp4"},
            {"positionMs", position_ms},
            {"watched", watched}};
}

// The save expected for a title of 1000 seconds, the length `reach` reports by default. It counts
// as completed only at exactly that length.
QVariantMap snapshot(const QString& key, qint64 position_ms, bool restart = false)
{
    return {{"progressKey", key},
            {"positionMs", position_ms},
            {"durationMs", 1'000'000LL},
            {"completed", position_ms == 1'000'000},
            {"restart", restart}};
}

class Playback : public testing::Test {
protected:
    // The hour-long timings can't run out during a test, so its saves come from the steps it
    // takes. `ImpatientPlayback` shortens those two to see them act.
    explicit Playback(PlaybackSession::Timing timing = {1h, 1ms, 1h}) : session_(timing)
    {
        session_.set_video(&video_);
        QObject::connect(&session_, &PlaybackSession::progressReached, [this](const QVariantMap& saved) {
            // A listener may still ask the session about its title, so even the save made by
            // `close` has to be signalled before the session lets go of it.
            EXPECT_TRUE(session_.active());
            saves_.append(saved);
        });
    }

    const QVariantMap series_{{"title", "Série"},
                              {"episodeItems", QVariantList{card("e1"), card("e2", 7000)}}};
    // Declared before the session, so that the session is destroyed first and its output and the
    // list of saves outlive it.
    ScriptedOutput video_;
    QVariantList saves_;
    PlaybackSession session_;
};

TEST_F(Playback, ResumesAndSavesOnPauseSeekAndCloseButNeverBeforeItKnowsWhereItIs)
{
    session_.play_movie(card("film", 400'000), false);
    EXPECT_EQ(video_.loaded->start, 400);
    session_.save_progress();
    // A position without a length is not enough for a save: this one has started, but its duration
    // is still 0.
    video_.reach(400, 0);
    session_.save_progress();
    EXPECT_TRUE(saves_.isEmpty());

    video_.reach(410);
    session_.toggle_pause();
    // Two seeks in a row give one save, of where they end. The list below has 600 seconds but
    // never 500.
    session_.seek(500);
    session_.seek(600);
    ASSERT_TRUE(wait_until([&] { return saves_.size() == 2; }));
    video_.reach(601);
    session_.close();
    EXPECT_EQ(saves_, QVariantList(
                          {snapshot("film", 410'000), snapshot("film", 600'000), snapshot("film", 601'000)}));
    EXPECT_FALSE(video_.loaded);
}

TEST_F(Playback, ReplaysAWatchedTitleFromItsStartAndSavesNothingForAChannel)
{
    session_.play_movie(card("film", 950'000, true), false);
    EXPECT_EQ(video_.loaded->start, 0);
    video_.reach(5);
    // Another title may start without a `close`; the film is saved at 5 seconds on the way. Its
    // `restart` flag goes with having been played again from the start, and the channel adds no
    // save.
    session_.play_channel(card("channel"));
    video_.reach(50);
    session_.close();
    EXPECT_EQ(saves_, QVariantList({snapshot("film", 5000, true)}));
}

TEST_F(Playback, GoesOnToTheNextEpisodeOnlyFromARealEnd)
{
    session_.play_episode(series_, card("e1"), false);
    video_.reach(300);
    // An end at 300 of 1000 seconds is taken for a broken stream: the session shows an error,
    // keeps the episode and lets `retry` go on from 300.
    Q_EMIT video_.ended();
    EXPECT_FALSE(session_.error().isEmpty());
    session_.retry();
    EXPECT_EQ(video_.loaded->start, 300);

    // At 999 of 1000 the end is believed. The episode is saved at its full length, and the next
    // one starts from its own saved 7 seconds.
    video_.reach(999);
    Q_EMIT video_.ended();
    EXPECT_EQ(saves_, QVariantList({snapshot("e1", 300'000), snapshot("e1", 1'000'000)}));
    EXPECT_EQ(video_.loaded->url, "http://h/e2.mp4");
    EXPECT_EQ(video_.loaded->start, 7);

    video_.reach(999);
    Q_EMIT video_.ended();
    EXPECT_FALSE(session_.active());
}

TEST_F(Playback, GivesTheEngineOnlyNetworkAddressesAndPlainFiles)
{
    for (const char* address :
         {"", "av://lavfi:testsrc", "edl://a;b", "fd://0", "-", "memory://x", "film.mp4"}) {
        // A bare `film.mp4` is refused as well, although the absolute `/films/a.mkv` below is
        // accepted. Each refusal shows an error and leaves the output unloaded.
        session_.play_channel({{"streamUrl", address}});
        EXPECT_FALSE(video_.loaded) << address;
        EXPECT_FALSE(session_.error().isEmpty());
    }
    for (const char* address : {"HTTPS://h/a", "rtmp://h/a", "file:///films/a.mkv", "/films/a.mkv"}) {
        EXPECT_TRUE(is_playable_address(address)) << address;
    }
}

class OnTheTv : public Playback {
protected:
    void SetUp() override
    {
        session_.set_cast_controller(&cast_);
        // The search for TVs goes on in the background. It has to finish before a test can ask for
        // the receiver by its id.
        cast_.discover();
        ASSERT_TRUE(wait_until([&] { return !cast_.busy(); }));
    }

    test::CastReceiver tv_;
    CastController cast_{tv_.discovery()};
};

TEST_F(OnTheTv, MovesToTheTvAdvancesThereAndComesBack)
{
    session_.play_episode(series_, card("e1"), false);
    video_.reach(120);
    session_.cast_to(test::CastReceiver::ID);
    ASSERT_TRUE(wait_until([&] { return session_.casting() && session_.seekable(); }));
    EXPECT_FALSE(video_.loaded);
    EXPECT_EQ(tv_.received("LOAD").at(0)["currentTime"], 120);

    tv_.end_media("FINISHED");
    // The series has two episodes, so having no next one means that the second has taken over;
    // `seekable` then waits until the TV is really playing it.
    ASSERT_TRUE(wait_until([&] { return !session_.has_next() && session_.seekable(); }));
    EXPECT_EQ(saves_.last().toMap()["progressKey"], "e1");
    // 1800 seconds is longer than the 1000 `ScriptedOutput` reports, so the length saved is the
    // TV's own.
    EXPECT_EQ(saves_.last().toMap()["positionMs"], 1'800'000);
    EXPECT_LT(session_.position(), 200);

    session_.toggle_pause();
    session_.seek(900);
    // Both must have come back from the TV before casting stops, or the player here could take
    // over at an older position or unpaused.
    ASSERT_TRUE(wait_until([&] { return cast_.position() == 900 && session_.paused(); }));
    session_.stop_casting();
    ASSERT_TRUE(wait_until([&] { return video_.loaded.has_value(); }));
    EXPECT_EQ(saves_.last().toMap()["positionMs"], 900'000);
    EXPECT_EQ(video_.loaded->url, "http://h/e2.mp4");
    EXPECT_EQ(video_.loaded->start, 900);
    EXPECT_TRUE(video_.loaded->paused);
}

TEST_F(OnTheTv, ATvAskedForByAClosedPlayerIsStoppedAndTheNextTitlePlaysHere)
{
    session_.play_movie(card("a"), false);
    video_.reach(120);
    tv_.hold_answers();
    session_.cast_to(test::CastReceiver::ID);
    // With its answers held back, the TV has been asked but the cast is not yet under way. The
    // player is closed and given another title in just that gap.
    ASSERT_TRUE(wait_until([&] { return !tv_.received("GET_STATUS").empty(); }));
    session_.close();
    session_.play_movie(card("b"), false);
    video_.reach(30);

    tv_.answer_held();
    // Also ends when the session is wrongly casting, so that the check below fails at once instead
    // of the wait running out.
    ASSERT_TRUE(wait_until([&] { return session_.casting() || (!tv_.connected() && !cast_.busy()); }));
    EXPECT_FALSE(session_.casting());
    ASSERT_TRUE(video_.loaded);
    EXPECT_EQ(video_.loaded->url, "http://h/b.mp4");
    EXPECT_EQ(tv_.received("LOAD").size(), 1U) << "only the title it was asked for";
    // The TV did get the first title, so it must be told to stop it; dropping the connection alone
    // would not count.
    EXPECT_EQ(tv_.received("STOP").size(), 1U);
}

/// A TV that loses its power goes quiet; one that is switched off drops the connection.
TEST_F(OnTheTv, ALostTvShowsTheFailureAndOffersToGoOnHereFromWhereItWas)
{
    struct Loss {
        const char* name;
        std::function<void()> lose;
        bool paused;
    };
    const Loss losses[] = {
        {"silent while it plays", [&] { tv_.fall_silent(); }, false},
        {"silent", [&] { tv_.fall_silent(); }, true},
        {"switched off", [&] { tv_.switch_off(); }, true}, // last: it stays off
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        session_.play_movie(card("film"), false);
        video_.reach(120);
        if (loss.paused) {
            session_.toggle_pause();
        }
        session_.cast_to(test::CastReceiver::ID);
        ASSERT_TRUE(wait_until([&] { return session_.casting() && session_.started(); }));

        loss.lose();
        ASSERT_TRUE(wait_until([&] { return !cast_.message().isEmpty(); }));
        EXPECT_EQ(cast_.message(), "Não foi possível conectar à TV. Confira a rede e tente novamente.");
        // Losing the TV does not bring playback back by itself. The session goes on casting until
        // `stop_casting` is called.
        EXPECT_TRUE(session_.casting());
        EXPECT_TRUE(session_.error().isEmpty()) << "the notice that offers to stop casting stays";

        session_.stop_casting();
        ASSERT_TRUE(wait_until([&] { return video_.loaded.has_value(); }));
        EXPECT_EQ(video_.loaded->url, "http://h/film.mp4");
        if (loss.paused) {
            EXPECT_EQ(video_.loaded->start, 120);
        } else {
            // Where the TV last spoke, not the ten seconds of silence further on.
            EXPECT_NEAR(video_.loaded->start, 120, 4);
        }
        EXPECT_EQ(video_.loaded->paused, loss.paused);
        EXPECT_FALSE(cast_.connected());
        session_.close();
    }
}

/// A TV reports its media only when something changes, so one that plays on is known to have got on by its
/// heartbeats alone.
TEST_F(OnTheTv, ALostTvThatPlayedOnWithoutAReportGoesOnHereFromWhereItLastAnsweredAndSavesThat)
{
    using Moment = std::chrono::steady_clock::time_point;
    const auto seconds_between = [](Moment from, Moment to) {
        return std::chrono::duration<double>(to - from).count();
    };
    const std::pair<const char*, std::function<void()>> losses[] = {
        {"silent", [&] { tv_.fall_silent(); }},
        {"switched off", [&] { tv_.switch_off(); }}, // last: it stays off
    };
    for (const auto& [loss, lose] : losses) {
        SCOPED_TRACE(loss);
        session_.play_movie(card("film"), false);
        video_.reach(120);
        const Moment asked = std::chrono::steady_clock::now();
        session_.cast_to(test::CastReceiver::ID);
        ASSERT_TRUE(wait_until([&] { return session_.casting() && session_.started(); }));
        const Moment playing = std::chrono::steady_clock::now(); // after the TV's last report

        ASSERT_TRUE(wait_until([&] { return std::chrono::steady_clock::now() > playing + 3s; }));
        // Counted before the heartbeat is sent, so that an earlier answer can't end the wait
        // below.
        const std::size_t answers = tv_.received("PONG").size();
        const Moment beat = std::chrono::steady_clock::now();
        tv_.send_heartbeat();
        ASSERT_TRUE(wait_until([&] { return tv_.received("PONG").size() > answers; }));
        const Moment answered = std::chrono::steady_clock::now();
        lose();
        ASSERT_TRUE(wait_until([&] { return !cast_.message().isEmpty(); }));

        session_.stop_casting();
        ASSERT_TRUE(wait_until([&] { return video_.loaded.has_value(); }));
        // At least as far as it had played when its heartbeat came; no further than when it was lost.
        EXPECT_GE(video_.loaded->start, 120 + seconds_between(playing, beat) - 0.01);
        // The exact start can't be known, so the test's own clock sets the bounds. If 3.0 seconds
        // pass from `playing` to `beat` and 3.3 from `asked` to `answered`, the start must lie
        // between 122.99 and 123.8.
        EXPECT_LE(video_.loaded->start, 120 + seconds_between(asked, answered) + 0.5);
        EXPECT_EQ(saves_.last().toMap()["progressKey"], "film");
        EXPECT_EQ(saves_.last().toMap()["positionMs"], qRound64(video_.loaded->start * 1000));
        EXPECT_FALSE(video_.loaded->paused);
        session_.close();
    }
}

class ImpatientPlayback : public Playback {
protected:
    ImpatientPlayback() : Playback({1ms, 1ms, 30ms}) {}
};

TEST_F(ImpatientPlayback, SavesAsItPlaysAndGivesUpOnAStalledStream)
{
    const QSignalSpy health(&session_, &PlaybackSession::healthReported);
    session_.play_movie(card("film"), false);
    video_.reach(20);

    ASSERT_TRUE(wait_until([&] { return !session_.error().isEmpty(); }));
    // The output stays at 20 seconds after its one report. The list is compared whole, so a
    // session that saved again at every tick of the stall would fail here.
    EXPECT_EQ(saves_, QVariantList({snapshot("film", 20'000), snapshot("film", 20'000)}));
    EXPECT_EQ(health, QList<QVariantList>({{"playing"}, {"failed"}}));
    EXPECT_FALSE(video_.loaded);
}

} // namespace
} // namespace vesko
