#include "fakes/receiver/cast_receiver.h"
#include "testing/qt_testing.h"

#include "vesko_play/controllers/cast_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vesko {
namespace {

using test::CastReceiver;
using test::wait_until;

constexpr const char* FAILED = "Não foi possível conectar à TV. Confira a rede e tente novamente.";

class Casting : public testing::Test {
protected:
    void SetUp() override
    {
        cast_.discover();
        ASSERT_TRUE(settled());
    }

    bool settled()
    {
        return wait_until([this] { return !cast_.busy(); });
    }

    bool polled(int times)
    {
        const QSignalSpy changes(&cast_, &CastController::changed);
        return wait_until([&] { return changes.size() >= times; });
    }

    std::string last_address() const { return tv_.received("LOAD").back()["media"]["contentId"]; }

    CastReceiver tv_;
    CastController cast_{tv_.discovery()};
    QSignalSpy transferred_{&cast_, &CastController::transferred};
    QSignalSpy returned_{&cast_, &CastController::returned};
    QSignalSpy finished_{&cast_, &CastController::finished};
};

TEST_F(Casting, TransfersAFilmAndControlsIt)
{
    cast_.connectDevice(CastReceiver::ID, "HTTP://h/film.mkv", "Filme", 120, true);
    ASSERT_TRUE(settled());
    ASSERT_EQ(transferred_.size(), 1);
    EXPECT_EQ(cast_.device_name(), "TV da sala");
    const Json load = tv_.received("LOAD").at(0);
    EXPECT_EQ(load["currentTime"], 120);
    EXPECT_EQ(load["media"]["contentType"], "video/x-matroska");

    cast_.toggle();
    cast_.seek(300);
    cast_.setVolume(1.7);
    ASSERT_TRUE(wait_until([&] { return cast_.position() == 300 && !tv_.received("SET_VOLUME").empty(); }));
    EXPECT_FALSE(cast_.playing());
    EXPECT_EQ(cast_.duration(), CastReceiver::DURATION);
    EXPECT_EQ(tv_.received("SET_VOLUME").at(0)["volume"]["level"], 1);
    EXPECT_FALSE(tv_.received("PONG").empty());

    cast_.disconnectDevice();
    ASSERT_TRUE(wait_until([&] { return !returned_.isEmpty() && !tv_.connected(); }));
    EXPECT_EQ(returned_.first(), QVariantList({300.0, false}));
    EXPECT_EQ(tv_.received("STOP").size(), 1U);
}

TEST_F(Casting, ReportsEachEndExactlyOnce)
{
    cast_.connectDevice(CastReceiver::ID, "http://h/e1.mp4", "E1", 0, true);
    for (const int episode : {1, 2}) {
        ASSERT_TRUE(settled() && polled(1));
        EXPECT_EQ(finished_.size(), episode - 1);
        tv_.end_media("FINISHED");
        ASSERT_TRUE(wait_until([&] { return finished_.size() >= episode; }) && polled(1));
        EXPECT_EQ(finished_.size(), episode);
        cast_.load("http://h/next.mp4", "Next", 0);
    }
}

TEST_F(Casting, FallsBackToAChannelsSecondAddressButNeverFromAnEpisode)
{
    tv_.refuse([](const std::string& url) { return url.ends_with("/1.m3u8"); });
    cast_.connectLive(CastReceiver::ID, "http://h/1.ts", "Um");
    ASSERT_TRUE(settled() && cast_.connected());
    EXPECT_EQ(last_address(), "http://h/1.ts");

    cast_.loadLive("http://h/2.ts", "Dois");
    ASSERT_TRUE(settled());
    tv_.end_media("ERROR");
    ASSERT_TRUE(wait_until([&] { return last_address() == "http://h/2.ts"; }) && settled());

    cast_.loadLive("http://h/3.ts", "Três");
    ASSERT_TRUE(settled());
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
    EXPECT_EQ(returned_.value(0), QVariantList({120.0, false}));
}

TEST_F(Casting, LeavesNoConnectionBehindAFailure)
{
    cast_.connectDevice(CastReceiver::ID, "rtsp://h/film", "Filme", 0, true);
    EXPECT_EQ(cast_.message(), "Não foi possível transmitir este endereço.");

    tv_.refuse([](const std::string&) { return true; });
    cast_.connectDevice(CastReceiver::ID, "http://h/film.mp4", "Filme", 0, true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(cast_.message(), FAILED);
    ASSERT_TRUE(wait_until([&] { return !tv_.connected(); }));

    tv_.fall_silent();
    cast_.connectDevice(CastReceiver::ID, "http://h/film.mp4", "Filme", 0, true);
    ASSERT_TRUE(wait_until([&] { return tv_.connected(); }));
    tv_.send_bytes("\x7f\x7f\x7f\x7f");
    ASSERT_TRUE(wait_until([&] { return !tv_.connected(); }) && settled());
    EXPECT_TRUE(transferred_.isEmpty());
}

TEST_F(Casting, ClosingAbandonsAConnectionInProgress)
{
    tv_.fall_silent();
    cast_.connectDevice(CastReceiver::ID, "http://h/film.mp4", "Filme", 0, true);
    ASSERT_TRUE(wait_until([&] { return !tv_.received("GET_STATUS").empty(); }));

    cast_.close();
    EXPECT_FALSE(cast_.busy());
    ASSERT_TRUE(wait_until([&] { return !tv_.connected(); }));
    cast_.discover();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(transferred_.isEmpty());
}

} // namespace
} // namespace vesko
