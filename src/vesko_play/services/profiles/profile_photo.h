#pragma once

/// The small JPEG in which a profile's picture travels between the computers of an account.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vesko {

inline constexpr std::size_t MAX_PHOTO_BYTES = 9000;

/// The Base64 text of the picture as a JPEG of 96 by 96 pixels, marked with `mascot` when that is a built-in
/// one. Throws `std::invalid_argument` for a picture that cannot be read or does not fit.
std::string encode_photo(const std::filesystem::path& path, std::string_view mascot = {});

/// The JPEG bytes of a photo that the server sent. Throws `std::invalid_argument` unless it is a small, sound
/// one.
std::string decode_photo(std::string_view base64);

/// The built-in mascot that a photo is marked with.
std::optional<std::string> mascot_from_jpeg(std::string_view data);

/// The SHA-256 of the picture file, "none" for an empty path, or nothing when the file cannot be read.
std::optional<std::string> photo_digest(const std::filesystem::path& path);

} // namespace vesko
