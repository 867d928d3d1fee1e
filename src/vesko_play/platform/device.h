#pragma once
/// How this computer presents itself to the account server.

#include <filesystem>
#include <string>

namespace vesko::platform {

/// The same text on every run, from which the system's own machine identifier cannot be worked
/// out. A system without one gets a random identifier, kept in `data_folder`.
std::string device_id(const std::filesystem::path& data_folder);

/// The system's own identifier, which must not leave the computer; empty when it has none.
std::string machine_id();

/// The computer's network name; empty when the system reports none.
std::string computer_name();

} // namespace vesko::platform
