#pragma once

/// The built-in pictures that a profile may use in place of a photo.

#include <QVariant>

#include <filesystem>
#include <optional>
#include <string_view>

namespace vesko {

/// Nothing for an unknown mascot, or one whose picture is missing from `mascot_directory`.
std::optional<std::filesystem::path> mascot_picture(const std::filesystem::path& mascot_directory,
                                                    std::string_view mascot_id);

/// The mascots that have a picture, as maps of "id", "name", "description" and "sourceUrl".
QVariantList available_mascots(const std::filesystem::path& mascot_directory);

} // namespace vesko
