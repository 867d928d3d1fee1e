#pragma once

/// Paints flat, layered landscapes to stand in for film stills.

#include <QImage>
#include <QSize>

#include <string_view>

namespace vesko::demo {

/// `scene` is "mountains", "city", "sea", "forest", "desert" or "space". The seed chooses the colours and the
/// layout, which are alike at any size.
QImage paint_scenery(QSize size, std::string_view scene, unsigned seed);

} // namespace vesko::demo
