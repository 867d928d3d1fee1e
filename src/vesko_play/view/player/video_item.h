#pragma once

/// The picture of the local player, as an item of the scene.

#include "vesko_play/view/player/mpv_output.h"

#include <QQuickFramebufferObject>

namespace vesko {

/// It must be visible for a load to begin.
class VideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vesko::MediaOutput* output READ output CONSTANT)

public:
    explicit VideoItem(QQuickItem* parent = nullptr);

    MpvOutput* output() { return &output_; }

    Renderer* createRenderer() const override;

private:
    MpvOutput output_{this};
};

} // namespace vesko
