#include "vesko_play/platform/locations.h"

namespace vesko::platform {

Locations Locations::beside(const std::filesystem::path& program_folder)
{
    const auto folder = std::filesystem::weakly_canonical(program_folder);
    const auto package = std::filesystem::weakly_canonical(folder / "vesko_play");
    const auto parent = package.parent_path();
    // An installed program never looks above its own folder: a ".env" in Downloads is not its to trust.
    const bool is_root = parent == folder || std::filesystem::is_directory(parent / "resources");
    return {.package = package, .root = is_root ? parent : parent.parent_path()};
}

} // namespace vesko::platform
