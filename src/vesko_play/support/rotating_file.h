#pragma once

/// A text file of bounded size that keeps its older content in numbered backups.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace vesko {

/// Not thread-safe.
class RotatingFile {
public:
    /// Creates the folder and opens the file for appending; throws std::filesystem::filesystem_error. A full
    /// or read-only disk is no error here: it only makes `append` fail.
    RotatingFile(std::filesystem::path path, std::uintmax_t max_bytes, int backups);

    const std::filesystem::path& path() const { return path_; }

    /// Writes and flushes. After a failure the text is lost, and the next call tries afresh.
    bool append(std::string_view text);

private:
    void open();
    void rotate();

    std::filesystem::path path_;
    std::uintmax_t max_bytes_;
    int backups_;
    std::ofstream stream_;
};

} // namespace vesko
