#pragma once

/// The database files that this program has open, and the setting aside of a damaged one: it is renamed only
/// when none of its connections is left, so that no connection to it outlives the move and takes its
/// replacement for it.

#include "vesko_play/support/system_calls.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace vesko::sqlite::detail {

/// What a connection knows of its file as it closes.
struct Closing {
    /// Its failures showed the file damaged, and the file is to be replaced.
    bool damaged = false;
    /// Of the damaged file, when that could be told.
    std::optional<system_calls::FileIdentity> damaged_file;
    /// Of the file that the connection had open, when that could be told.
    std::optional<system_calls::FileIdentity> open_file;
    /// Whether the file it had open was still the one at the path.
    bool open_file_at_path = true;
};

class OpenFiles {
public:
    /// Runs `open` and counts its connection, under the lock, so that a move never falls between the opening
    /// of a file and its count.
    void open(const std::filesystem::path& file, const std::function<void()>& open);

    /// After the connection's handle is closed. True when its file was damaged and is no longer at its path:
    /// moved aside now, or by another process before.
    bool release(const std::filesystem::path& file, const Closing& closing) noexcept;

private:
    struct File {
        int connections = 0;
        bool damaged = false;
        std::optional<system_calls::FileIdentity> damaged_file;
        /// The files that closing connections saw gone from the path, nothing standing for one that could
        /// not be told. Any connection may be the one to see it, not only those that met the damage.
        std::set<std::optional<system_calls::FileIdentity>> left_path;
    };

    bool move_aside(const std::filesystem::path& file, const File& closed, const Closing& last) noexcept;

    std::mutex mutex_;
    std::unordered_map<std::string, File> files_;
    /// Damaged files whose move failed and was logged, nothing standing for one that could not be told.
    std::set<std::optional<system_calls::FileIdentity>> unmovable_;
};

/// The program's one table.
OpenFiles& open_files();

} // namespace vesko::sqlite::detail
