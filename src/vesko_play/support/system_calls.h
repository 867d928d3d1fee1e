#pragma once
/// The few file and environment calls that standard C++ lacks, with a source per system.

#include <atomic>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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

/// A file held open, neither to read nor to write, so that it can still be told after another file has taken
/// its path. It takes no lock, leaves alone the locks that the program holds on the file, and lets others
/// rename or delete it.
class HeldFile {
public:
    HeldFile() = default; ///< holds nothing
    /// Holds nothing when the file is absent or cannot be opened.
    explicit HeldFile(const std::filesystem::path& path);
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept : handle_(std::exchange(other.handle_, NONE)) {}
    HeldFile& operator=(HeldFile&& other) noexcept
    {
        std::swap(handle_, other.handle_); // what this held is let go with `other`
        return *this;
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    /// Of the file held, wherever its path now leads; nothing when none is held or the system cannot tell.
    [[nodiscard]] std::optional<FileIdentity> identity() const;

private:
    static constexpr std::intptr_t NONE = -1; ///< no descriptor, and no handle either
    std::intptr_t handle_ = NONE;
};

/// Which identities read as unknown, so that tests can stand for a file system that cannot tell its files
/// apart.
enum class UnknownIdentities { None, OfPaths, OfPathsAndHeldFiles };

namespace detail {
inline std::atomic<UnknownIdentities> unknown_identities{UnknownIdentities::None};
}

/// Test hook, in effect until set back to `None`.
inline void make_identities_unknown(UnknownIdentities which)
{
    detail::unknown_identities = which;
}

/// Names and values are UTF-8.
std::optional<std::string> get_variable(const std::string& name);
void set_variable(const std::string& name, const std::string& value);

} // namespace vesko::system_calls
