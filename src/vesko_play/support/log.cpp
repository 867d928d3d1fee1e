/*
 * Routes a message to the file attached to the logger's name or its nearest dotted ancestor,
 * otherwise to the console stream, otherwise to standard error. All of this lives in one registry
 * behind one mutex, which is held from the choice of the destination until the line is written, so
 * lines do not mix and a destination cannot be detached in the middle. ConsoleLog swaps the
 * console settings in the same registry and puts them back when it ends.
 */
#include "vesko_play/support/log.h"

#include "vesko_play/support/clock.h"
#include "vesko_play/support/error.h"
#include "vesko_play/support/redaction.h"
#include "vesko_play/support/rotating_file.h"

#include <fmt/chrono.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <ostream>
#include <utility>

namespace vesko {
namespace {

// Indexed by LogLevel, so the order must match the enumerators.
constexpr std::array LEVEL_NAMES = {"DEBUG", "INFO", "WARNING", "ERROR", "CRITICAL"};

struct Destination {
    RotatingFile file;
    LogLevel threshold;
    bool thread_names;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, Destination, std::less<>> destinations;
    std::ostream* console = nullptr;
    LogLevel console_threshold = LogLevel::Warning;

    // For "a.b.c" it tries "a.b.c", "a.b" and "a", and gives null if none has a file. Call it with
    // the mutex held and drop the pointer before releasing it, as attaching or detaching may erase
    // the entry.
    Destination* nearest(std::string_view name)
    {
        for (auto end = name.size(); end != std::string_view::npos; end = name.rfind('.')) {
            name = name.substr(0, end);
            if (const auto found = destinations.find(name); found != destinations.end()) {
                return &found->second;
            }
        }
        return nullptr;
    }
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// A thread draws its number when its name is first asked for, so numbers follow first use and not
// the order in which threads start.
std::string& thread_name()
{
    static std::atomic<int> count = 0;
    thread_local std::string name = fmt::format("Thread-{}", ++count);
    return name;
}

std::string time_stamp()
{
    const std::int64_t milliseconds = Clock().unix_milliseconds();
    // The remainder is padded to three digits: 1005 milliseconds give second 1 and ",005".
    return fmt::format("{:%Y-%m-%d %H:%M:%S},{:03}", fmt::localtime(milliseconds / 1000),
                       milliseconds % 1000);
}

} // namespace

void Logger::write(LogLevel level, std::string_view message, const std::exception_ptr& error) const noexcept
try {
    Registry& logs = registry();
    // The mutex is not recursive, so nothing called from here on may log through a Logger.
    const std::lock_guard lock(logs.mutex);
    Destination* const destination = logs.nearest(name_);
    // Without a file the console threshold decides, even when no ConsoleLog exists; it is Warning
    // by default.
    if (level < (destination != nullptr ? destination->threshold : logs.console_threshold)) {
        return;
    }
    const char* const level_name = LEVEL_NAMES[static_cast<std::size_t>(level)];
    // Masked apart from the heading, which would read as an assignment in a logger named "...pin".
    const std::string text =
        redact_sensitive_text(error ? fmt::format("{}\n{}", message, describe_error(error)) : message);
    if (destination == nullptr && logs.console != nullptr) {
        *logs.console << level_name << ": " << text << '\n' << std::flush;
        return;
    }

    std::string line = fmt::format("{} {} {}", time_stamp(), level_name, name_);
    if (destination == nullptr || destination->thread_names) {
        line += fmt::format(" [{}]", thread_name());
    }
    line += ": " + text + '\n';

    // A line that the file does not take goes to standard error, so it is not lost.
    if (destination == nullptr || !destination->file.append(line)) {
        std::fputs(line.c_str(), stderr);
    }
} catch (...) {
    std::fputs("Falha ao escrever no log.\n", stderr);
}

bool attach_log_file(std::string_view logger_name, const LogFileSettings& settings)
{
    const std::lock_guard lock(registry().mutex);
    auto& destinations = registry().destinations;
    if (const auto found = destinations.find(logger_name); found != destinations.end()) {
        if (found->second.file.path() == settings.path) {
            // The file stays open with its former size limit, backup count and thread name
            // setting.
            found->second.threshold = settings.threshold;
            return false;
        }
        // emplace would leave an existing entry as it is, so the old one goes first. If opening
        // the new file throws, the logger is left without an entry and its lines go to the nearest
        // ancestor's file, if any.
        destinations.erase(found);
    }
    destinations.emplace(logger_name,
                         Destination{RotatingFile(settings.path, settings.max_bytes, settings.backups),
                                     settings.threshold, settings.thread_names});
    return true;
}

// Looks for this exact name; a file that an ancestor has does not count.
bool has_log_file(std::string_view logger_name)
{
    const std::lock_guard lock(registry().mutex);
    return registry().destinations.contains(logger_name);
}

void detach_log_file(std::string_view logger_name)
{
    const std::lock_guard lock(registry().mutex);
    registry().destinations.erase(std::string(logger_name));
}

// The stream must outlive this object. Objects that overlap must end in reverse order, as each
// restores what it found when it was made.
ConsoleLog::ConsoleLog(std::ostream& stream, LogLevel threshold)
{
    Registry& logs = registry();
    const std::lock_guard lock(logs.mutex);
    former_stream_ = std::exchange(logs.console, &stream);
    former_threshold_ = std::exchange(logs.console_threshold, threshold);
}

ConsoleLog::~ConsoleLog()
{
    Registry& logs = registry();
    const std::lock_guard lock(logs.mutex);
    logs.console = former_stream_;
    logs.console_threshold = former_threshold_;
}

void set_thread_name(std::string name)
{
    thread_name() = std::move(name);
}

} // namespace vesko
