#pragma once

/// Copies to a file all that the process and its libraries write to standard error, until it goes away.

#include <cstdio>
#include <filesystem>

namespace vesko::test {

/// Another process does the copying, so that the report of a crash still reaches the terminal.
class StandardErrorCopy {
public:
    explicit StandardErrorCopy(const std::filesystem::path& file);
    ~StandardErrorCopy();
    StandardErrorCopy(const StandardErrorCopy&) = delete;
    StandardErrorCopy& operator=(const StandardErrorCopy&) = delete;

private:
    int original_;
    std::FILE* copier_ = nullptr;
};

} // namespace vesko::test
