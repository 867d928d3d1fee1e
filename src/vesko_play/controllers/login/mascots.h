#pragma once

/// The built-in pictures that a profile may use in place of a photo.

#include <QVariant>

#include <filesystem>
#include <optional>
#include <string_view>

namespace vesko {

/// The folder of the pictures: the first of these that is one, else the first. Beside the program (links
/// resolved), as installed; two levels above the package folder, at the root of a source tree; one level
/// above it.
std::filesystem::path find_mascot_directory(const std::filesystem::path& program_folder,
                                            const std::filesystem::path& package_folder);

/// Nothing for an unknown mascot, or one whose picture is missing from `mascot_directory`.
std::optional<std::filesystem::path> mascot_picture(const std::filesystem::path& mascot_directory,
                                                    std::string_view mascot_id);

/// The mascots that have a picture, as maps of "id", "name", "description" and "sourceUrl".
QVariantList available_mascots(const std::filesystem::path& mascot_directory);

} // namespace vesko
