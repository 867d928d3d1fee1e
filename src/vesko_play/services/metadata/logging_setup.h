#pragma once

/// The log that metadata lookups keep apart from the application's.

#include "vesko_play/support/log.h"

#include <filesystem>
#include <string_view>

namespace vesko::metadata {

inline constexpr std::string_view PACKAGE_LOGGER_NAME = "vesko_play.services.metadata";
inline constexpr Logger SERVICE_LOGGER("vesko_play.services.metadata.service");

/// Only the first successful call of a process has any effect. Throws when the file cannot be opened.
void configure_metadata_logging(const std::filesystem::path& path);

} // namespace vesko::metadata
