/*
 * Appends text to a file and shifts it into numbered backups before it would reach the size limit.
 * Each append measures the file at the path, so one that has vanished is noticed and created
 * again. Rotating leaves the stream closed, which makes append reopen it.
 */
#include "vesko_play/support/rotating_file.h"

#include <cerrno>
#include <string>
#include <system_error>

namespace vesko {

namespace fs = std::filesystem;

RotatingFile::RotatingFile(fs::path path, std::uintmax_t max_bytes, int backups)
    : path_(std::move(path)), max_bytes_(max_bytes), backups_(backups)
{
    std::error_code error;
    fs::create_directories(fs::absolute(path_).parent_path(), error);
    if (!error) {
        open();
        error.assign(stream_ ? 0 : errno, std::generic_category());
    }
    if (error && error != std::errc::no_space_on_device && error != std::errc::read_only_file_system) {
        throw fs::filesystem_error("cannot open the log", path_, error);
    }
}

bool RotatingFile::append(std::string_view text)
{
    std::error_code error;
    const auto size = fs::file_size(path_, error);
    // With a limit of 100, 90 bytes and 10 more rotate. An empty file never does, so an oversized
    // text is still written.
    if (!error && size > 0 && size + text.size() >= max_bytes_) {
        rotate();
    }
    if (error || !stream_ || !stream_.is_open()) {
        open();
    }
    return static_cast<bool>(stream_ << text << std::flush);
}

void RotatingFile::open()
{
    stream_ = std::ofstream(path_, std::ios::app);
}

void RotatingFile::rotate()
{
    stream_.close();
    const auto numbered = [this](int number) {
        return number == 0 ? path_ : fs::path(path_) += "." + std::to_string(number);
    };
    // Highest number first, so that each rename frees the name the next one needs; the oldest
    // backup is overwritten.
    for (int number = backups_; number > 0; --number) {
        std::error_code ignored;
        fs::rename(numbered(number - 1), numbered(number), ignored);
    }
}

} // namespace vesko
