#pragma once
/// The few file and environment calls that standard C++ lacks, with a source per system.

#include <compare>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vesko::system_calls {

struct FileCloser {
    void operator()(std::FILE* file) const { static_cast<void>(std::fclose(file)); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

/// Both open in binary mode, whatever letters the path has. On failure they give null and set `errno`.
File open_to_read(const std::filesystem::path& path);
/// Fails when the name is taken.
File create_to_write(const std::filesystem::path& path);

/// The standard library stops at the system's buffers, which a power cut loses. Failure sets `errno`.
bool flush_to_disk(std::FILE* file);

/// Tells a file apart from another that has taken its name since: the device and the inode, or on Windows the
/// volume and the file index.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;

    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

/// Nothing when the file is absent or cannot be examined.
std::optional<FileIdentity> identity_of(const std::filesystem::path& path);

/// Names and values are UTF-8.
std::optional<std::string> get_variable(const std::string& name);
void set_variable(const std::string& name, const std::string& value);

} // namespace vesko::system_calls
