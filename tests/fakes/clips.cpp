/*
 * Makes H.264 and AAC clips by running ffmpeg in a temporary folder and reading back the file that
 * it leaves. One encoded loop is the base: an MP4 clip repeats it, without encoding again, up to
 * the requested length, and a transport loop is that loop in another container. Later turns of a
 * transport loop need no ffmpeg run, because the stamps and counters are patched in the packets'
 * bytes.
 */
#include "fakes/clips.h"

#include "testing/temp_dir.h"

#include "vesko_play/support/files.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>
#include <stdexcept>
#include <vector>

namespace vesko::test {
namespace {

constexpr std::size_t PACKET_BYTES = 188;
constexpr std::uint64_t TICKS_PER_SECOND = 90'000;

using Bytes = std::span<unsigned char>;

/// Runs in `folder`, so that `arguments` need hold no path.
void run_ffmpeg(const TempDir& folder, std::string_view arguments)
{
    // A quote in the path closes the quoted string, adds an escaped quote and opens the string
    // again: a'b becomes a'\''b.
    const std::string command =
        fmt::format("cd '{}' && ffmpeg -nostdin -loglevel error {}",
                    text::replace_all(folder.path().string(), "'", R"('\'')"), arguments);
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("ffmpeg is missing or failed: " + command);
    }
}

void encode_loop(const TempDir& folder, std::string_view picture, std::string_view file)
{
    std::string video = "-f lavfi -i testsrc2=size=320x180:rate=25";
    std::string filters = "format=yuv420p";
    if (!picture.empty()) {
        files::write_atomically(folder / "picture.jpg", picture);
        video = "-framerate 25 -i picture.jpg";
        // The scaled picture is 48 pixels wider than the crop, so the crop's left edge can swing
        // from 0 to 48 around 24. One sine period lasts one loop, which brings the camera back to
        // its start where the loop repeats.
        filters = fmt::format(
            "scale=1328:748:out_range=tv,format=yuv420p,loop=-1:1,crop=1280:720:24+24*sin(2*PI*t/{}):14",
            LOOP_LENGTH.count());
    }
    // With the frame that the encoder puts first, the sound lasts exactly one loop, so turns do not overlap.
    run_ffmpeg(folder,
               fmt::format("{} -f lavfi -i anullsrc=r=32000:d=3.968 -t {} -vf '{}' -c:v libx264 -preset "
                           "superfast -bf 0 -g 50 -threads 2 -c:a aac {}",
                           video, LOOP_LENGTH.count(), filters, file));
}

/// Adds to a 33-bit count that is spread over the bits of `mask` in five bytes.
void add_ticks(Bytes field, std::uint64_t mask, std::uint64_t ticks)
{
    // A binary adder that starts at the lowest bit of field[4]. Bits outside the mask keep their
    // value and use up no bit of the ticks; a carry out of the highest masked bit is dropped, so
    // the count wraps at 2^33.
    unsigned carry = 0;
    for (unsigned bit = 0; bit < 40; ++bit) {
        if ((mask >> bit & 1U) != 0) {
            unsigned char& byte = field[4 - bit / 8];
            const unsigned addend = static_cast<unsigned>(ticks & 1U) + carry;
            carry = ((byte >> bit % 8 & 1U) + addend) / 2;
            byte ^= static_cast<unsigned char>(addend % 2 << bit % 8);
            ticks >>= 1U;
        }
    }
}

/// Moves the packet's clock reference, and the presentation and decoding times of a frame that starts in it.
void shift_times(Bytes packet, std::uint64_t ticks)
{
    constexpr std::uint64_t CLOCK_BITS = 0xFF'FF'FF'FF'80;
    constexpr std::uint64_t STAMP_BITS = 0x0E'FF'FE'FF'FE;
    const bool has_adaptation = (packet[3] & 0x20U) != 0;
    // An adaptation field of length 0 has no flags byte, so the length is tested before the flag
    // is read.
    if (has_adaptation && packet[4] > 0 && (packet[5] & 0x10U) != 0) {
        add_ticks(packet.subspan(6), CLOCK_BITS, ticks);
    }
    const Bytes payload = packet.subspan(has_adaptation ? 5U + packet[4] : 4U);
    const bool starts_unit = (packet[1] & 0x40U) != 0;
    // The bytes 0, 0, 1 open a frame's header, and 19 bytes reach to the end of its second stamp
    // (14 + 5).
    if (!starts_unit || payload.size() < 19 || payload[0] != 0 || payload[1] != 0 || payload[2] != 1) {
        return;
    }
    if ((payload[7] & 0x80U) != 0) {
        add_ticks(payload.subspan(9), STAMP_BITS, ticks);
    }
    if ((payload[7] & 0x40U) != 0) {
        add_ticks(payload.subspan(14), STAMP_BITS, ticks);
    }
}

} // namespace

std::string make_clip(std::chrono::seconds length, std::string_view picture)
{
    const TempDir folder;
    encode_loop(folder, picture, "loop.mp4");
    run_ffmpeg(folder, fmt::format("-stream_loop -1 -i loop.mp4 -t {} -c copy -movflags +faststart clip.mp4",
                                   length.count()));
    return files::read(folder / "clip.mp4");
}

std::string make_transport_loop(std::string_view picture)
{
    const TempDir folder;
    encode_loop(folder, picture, "loop.ts");
    return files::read(folder / "loop.ts");
}

std::string continue_transport_loop(std::string loop, long turn)
{
    // A view of the string's own bytes: each change made through a packet below lands in the
    // string that is returned.
    const Bytes bytes(reinterpret_cast<unsigned char*>(loop.data()), loop.size());
    std::map<int, std::vector<Bytes>> packets_by_stream;
    for (std::size_t at = 0; at + PACKET_BYTES <= bytes.size(); at += PACKET_BYTES) {
        const Bytes packet = bytes.subspan(at, PACKET_BYTES);
        shift_times(packet, static_cast<std::uint64_t>(turn * LOOP_LENGTH.count()) * TICKS_PER_SECOND);
        packets_by_stream[(packet[1] & 0x1F) << 8 | packet[2]].push_back(packet);
    }
    for (const auto& [stream, packets] : packets_by_stream) {
        for (const Bytes packet : packets) {
            // The counter has four bits and moves on by the stream's packet count per turn, which
            // is why the packets are gathered first. With 30 packets that count from 0, the last
            // holds 29 & 15 = 13, and turn 1 starts at 30 & 15 = 14.
            const long counter = packet[3] + turn * std::ssize(packets);
            packet[3] = static_cast<unsigned char>((packet[3] & 0xF0) | (counter & 0x0F));
        }
    }
    return loop;
}

} // namespace vesko::test
