#pragma once
/// Whole-file reading and writing that never leaves a half-written file behind.
///
/// Failures are `std::system_error`s carrying the system's code.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vesko::files {

/// The file's bytes, or its first `limit` bytes. An absent file is an error like any other.
std::string read(const std::filesystem::path& path,
                 std::size_t limit = std::numeric_limits<std::size_t>::max());

/// Nothing when the file is absent or cannot be read.
std::optional<std::string> try_read(const std::filesystem::path& path);

/// Nothing when the file is absent; any other failure is thrown.
std::optional<std::string> read_if_present(const std::filesystem::path& path);

/// Writes under a unique name beside `path`, flushes to the disk and renames, so readers and
/// overlapping writers see one whole version and a failure keeps the former one. Missing folders
/// are created; the file is readable by its owner only.
void write_atomically(const std::filesystem::path& path, std::string_view bytes);

/// Like `write_atomically`, but an existing file is kept, even against another process. Gives the
/// content that the file ends up with.
std::string read_or_create(const std::filesystem::path& path, std::string_view initial);

/// Creates the folder with its missing parents and closes it to other users.
void create_private_folder(const std::filesystem::path& folder);

/// Paths to and from the UTF-8 text used everywhere else, whatever the system's own encoding.
std::filesystem::path path_from_utf8(std::string_view text);
std::string path_to_utf8(const std::filesystem::path& path);

} // namespace vesko::files
