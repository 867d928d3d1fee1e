#pragma once

/// The program's diagnostic log: where it is, and the reports of errors that nobody handled.

#include <exception>
#include <filesystem>
#include <string_view>
#include <utility>

namespace vesko {

inline constexpr std::string_view APP_LOGGER_NAME = "vesko_play";

/// VESKO_LOG_PATH, or the usual file below `data_folder`.
std::filesystem::path default_log_path(const std::filesystem::path& data_folder);

/// Opens the log with the threshold of VESKO_LOG_LEVEL and returns its absolute path. Throws when it cannot.
std::filesystem::path configure_application_logging(const std::filesystem::path& log_path);

void log_background_failure(std::string_view task_id, const std::exception_ptr& error);
void report_exception(const std::exception_ptr& error);

/// Logs an error that is about to end the process.
void install_exception_hooks();

/// Runs the body of a slot, a timer or a thread, from which no error may leave.
template <typename Body>
void run_guarded(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        report_exception(std::current_exception());
    }
}

} // namespace vesko
