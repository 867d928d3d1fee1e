/*
 * Wraps the POSIX calls for files, file identities and environment variables, turning failures of
 * the identity and variable lookups into empty results. A setting in `detail` can make identities
 * unknown, for paths alone or for held files too.
 */
#include "vesko_play/support/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vesko::system_calls {

File open_to_read(const std::filesystem::path& path)
{
    return File(std::fopen(path.c_str(), "rb"));
}

// The "x" makes the call fail when the file exists, so earlier content is never truncated.
File create_to_write(const std::filesystem::path& path)
{
    return File(std::fopen(path.c_str(), "wbx"));
}

// The order matters: fflush hands the stream's buffer to the kernel, and fsync then sends the
// kernel's copy to the device. A failed fflush skips the fsync.
bool flush_to_disk(std::FILE* file)
{
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

namespace {

// An inode number is unique only within its device, so both are needed.
FileIdentity identity_from(const struct stat& status)
{
    return {.device = static_cast<std::uint64_t>(status.st_dev),
            .file = static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace

// stat follows symbolic links, so a link and its target have the same identity.
std::optional<FileIdentity> identity_of(const std::filesystem::path& path)
{
    struct stat status {};
    if (detail::unknown_identities != UnknownIdentities::None || stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return identity_from(status);
}

// A descriptor opened only for its path: closing it, unlike closing any other, does not drop the locks that
// the process holds on the file through other descriptors.
HeldFile::HeldFile(const std::filesystem::path& path) : handle_(open(path.c_str(), O_PATH | O_CLOEXEC)) {}

HeldFile::~HeldFile()
{
    if (handle_ != NONE) {
        close(static_cast<int>(handle_));
    }
}

std::optional<FileIdentity> HeldFile::identity() const
{
    struct stat status {};
    // Asks the descriptor and not the path, so the answer stays with the opened file even if the
    // path is renamed or replaced.
    if (handle_ == NONE || detail::unknown_identities == UnknownIdentities::OfPathsAndHeldFiles
        || fstat(static_cast<int>(handle_), &status) != 0) {
        return std::nullopt;
    }
    return identity_from(status);
}

std::optional<std::string> get_variable(const std::string& name)
{
    const char* const value = std::getenv(name.c_str());
    // Copied at once, as a later change to the environment may invalidate the pointer. A variable
    // that is set but empty gives an empty string, not nothing.
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void set_variable(const std::string& name, const std::string& value)
{
    // The 1 replaces an existing value. setenv must not run while another thread reads the
    // environment.
    setenv(name.c_str(), value.c_str(), 1);
}

} // namespace vesko::system_calls
