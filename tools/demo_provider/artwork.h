#pragma once

/// The pictures of the demonstration catalogue, as the bytes of image files. Callable from any thread once a
/// `QGuiApplication` exists.

#include <string>

namespace vesko::demo {

/// What a picture is of.
struct Subject {
    std::string name;
    /// As `paint_scenery` takes them.
    std::string scene;
    unsigned seed = 0;
};

std::string poster_jpeg(const Subject& subject);
std::string backdrop_jpeg(const Subject& subject);
/// A smaller backdrop, for an episode.
std::string still_jpeg(const Subject& subject);
/// An emblem and the name, in light colours on nothing.
std::string logo_png(const Subject& subject);

} // namespace vesko::demo
