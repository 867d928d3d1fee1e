#pragma once

/// Named loggers that write masked lines to rotating files. Safe on any thread.

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace vesko {

enum class LogLevel { Debug, Info, Warning, Error, Critical };

/// A module keeps one as `constexpr Logger LOG("vesko_play.services.example")`. Its lines go to the file of
/// the nearest dotted ancestor that has one; without any, warnings and worse go to standard error, or to the
/// `ConsoleLog`.
class Logger {
public:
    explicit constexpr Logger(std::string_view name) : name_(name) {}

    /// Never fails. The description of `error`, if any, follows on the next lines.
    void write(LogLevel level, std::string_view message,
               const std::exception_ptr& error = nullptr) const noexcept;

    template <typename... Args>
    void debug(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void info(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void warning(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void error(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

private:
    std::string_view name_;
};

struct LogFileSettings {
    std::filesystem::path path;
    std::uintmax_t max_bytes = 0;
    int backups = 0;
    LogLevel threshold = LogLevel::Info;
    bool thread_names = true;
};

/// Sends the lines of `logger_name` and of the loggers below it to this file alone, in place of any earlier
/// one. Returns false when that file was attached already (only the threshold changes then). Throws
/// std::filesystem::filesystem_error when the file cannot be opened.
bool attach_log_file(std::string_view logger_name, const LogFileSettings& settings);
bool has_log_file(std::string_view logger_name);
void detach_log_file(std::string_view logger_name);

/// For a console program: while it lives, the lines of loggers that have no file go to `stream` as
/// "LEVEL: message", from `threshold` on, in place of the full lines that standard error gets otherwise.
class ConsoleLog {
public:
    ConsoleLog(std::ostream& stream, LogLevel threshold);
    ~ConsoleLog();
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

private:
    std::ostream* former_stream_;
    LogLevel former_threshold_;
};

/// The calling thread's name in log lines.
void set_thread_name(std::string name);

} // namespace vesko
