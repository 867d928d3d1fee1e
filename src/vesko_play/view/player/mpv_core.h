#pragma once

/// One libmpv instance, shared by the GUI thread, which commands it, and the render thread, which draws it.

#include <QObject>

#include <atomic>

struct mpv_handle;

namespace vesko {

/// Its signals come from mpv's threads and the render thread: connect to them queued.
class MpvCore : public QObject {
    Q_OBJECT

public:
    /// Throws std::runtime_error when mpv cannot start.
    MpvCore();
    ~MpvCore() override;

    mpv_handle* handle() const { return handle_; }

    /// A file opened before there is a renderer would play without its picture.
    bool has_renderer() const { return has_renderer_; }
    void set_has_renderer(bool has_renderer);

Q_SIGNALS:
    void events_pending();
    void frame_pending();
    void renderer_changed();

private:
    mpv_handle* handle_ = nullptr;
    std::atomic<bool> has_renderer_ = false;
};

} // namespace vesko
