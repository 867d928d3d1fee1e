#include "vesko_play/support/sqlite_files.h"

#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <array>
#include <chrono>
#include <ctime>
#include <string_view>
#include <system_error>

namespace vesko::sqlite::detail {
namespace {

constexpr Logger LOG("vesko_play.support.sqlite");

/// The files that SQLite keeps beside a database while it is used, which belong to that database alone.
constexpr std::array COMPANION_SUFFIXES{"-wal", "-shm", "-journal"};

std::filesystem::path with_suffix(std::filesystem::path file, std::string_view suffix)
{
    return file += files::path_from_utf8(suffix);
}

/// "NAME.damaged-TIME", with a number added when that is taken.
std::filesystem::path name_aside(const std::filesystem::path& file)
{
    const std::string stamp =
        fmt::format(".damaged-{:%Y%m%d-%H%M%S}",
                    fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
    std::filesystem::path aside = with_suffix(file, stamp);
    std::error_code ignored;
    for (int number = 2; std::filesystem::exists(aside, ignored); ++number) {
        aside = with_suffix(file, fmt::format("{}-{}", stamp, number));
    }
    return aside;
}

/// Whether the damaged file is still the one at the path, where that can be told: by what the path holds, or
/// where the path cannot be read, by the files that the connections saw leave it and the file that the last
/// one had open. Where no file can be told, a file of this store seen gone from the path is taken for the
/// damaged one: at worst it was one before it, and the damaged file, kept where it is, is found again and
/// set aside at its next use, whereas a new file set aside in its place would lose what it holds.
std::optional<bool> still_at_path(const std::filesystem::path& file,
                                  const std::optional<system_calls::FileIdentity>& damaged,
                                  const std::set<std::optional<system_calls::FileIdentity>>& left_path,
                                  const Closing& last)
{
    if (!damaged) {
        return left_path.empty() ? std::nullopt : std::optional(false);
    }
    if (const auto there = system_calls::identity_of(file)) {
        return there == damaged;
    }
    if (left_path.contains(damaged)) {
        return false;
    }
    if (last.open_file == damaged) {
        return last.open_file_at_path;
    }
    if (last.open_file && last.open_file_at_path) {
        return false; // the path holds another file, which this process had open
    }
    return std::nullopt;
}

std::string key_of(const std::filesystem::path& file)
{
    std::error_code ignored;
    return files::path_to_utf8(std::filesystem::absolute(file, ignored).lexically_normal());
}

} // namespace

void OpenFiles::open(const std::filesystem::path& file, const std::function<void()>& open)
{
    const std::string key = key_of(file);
    const std::scoped_lock lock(mutex_);
    open();
    ++files_[key].connections;
}

bool OpenFiles::release(const std::filesystem::path& file, const Closing& closing) noexcept
{
    const std::string key = key_of(file);
    const std::scoped_lock lock(mutex_);
    const auto found = files_.find(key);
    if (found == files_.end()) {
        return false;
    }
    File& open = found->second;
    if (closing.damaged) {
        open.damaged = true;
        if (closing.damaged_file) {
            open.damaged_file = closing.damaged_file;
        }
    }
    if (!closing.open_file_at_path) {
        open.left_path.insert(closing.open_file);
    }
    if (--open.connections > 0) {
        return false;
    }
    const File closed = open;
    files_.erase(found);
    return closed.damaged && move_aside(file, closed, closing);
}

/// Keeps the damaged file and what SQLite keeps beside it under another name, where no connection will look.
/// Another process may have done so already and begun a new file, which then stays where it is. Where it
/// cannot be told which file the path holds, the damaged file is taken to be there still: a store that stayed
/// on it could never open again.
bool OpenFiles::move_aside(const std::filesystem::path& file, const File& closed,
                           const Closing& last) noexcept
{
    const std::string name = files::path_to_utf8(file.filename());
    if (!still_at_path(file, closed.damaged_file, closed.left_path, last).value_or(true)) {
        LOG.info("O banco de dados danificado {} já foi substituído por outro.", name);
        return true;
    }
    const std::filesystem::path aside = name_aside(file);
    std::error_code failure;
    std::filesystem::rename(file, aside, failure);
    if (failure) {
        // Tried again at each closing, which would otherwise fill the log.
        if (unmovable_.insert(closed.damaged_file).second) {
            LOG.error("O banco de dados danificado {} não pôde ser posto de lado: {}", name,
                      failure.message());
        }
        return false;
    }
    for (const std::string_view suffix : COMPANION_SUFFIXES) {
        std::error_code absent;
        std::filesystem::rename(with_suffix(file, suffix), with_suffix(aside, suffix), absent);
    }
    LOG.warning("O banco de dados {} estava danificado: foi guardado como {} e recomeça vazio.", name,
                files::path_to_utf8(aside.filename()));
    return true;
}

OpenFiles& open_files()
{
    static OpenFiles files;
    return files;
}

} // namespace vesko::sqlite::detail
