/*
 * Gives the metadata package a log file of its own, limited to 2 MiB with three backups, unless it
 * already has one.
 */
#include "vesko_play/services/metadata/logging_setup.h"

#include <cstdint>

namespace vesko::metadata {

void configure_metadata_logging(const std::filesystem::path& path)
{
    constexpr std::uintmax_t MAX_BYTES = std::uintmax_t{2} * 1024 * 1024;
    if (!has_log_file(PACKAGE_LOGGER_NAME)) {
        attach_log_file(PACKAGE_LOGGER_NAME,
                        {.path = path, .max_bytes = MAX_BYTES, .backups = 3, .thread_names = false});
    }
}

} // namespace vesko::metadata
