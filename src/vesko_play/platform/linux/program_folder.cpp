/*
 * Finds the program's folder through the kernel's link to the running executable, and throws if
 * that cannot be read.
 */
#include "vesko_play/platform/locations.h"

namespace vesko::platform {

std::filesystem::path program_folder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

} // namespace vesko::platform
