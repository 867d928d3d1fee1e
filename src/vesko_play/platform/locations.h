#pragma once

/// Where the files that ship beside the program are.

#include <filesystem>

namespace vesko::platform {

struct Locations {
    /// Finds them from the folder of the program file. In a build folder "vesko_play" is a link into the
    /// source tree, and the root is then the project's.
    static Locations beside(const std::filesystem::path& program_folder);

    std::filesystem::path environment_file() const { return root / ".env"; }
    std::filesystem::path main_qml() const { return package / "ui/Main.qml"; }
    std::filesystem::path logo() const
    {
        return root / "resources/branding/vesko-play/vesko-play-logo-transparente.png";
    }
    std::filesystem::path icon() const { return root / "resources/branding/vesko-play/vesko-play-icon.svg"; }

    std::filesystem::path package; ///< holds "ui"
    std::filesystem::path root;    ///< holds "resources" and ".env"
};

/// The folder of the running program's file.
std::filesystem::path program_folder();

} // namespace vesko::platform
