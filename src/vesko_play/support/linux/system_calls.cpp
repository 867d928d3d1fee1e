#include "vesko_play/support/system_calls.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vesko::system_calls {

File open_to_read(const std::filesystem::path& path)
{
    return File(std::fopen(path.c_str(), "rb"));
}

File create_to_write(const std::filesystem::path& path)
{
    return File(std::fopen(path.c_str(), "wbx"));
}

bool flush_to_disk(std::FILE* file)
{
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{.device = static_cast<std::uint64_t>(status.st_dev),
                        .file = static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<std::string> get_variable(const std::string& name)
{
    const char* const value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void set_variable(const std::string& name, const std::string& value)
{
    setenv(name.c_str(), value.c_str(), 1);
}

} // namespace vesko::system_calls
