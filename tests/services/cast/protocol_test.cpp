/*
 * Exercises the cast protocol on literal bytes and JSON: framing, media addresses, status reports
 * and discovery. The tests share only the constant ANSWER, which both discovery tests parse. Order
 * matters within a test, because the frame reader, the status tracker and the device directory
 * build on what they were fed earlier.
 */
#include "vesko_play/services/cast/device_directory.h"
#include "vesko_play/services/cast/media.h"
#include "vesko_play/services/cast/media_status.h"
#include "vesko_play/services/cast/message.h"
#include "vesko_play/support/json.h"

#include <gmock/gmock.h>

namespace vesko::cast {
namespace {

using namespace std::literals;
using testing::ElementsAre;

TEST(CastMessage, HasTheBytesThatReceiversExpectAndSurvivesAnySplit)
{
    const std::string frame = encode_frame({"s", "r", "n", {{"type", "PING"}}});
    // The first four bytes are the big-endian body length, 0x1e = 30: 15 bytes of fields and
    // prefixes, then 15 of JSON. The s suffix keeps the embedded zero bytes, which would otherwise
    // end the literal.
    EXPECT_EQ(frame, "\0\0\0\x1e\x08\0\x12\x01s\x1a\x01r\x22\x01n\x28\0\x32\x0f{\"type\":\"PING\"}"s);

    FrameReader reader;
    std::vector<std::string> types;
    for (const char byte : frame + frame) {
        reader.append({&byte, 1});
        if (const auto message = reader.next()) {
            types.push_back(message->type());
        }
    }
    EXPECT_THAT(types, ElementsAre("PING", "PING"));

    // The length 0x7f000000 must be refused from these four bytes alone; waiting for the body
    // would mean buffering about 2 GB.
    reader.append("\x7f\0\0\0"sv);
    EXPECT_THROW(reader.next(), CastError);
}

TEST(CastMedia, TakesTypeAndTwinFromThePathAlone)
{
    EXPECT_EQ(media_type("http://h/a.MKV;x=1?f=b.ts"), "video/x-matroska");
    EXPECT_EQ(media_type("http://h/a.ts/b"), "video/mp4");
    // Only the path's extension is swapped, so the fragment "#a?b" survives, and the HLS form
    // comes first whichever form was given.
    EXPECT_THAT(live_candidates("http://h/1.TS#a?b"),
                ElementsAre("http://h/1.m3u8#a?b", "http://h/1.TS#a?b"));
    EXPECT_THAT(live_candidates("http://h/1.M3U8?t=1"),
                ElementsAre("http://h/1.M3U8?t=1", "http://h/1.ts?t=1"));
    EXPECT_THAT(live_candidates("http://h/1?f=.ts"), ElementsAre("http://h/1?f=.ts"));
}

TEST(CastStatus, KeepsWhatPartialReportsLeaveOutAndEstimatesOnlyWhilePlaying)
{
    MediaTracker tracker;
    const auto apply = [&](const char* report, Clock::Seconds now) {
        tracker.apply(*parse_json(report), now);
    };

    apply(R"([{"mediaSessionId":2,"playerState":"PLAYING","currentTime":100,"media":{"duration":600}}])", 0s);
    // This report belongs to session 1, so it must not stop session 2: 100 at 0 s plus 5 s of play
    // gives 105.
    apply(R"([{"mediaSessionId":1,"playerState":"IDLE","idleReason":"FINISHED"}])", 1s);
    EXPECT_EQ(tracker.status(5s).position, 105);

    // The pause carries no time, so the estimate freezes at 100 + 10 = 110.
    apply(R"([{"mediaSessionId":2,"playerState":"PAUSED"}])", 10s);
    EXPECT_EQ(tracker.status(99s).position, 110);
    EXPECT_EQ(tracker.status(99s).duration, 600);

    // The zero sent with an error must not wipe out the place where playback stopped.
    apply(R"([{"mediaSessionId":2,"playerState":"IDLE","idleReason":"ERROR","currentTime":0}])", 100s);
    EXPECT_EQ(tracker.status(101s).position, 110);

    // A new session inherits nothing, so the duration falls from 600 to 0, and 1e300 is not
    // accepted as a position.
    apply(R"([{"mediaSessionId":3,"playerState":"BUFFERING","currentTime":1e300}])", 102s);
    EXPECT_EQ(tracker.status(103s).position, std::nullopt);
    EXPECT_EQ(tracker.status(103s).duration, 0);
}

// A pointer record, then its service, text and address records, every name compressed.
const std::string ANSWER = "\0\0\x84\0\0\0\0\x01\0\0\0\x03"
                           "\x0b_googlecast\x04_tcp\x05local\0\0\x0c\0\x01\0\0\0\x78\0\x05\x02TV\xc0\x0c"
                           "\xc0\x2e\0\x21\x80\x01\0\0\0\x78\0\x0a\0\0\0\0\x1f\x49\x01h\xc0\x1d"
                           "\xc0\x2e\0\x10\x80\x01\0\0\0\x78\0\x2c\x23id=0A1B2C3D000040008000000000000001\x07"
                           "fn=Sala"
                           "\xc0\x45\0\x01\x80\x01\0\0\0\x78\0\x04\x7f\0\0\x01"s;

TEST(CastDiscovery, PiecesAReceiverTogetherAndAsksForWhatIsMissing)
{
    // The compression pointers are absolute offsets: 0x0c is the service name, 0x1d "local", 0x2e
    // the "TV" instance and 0x45 the host "h". Inserting or removing a byte before a target means
    // renumbering them.
    const auto records = dns::parse_response(ANSWER);
    ASSERT_EQ(records.size(), 4U);
    DeviceDirectory directory;
    for (std::size_t index = 0; index < 3; ++index) {
        directory.add(records[index]);
    }
    EXPECT_TRUE(directory.devices().empty());
    EXPECT_THAT(directory.questions().back().name, ElementsAre("h", "local"));

    // The address was the last missing piece. The identifier comes out in lower case with hyphens,
    // and the name is the text record's "Sala", not the instance label "TV".
    directory.add(records[3]);
    EXPECT_THAT(directory.devices(), ElementsAre(testing::FieldsAre("0a1b2c3d-0000-4000-8000-000000000001",
                                                                    "Sala", 0x7F000001U, 8009)));
}

TEST(CastDiscovery, IgnoresCutPacketsAndPointerLoops)
{
    // Parsing is all or nothing: even a cut after three complete records must yield none of them.
    for (std::size_t size = 0; size < ANSWER.size(); ++size) {
        EXPECT_TRUE(dns::parse_response(ANSWER.substr(0, size)).empty()) << size;
    }
    // The name at offset 12 points to offset 12, so following it without a bound would never end.
    EXPECT_TRUE(dns::parse_response(ANSWER.substr(0, 12) + "\xc0\x0c").empty());
}

} // namespace
} // namespace vesko::cast
