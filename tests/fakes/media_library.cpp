/*
 * Answers a stream request with a clip, an endless transport stream, or an HLS playlist and its
 * segments. Videos are made on first demand and kept in a map behind a mutex, while the replies
 * share them through pointers. Both forms of a live channel are cut from the same cached loop,
 * continued by turn number.
 */
#include "fakes/media_library.h"

#include "fakes/clips.h"

#include "vesko_play/support/number.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace vesko::test {
namespace {

constexpr long HLS_WINDOW = 4;
constexpr const char* TRANSPORT_TYPE = "video/mp2t";

class MediaLibrary {
public:
    MediaLibrary(const HttpServer& http, MediaOptions options) : http_(http), options_(std::move(options)) {}

    Reply answer(const StreamRequest& stream)
    {
        if (options_.dead.contains(stream.id)) {
            return Reply::empty(404);
        }
        if (stream.kind != "live") {
            return {.content_type = "video/mp4", .body = video_of(stream)};
        }
        if (stream.extension == "m3u8") {
            return hls_playlist(stream.id);
        }
        // A segment is asked for as "ID-TURN.ts", beside its playlist.
        return text::contains(stream.id, "-") ? hls_segment(stream.id) : endless_stream(stream);
    }

private:
    using Video = std::shared_ptr<const std::string>;

    // The lock is held while a video is made, so simultaneous first requests for it wait and get
    // the same one. The returned pointer keeps it alive after the lock is gone.
    Video video_of(const StreamRequest& stream)
    {
        const bool is_live = stream.kind == "live";
        const std::scoped_lock lock(mutex_);
        // Without a picture the key ignores kind and id, leaving at most two videos, one live and
        // one not. With one, film and episode ids that coincide stay apart because the kind is
        // part of the key.
        Video& video = videos_[{is_live, options_.picture ? stream.kind + stream.id : ""}];
        if (!video) {
            const std::string picture = options_.picture ? options_.picture(stream) : "";
            video = std::make_shared<const std::string>(is_live ? make_transport_loop(picture)
                                                                : make_clip(options_.clip_length, picture));
        }
        return video;
    }

    Reply endless_stream(const StreamRequest& stream)
    {
        // Two turns at once fill the player's buffer; the others come in real time.
        return {.content_type = TRANSPORT_TYPE,
                .stream = [&http = http_, loop = video_of(stream)](const Reply::Write& write) {
                    long turn = 0;
                    // The pause is skipped after turn 0 and comes after every later turn. A false
                    // result from either call ends the stream.
                    while (write(continue_transport_loop(*loop, turn))
                           && (turn == 0 || http.pause(LOOP_LENGTH))) {
                        ++turn;
                    }
                }};
    }

    Reply hls_playlist(std::string_view id) const
    {
        // The window moves on by one turn per loop length: after two and a half lengths it lists
        // turns 2 to 5. The clock starts with the library, so channels share the same numbering.
        const long first = (std::chrono::steady_clock::now() - on_air_since_) / LOOP_LENGTH;
        std::string playlist =
            fmt::format("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:{}\n#EXT-X-MEDIA-SEQUENCE:{}\n",
                        LOOP_LENGTH.count(), first);
        for (long turn = first; turn < first + HLS_WINDOW; ++turn) {
            playlist += fmt::format("#EXTINF:{}.0,\n{}-{}.ts\n", LOOP_LENGTH.count(), id, turn);
        }
        return Reply::content(playlist, "application/vnd.apple.mpegurl");
    }

    Reply hls_segment(std::string_view name)
    {
        // "7-12" is turn 12 of channel 7. A turn that isn't a number counts as 0.
        const auto parts = text::split(name, '-');
        const Video loop = video_of({.kind = "live", .id = std::string(parts.front())});
        return Reply::content(continue_transport_loop(*loop, parse_integer(parts.back()).value_or(0)),
                              TRANSPORT_TYPE);
    }

    const HttpServer& http_;
    MediaOptions options_;
    std::chrono::steady_clock::time_point on_air_since_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::map<std::pair<bool, std::string>, Video> videos_;
};

} // namespace

void serve_media(XtreamServer& server, MediaOptions options)
{
    // The mutex makes the library impossible to copy, so the handler holds it by shared pointer.
    server.serve_streams([library = std::make_shared<MediaLibrary>(server.http(), std::move(options))](
                             const StreamRequest& stream) { return library->answer(stream); });
}

} // namespace vesko::test
