/*
 * Drives the cast controller against a fake TV that records the messages it receives and can
 * refuse addresses, hold back its answers, hang up or switch off. Commands return before their
 * work is done, so the tests wait for `busy` to fall or for a signal before they compare the
 * messages received and the signals spied on. The last test uses the program's own discovery
 * instead of the fake's, inside a network namespace.
 */
#include "fakes/receiver/cast_receiver.h"
#include "testing/network_namespace.h"
#include "testing/qt_testing.h"

#include "vesko_play/controllers/cast_controller.h"
#include "vesko_play/services/cast/discovery.h"

#include <QEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace vesko {
namespace {

using namespace std::string_literals;
using test::CastReceiver;
using test::wait_until;

constexpr const char* FAILED = "Não foi possível conectar à TV. Confira a rede e tente novamente.";

/// Runs `act` once, just before the controller hears how the work it had started ended: that work is over
/// by then, whatever `act` does.
class RightBeforeTheOutcome : public QObject {
public:
    // A queued call reaches its object as a `MetaCall` event, which a filter on the controller
    // sees before the controller does.
    RightBeforeTheOutcome(QObject& controller, std::function<void()> act) : act_(std::move(act))
    {
        controller.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall && act_) {
            // The exchange empties `act_` before the call, so another such event, even one that
            // arrives while it runs, does not run it again.
            std::exchange(act_, nullptr)();
        }
        // The event still goes on to the controller, which then hears the outcome in the state
        // that `act_` left.
        return false;
    }

private:
    std::function<void()> act_;
};

class Casting : public testing::Test {
protected:
    void SetUp() override
    {
        // Later calls name the TV only by its id, so it is discovered first.
        cast_.discover();
        ASSERT_TRUE(settled());
    }

    bool settled()
    {
        return wait_until([this] { return !cast_.busy(); });
    }

    bool polled(int times)
    {
        // The spy is made here, so only changes after the call count.
        const QSignalSpy changes(&cast_, &CastController::changed);
        return wait_until([&] { return changes.size() >= times; });
    }

    // The last address the TV was asked to load, accepted or not; there must have been at least
    // one.
    std::string last_address() const { return tv_.received("LOAD").back()["media"]["contentId"]; }

    // The order matters: the controller is built from the TV's discovery and the spies from the
    // controller, and they are destroyed in reverse.
    CastReceiver tv_;
    CastController cast_{tv_.discovery()};
    QSignalSpy transferred_{&cast_, &CastController::transferred};
    QSignalSpy returned_{&cast_, &CastController::returned};
    QSignalSpy finished_{&cast_, &CastController::finished};
};

TEST_F(Casting, TransfersAFilmAndControlsIt)
{
    // The scheme in capitals must be accepted, and the content type below follows from the ending
    // `.mkv`.
    cast_.connectDevice(CastReceiver::ID, "HTTP://h/film.mkv", "Filme", 120, true);
    ASSERT_TRUE(settled());
    ASSERT_EQ(transferred_.size(), 1);
    EXPECT_EQ(cast_.device_name(), "TV da sala");
    const Json load = tv_.received("LOAD").at(0);
    EXPECT_EQ(load["currentTime"], 120);
    EXPECT_EQ(load["media"]["contentType"], "video/x-matroska");

    cast_.toggle();
    cast_.seek(300);
    // The level is above the range and must reach the TV as 1.
    cast_.setVolume(1.7);
    ASSERT_TRUE(wait_until([&] { return cast_.position() == 300 && !tv_.received("SET_VOLUME").empty(); }));
    EXPECT_FALSE(cast_.playing());
    EXPECT_EQ(cast_.duration(), CastReceiver::DURATION);
    EXPECT_EQ(tv_.received("SET_VOLUME").at(0)["volume"]["level"], 1);
    EXPECT_FALSE(tv_.received("PONG").empty());

    cast_.disconnectDevice();
    ASSERT_TRUE(wait_until([&] { return !returned_.isEmpty() && !tv_.connected(); }));
    // The position sought and the paused state go back together, so that local playback can carry
    // on from there.
    EXPECT_EQ(returned_.first(), QVariantList({300.0, false}));
    EXPECT_EQ(tv_.received("STOP").size(), 1U);
}

TEST_F(Casting, ReportsEachEndExactlyOnce)
{
    cast_.connectDevice(CastReceiver::ID, "http://h/e1.mp4", "E1", 0, true);
    for (const int episode : {1, 2}) {
        // One more change after settling gives a wrong report time to show: loading the next
        // address must not count as an end, so the count is still 0 in the first round and 1 in
        // the second.
        ASSERT_TRUE(settled() && polled(1));
        EXPECT_EQ(finished_.size(), episode - 1);
        tv_.end_media("FINISHED");
        // The wait stops at the first report; the further change gives a second one the chance to
        // come and break the count.
        ASSERT_TRUE(wait_until([&] { return finished_.size() >= episode; }) && polled(1));
        EXPECT_EQ(finished_.size(), episode);
        cast_.load("http://h/next.mp4", "Next", 0);
    }
}

TEST_F(Casting, FallsBackToAChannelsSecondAddressButNeverFromAnEpisode)
{
    // With the `.m3u8` address of this channel refused, its `.ts` address is the one that must end
    // up loaded.
    tv_.refuse([](const std::string& url) { return url.ends_with("/1.m3u8"); });
    cast_.connectLive(CastReceiver::ID, "http://h/1.ts", "Um");
    ASSERT_TRUE(settled() && cast_.connected());
    EXPECT_EQ(last_address(), "http://h/1.ts");

    cast_.loadLive("http://h/2.ts", "Dois");
    ASSERT_TRUE(settled());
    // Here the load was accepted and playback fails afterwards, which must also lead to the `.ts`
    // address.
    tv_.end_media("ERROR");
    ASSERT_TRUE(wait_until([&] { return last_address() == "http://h/2.ts"; }) && settled());

    cast_.loadLive("http://h/3.ts", "Três");
    ASSERT_TRUE(settled());
    // The channel loaded just before has a second address of its own; an error of the episode must
    // not bring it up.
    cast_.load("http://h/episode.mp4", "E1", 0);
    ASSERT_TRUE(settled());
    tv_.end_media("ERROR");
    ASSERT_TRUE(
        wait_until([&] { return cast_.message() == "A TV não conseguiu reproduzir este conteúdo."; }));
    EXPECT_EQ(last_address(), "http://h/episode.mp4");
}

TEST_F(Casting, GivesThePositionBackFromADeadReceiver)
{
    cast_.connectDevice(CastReceiver::ID, "http://h/film.mp4", "Filme", 120, false);
    ASSERT_TRUE(settled());
    tv_.switch_off();
    cast_.toggle();
    ASSERT_TRUE(wait_until([&] { return cast_.message() == FAILED; }) && polled(1));

    cast_.disconnectDevice();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(cast_.connected());
    // The TV never confirmed a position, so the one given at the start comes back, with the paused
    // state it was asked for.
    EXPECT_EQ(returned_.value(0), QVariantList({120.0, false}));
}

TEST_F(Casting, NoticesATvThatEndsTheConnectionAtOnce)
{
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"hung up", [&] { tv_.hang_up(); }},
        {"switched off", [&] { tv_.switch_off(); }}, // last: it stays off
    };
    // The TV that hung up can still be reached, so the second round connects to it anew.
    for (const auto& [ending, end] : endings) {
        SCOPED_TRACE(ending);
        cast_.connectDevice(CastReceiver::ID, "http://h/film.mp4", "Filme", 120, true);
        ASSERT_TRUE(settled() && cast_.connected());
        end();
        // Sooner than the ten seconds of silence after which the link gives a TV up.
        EXPECT_TRUE(wait_until([&] { return cast_.message() == FAILED; }, std::chrono::seconds(5)));
        EXPECT_TRUE(cast_.connected()) << "until the user stops casting";
        cast_.disconnectDevice();
        ASSERT_TRUE(settled());
    }
}

TEST_F(Casting, LeavesNoConnectionBehindAFailure)
{
    // The address is turned down within the call itself, so the message is there without a wait.
    cast_.connectDevice(CastReceiver::ID, "rtsp://h/film", "Filme", 0, true);
    EXPECT_EQ(cast_.message(), "Não foi possível transmitir este endereço.");

    tv_.refuse([](const std::string&) { return true; });
    cast_.connectDevice(CastReceiver::ID, "http://h/film.mp4", "Filme", 0, true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(cast_.message(), FAILED);
    ASSERT_TRUE(wait_until([&] { return !tv_.connected(); }));

    // What cannot be read ends the link, and the answers behind it are never heard.
    tv_.refuse({});
    // The refused loads above were recorded too, so later counts are compared with this one.
    const std::size_t loads = tv_.received("LOAD").size();
    // The `s` suffix keeps the null bytes that open the second string, where a plain C string
    // would end.
    for (const std::string& unreadable : {"\x7f\x7f\x7f\x7f"s, "\0\0\0\x01\xff"s}) {
        tv_.hold_answers();
        const std::size_t asked = tv_.received("GET_STATUS").size();
        cast_.connectDevice(CastReceiver::ID, "http://h/film.mp4", "Filme", 0, true);
        ASSERT_TRUE(wait_until([&] { return tv_.received("GET_STATUS").size() > asked; }));
        // The unreadable bytes go out before the answers held back, so the link meets them first.
        tv_.send_bytes(unreadable);
        tv_.answer_held();
        // The wait also ends on a transfer that should not happen, which the checks below then
        // report.
        ASSERT_TRUE(
            wait_until([&] { return !transferred_.isEmpty() || (!tv_.connected() && !cast_.busy()); }));
        EXPECT_EQ(cast_.message(), FAILED);
        EXPECT_EQ(tv_.received("LOAD").size(), loads);
        EXPECT_TRUE(transferred_.isEmpty());
    }
}

TEST_F(Casting, ClosingAbandonsAConnectionInProgress)
{
    tv_.hold_answers();
    cast_.connectDevice(CastReceiver::ID, "http://h/film.mp4", "Filme", 0, true);
    ASSERT_TRUE(wait_until([&] { return !tv_.received("GET_STATUS").empty(); }));

    cast_.close();
    tv_.answer_held();
    // Checked without a wait: closing ends the busy state at once, although the connection is
    // still being taken down.
    EXPECT_FALSE(cast_.busy());
    ASSERT_TRUE(wait_until([&] { return !tv_.connected(); }));
    // A new search shows that the controller still works, and gives the late answers time to do
    // harm.
    cast_.discover();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(tv_.received("LOAD").empty()) << "the late answers took it no further";
    EXPECT_TRUE(transferred_.isEmpty());
}

TEST_F(Casting, AConnectionThatSucceedsOnlyAfterClosingIsLetGo)
{
    tv_.hold_answers();
    cast_.connectDevice(CastReceiver::ID, "http://h/film.mp4", "Filme", 0, true);
    ASSERT_TRUE(wait_until([&] { return !tv_.received("GET_STATUS").empty(); }));
    // It is set up only now, since the first event to come would use up its single run. It also
    // needs a name: a temporary would be gone, and its filter with it, at the end of the
    // statement.
    const RightBeforeTheOutcome closing(cast_, [&] { cast_.close(); });

    tv_.answer_held();
    ASSERT_TRUE(wait_until([&] { return !transferred_.isEmpty() || !tv_.connected(); }));
    EXPECT_TRUE(transferred_.isEmpty());
    EXPECT_FALSE(cast_.connected());
    // The load went through before the controller was closed, so it has to be undone on the TV and
    // not merely forgotten.
    EXPECT_EQ(tv_.received("LOAD").size(), 1U);
    EXPECT_EQ(tv_.received("STOP").size(), 1U) << "what it had loaded is stopped on the TV";
    cast_.discover();
    EXPECT_TRUE(settled());
}

/// The program as it starts: a link without an IPv4 address, such as the host's side of a container's link,
/// must not stop the TV on the LAN beside it from being listed.
TEST(CastDiscoveryOfTheProgram, ListsTheTvBesideALinkWithoutIpv4)
{
    // Outside a namespace the test only starts itself again inside one and returns; the checks
    // below belong to the inner run.
    if (!test::inside_a_network_namespace()) {
        test::run_again_inside_a_network_namespace(
            {{"tests/services/cast/tv_beyond_a_link.py", "ipv6-beside"}});
        return;
    }
    CastController cast{cast::discover_devices};
    // Searches up to three times and stops at the first that lists a device.
    for (int round = 0; round < 3 && cast.devices().isEmpty(); ++round) {
        cast.discover();
        ASSERT_TRUE(wait_until([&] { return !cast.busy(); }));
    }
    EXPECT_EQ(cast.devices(), QVariantList({QVariantMap{{"name", "Televisão da sala"},
                                                        {"id", "0a1b2c3d-0000-4000-8000-000000000001"}}}));
    cast.close();
}

} // namespace
} // namespace vesko
