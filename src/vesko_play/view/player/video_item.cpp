/*
 * Draws what libmpv decodes into the framebuffer of a Qt Quick item. The scene graph asks the item
 * for a renderer, hands it the item's core in `synchronize` and calls `render`, which creates the
 * mpv render context on first use and draws into the current framebuffer object. Frames are
 * announced the other way: mpv's callback emits a signal of the core, and the output's
 * `repaint_needed` schedules the item's next update.
 */
#include "vesko_play/view/player/video_item.h"

#include "vesko_play/view/player/mpv_core.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QtQuick/qquickopenglutils.h>

#include <mpv/render_gl.h>

namespace vesko {
namespace {

void* gl_function(void* /*context*/, const char* name)
{
    return reinterpret_cast<void*>(QOpenGLContext::currentContext()->getProcAddress(name));
}

/// Lives on the render thread, and may outlive its item: hence its own share of the core.
class VideoRenderer : public QQuickFramebufferObject::Renderer {
public:
    VideoRenderer() = default;
    VideoRenderer(const VideoRenderer&) = delete;
    VideoRenderer& operator=(const VideoRenderer&) = delete;

    ~VideoRenderer() override
    {
        // mpv wants its render context freed before the core is destroyed; `core_`, being a
        // member, is released only after this body.
        if (context_ != nullptr) {
            core_->set_has_renderer(false);
            mpv_render_context_free(context_);
        }
    }

    void synchronize(QQuickFramebufferObject* item) override
    {
        // Qt blocks the GUI thread during this call, so the item is read here and not in `render`.
        core_ = static_cast<VideoItem*>(item)->output()->core();
    }

    void render() override
    {
        if (context_ == nullptr && core_) {
            create_context();
        }
        if (context_ == nullptr) {
            return;
        }
        const QOpenGLFramebufferObject& target = *framebufferObject();
        mpv_opengl_fbo frame{
            .fbo = static_cast<int>(target.handle()), .w = target.width(), .h = target.height()};
        mpv_render_param parameters[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &frame}, {}};
        QQuickOpenGLUtils::resetOpenGLState();
        mpv_render_context_render(context_, parameters);
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    void create_context()
    {
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_opengl_init_params gl{.get_proc_address = gl_function};
        mpv_render_param parameters[] = {
            {MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl}, {}};
        if (mpv_render_context_create(&context_, core_->handle(), parameters) < 0) {
            // Still null, so the next `render` tries again.
            context_ = nullptr;
            return;
        }
        // mpv may call this from its own threads and forbids calling its API from there, so it
        // only emits a signal.
        mpv_render_context_set_update_callback(
            context_, [](void* core) { Q_EMIT static_cast<MpvCore*>(core)->frame_pending(); }, core_.get());
        core_->set_has_renderer(true);
    }

    std::shared_ptr<MpvCore> core_;
    mpv_render_context* context_ = nullptr;
};

} // namespace

VideoItem::VideoItem(QQuickItem* parent) : QQuickFramebufferObject(parent)
{
    connect(&output_, &MpvOutput::repaint_needed, this, &QQuickItem::update);
}

QQuickFramebufferObject::Renderer* VideoItem::createRenderer() const
{
    return new VideoRenderer;
}

} // namespace vesko
