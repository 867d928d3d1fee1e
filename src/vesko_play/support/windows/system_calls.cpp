#include "vesko_play/support/system_calls.h"

#include "vesko_play/support/windows/wide_text.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdlib>

namespace vesko::system_calls {

File open_to_read(const std::filesystem::path& path)
{
    return File(_wfopen(path.c_str(), L"rb"));
}

File create_to_write(const std::filesystem::path& path)
{
    // The older C runtime does not know the mode "x".
    const int descriptor =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        return nullptr;
    }
    File file(_fdopen(descriptor, "wb"));
    if (!file) {
        _close(descriptor);
    }
    return file;
}

bool flush_to_disk(std::FILE* file)
{
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& path)
{
    if (detail::unknown_identities != UnknownIdentities::None) {
        return std::nullopt;
    }
    return HeldFile(path).identity();
}

// Asking for the attributes alone, and sharing everything, keeps out of the way of those who hold the file.
HeldFile::HeldFile(const std::filesystem::path& path)
    : handle_(reinterpret_cast<std::intptr_t>(CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
        nullptr))) // INVALID_HANDLE_VALUE is NONE
{}

HeldFile::~HeldFile()
{
    if (handle_ != NONE) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
}

std::optional<FileIdentity> HeldFile::identity() const
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle_ == NONE || detail::unknown_identities == UnknownIdentities::OfPathsAndHeldFiles
        || GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), &information) == 0) {
        return std::nullopt;
    }
    return FileIdentity{.device = information.dwVolumeSerialNumber,
                        .file =
                            (std::uint64_t{information.nFileIndexHigh} << 32U) | information.nFileIndexLow};
}

std::optional<std::string> get_variable(const std::string& name)
{
    const wchar_t* const value = _wgetenv(to_wide(name).c_str());
    return value != nullptr ? std::optional(from_wide(value)) : std::nullopt;
}

void set_variable(const std::string& name, const std::string& value)
{
    _wputenv_s(to_wide(name).c_str(), to_wide(value).c_str());
}

} // namespace vesko::system_calls
