/*
 * Chooses the log file and its threshold from the environment, attaches the file to the program's
 * logger and writes unhandled errors through that logger. `run_guarded` and the terminate handler
 * both report through `report_exception`, the first to carry on afterwards, the second to abort.
 */
#include "vesko_play/support/app_logging.h"

#include "vesko_play/support/environment.h"
#include "vesko_play/support/error.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/text.h"

#include <cstdlib>

namespace vesko {
namespace {

constexpr Logger LOG(APP_LOGGER_NAME);
constexpr std::string_view DEFAULT_LOG_NAME = "vesko-play.log";
constexpr std::uintmax_t MAX_LOG_BYTES = 3 << 20;
constexpr int LOG_BACKUPS = 4;

constexpr std::pair<std::string_view, LogLevel> THRESHOLDS[] = {
    {"debug", LogLevel::Debug},    {"warning", LogLevel::Warning}, {"warn", LogLevel::Warning},
    {"notset", LogLevel::Warning}, {"error", LogLevel::Error},     {"critical", LogLevel::Critical},
    {"fatal", LogLevel::Critical},
};

LogLevel configured_threshold()
{
    const std::string wanted = text::ascii_lower(environment_variable("VESKO_LOG_LEVEL").value_or(""));
    for (const auto& [name, level] : THRESHOLDS) {
        if (name == wanted) {
            return level;
        }
    }
    // "info" is not in the table and ends here, as do an unset variable and an unknown name.
    return LogLevel::Info;
}

} // namespace

std::filesystem::path default_log_path(const std::filesystem::path& data_folder)
{
    // A blank variable counts as unset.
    const std::string configured = environment_variable("VESKO_LOG_PATH").value_or("");
    return text::is_blank(configured) ? data_folder / "logs" / DEFAULT_LOG_NAME
                                      : expand_home(text::trim(configured));
}

std::filesystem::path configure_application_logging(const std::filesystem::path& log_path)
{
    // `weakly_canonical` accepts a path whose last parts do not exist yet, as a new log file's do
    // not.
    auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(log_path));
    if (attach_log_file(APP_LOGGER_NAME, {path, MAX_LOG_BYTES, LOG_BACKUPS, configured_threshold()})) {
        LOG.info("Diagnóstico iniciado. Arquivo de log: {}", path.string());
    }
    return path;
}

void log_background_failure(std::string_view task_id, const std::exception_ptr& error)
{
    LOG.write(LogLevel::Error,
              fmt::format("Falha em tarefa de segundo plano ({}): {}",
                          task_id.empty() ? "sem identificação" : task_id, error_text(error)),
              error);
}

void report_exception(const std::exception_ptr& error)
{
    LOG.write(LogLevel::Critical, "Exceção não tratada: " + error_text(error), error);
}

void install_exception_hooks()
{
    // The former handler is not called: it would print the error's text unmasked.
    std::set_terminate([] {
        // `std::terminate` can also be called with no exception in flight, for example when a
        // joinable thread is destroyed; then there is nothing to report.
        if (const auto error = std::current_exception()) {
            report_exception(error);
        }
        // A terminate handler must not return.
        std::abort();
    });
}

} // namespace vesko
