#include "vesko_play/view/player/mpv_core.h"

#include <mpv/client.h>

#include <clocale>
#include <stdexcept>
#include <utility>

namespace vesko {
namespace {

constexpr std::pair<const char*, const char*> OPTIONS[] = {
    // Nothing of the user's own mpv set-up, no scripts, and no message that could hold an address.
    {"config", "no"},
    {"load-scripts", "no"},
    {"load-auto-profiles", "no"},
    {"load-osd-console", "no"},
    {"load-stats-overlay", "no"},
    {"osc", "no"},
    {"ytdl", "no"},
    {"terminal", "no"},
    {"input-default-bindings", "no"},
    {"autoload-files", "no"},
    {"resume-playback", "no"},
    {"tls-verify", "yes"},

    {"vo", "libmpv"},
    {"hwdec", "auto-safe"},
    {"osd-level", "0"},
    {"video-timing-offset",
     "0"}, // rendering must not wait for a frame's time: it would hold up the interface
    {"alang", "pt-BR,pob,por,pt"},
    {"audio-client-name", "Vesko Play"},
    {"audio-fallback-to-null", "yes"},
    {"force-media-title", "Vesko Play"}, // the sound server would show the address otherwise
    {"hr-seek", "yes"},
    {"network-timeout", "15"},
    {"demuxer-max-bytes", "64MiB"},
    {"demuxer-max-back-bytes", "16MiB"},
};

} // namespace

MpvCore::MpvCore()
{
    std::setlocale(LC_NUMERIC, "C"); // mpv refuses to start under any other, and Qt has set the user's
    handle_ = mpv_create();
    if (handle_ == nullptr) {
        throw std::runtime_error("O reprodutor de vídeo não pôde ser criado.");
    }
    for (const auto& [name, value] : OPTIONS) {
        mpv_set_option_string(handle_, name, value); // a build without scripting lacks some, which is as well
    }
    if (mpv_initialize(handle_) < 0) {
        mpv_terminate_destroy(handle_);
        throw std::runtime_error("O reprodutor de vídeo não pôde ser iniciado.");
    }
    mpv_set_wakeup_callback(
        handle_, [](void* core) { Q_EMIT static_cast<MpvCore*>(core)->events_pending(); }, this);
}

MpvCore::~MpvCore()
{
    mpv_set_wakeup_callback(handle_, nullptr, nullptr);
    mpv_terminate_destroy(handle_);
}

void MpvCore::set_has_renderer(bool has_renderer)
{
    has_renderer_ = has_renderer;
    Q_EMIT renderer_changed();
}

} // namespace vesko
