/*
 * Identifies the computer by the machine ID kept for systemd or D-Bus and by its host name; when
 * neither ID file serves or the name cannot be had, the answer is an empty string.
 */
#include "vesko_play/platform/device.h"

#include "vesko_play/support/files.h"

#include <unistd.h>

#include <array>
#include <climits>

namespace vesko::platform {
namespace {

constexpr std::array MACHINE_ID_FILES{"/etc/machine-id", "/var/lib/dbus/machine-id"};
constexpr std::size_t MACHINE_ID_SIZE = 32;

} // namespace

std::string machine_id()
{
    for (const char* file : MACHINE_ID_FILES) {
        const std::string content = files::try_read(file).value_or("");
        // Too short a file, an empty one included, gives way to the next; the cut also drops the
        // newline at the end.
        if (content.size() >= MACHINE_ID_SIZE) {
            return content.substr(0, MACHINE_ID_SIZE);
        }
    }
    return {};
}

std::string computer_name()
{
    std::array<char, HOST_NAME_MAX + 1> name{};
    // The call is told of one byte less than the zeroed buffer has, so even a name that fills it
    // stays terminated.
    return gethostname(name.data(), name.size() - 1) == 0 ? name.data() : "";
}

} // namespace vesko::platform
