/*
 * Overwrites or cuts a database file on disk and finds the copies set aside under a damaged name.
 * The page size is read from the file's own header, because it decides where the first page ends
 * and so which bytes two of the kinds of damage spare. The bytes written are also returned, so
 * that a test can compare them with a kept copy.
 */
#include "testing/damaged_database.h"

#include "vesko_play/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace vesko::test {
namespace {

constexpr std::size_t HEADER_SIZE = 100;

/// Big-endian at offset 16; 1 stands for 65536.
std::size_t page_size_of(std::string_view bytes)
{
    // Plain char may be signed, and a byte of 0x80 or more would then widen to a huge size.
    const auto high = static_cast<unsigned char>(bytes[16]);
    const auto low = static_cast<unsigned char>(bytes[17]);
    // For example, the bytes 0x10 and 0x00 give 4096.
    const std::size_t size = (std::size_t{high} << 8U) | low;
    return size == 1 ? 65536 : size;
}

} // namespace

std::string_view name_of(Damage damage)
{
    switch (damage) {
    case Damage::Garbage:
        return "Garbage";
    case Damage::TablePages:
        return "TablePages";
    case Damage::CutShort:
        return "CutShort";
    }
    return "";
}

std::string damage(const std::filesystem::path& file, Damage damage)
{
    std::string bytes = files::read(file);
    EXPECT_GT(bytes.size(), HEADER_SIZE) << file;
    // The check above reports a failure but does not stop, so a file too short for a header is
    // taken as a single page instead of being read at offset 16.
    const std::size_t page = bytes.size() > HEADER_SIZE ? page_size_of(bytes) : bytes.size();
    EXPECT_GE(bytes.size(), 2 * page) << file << " has no page beside the first";
    switch (damage) {
    case Damage::Garbage:
        std::ranges::fill(bytes, 'x');
        break;
    case Damage::TablePages:
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(page), bytes.end(), 'x');
        break;
    case Damage::CutShort:
        bytes.resize(page);
        break;
    }
    files::write_atomically(file, bytes);
    return bytes;
}

std::vector<std::filesystem::path> damaged_copies(const std::filesystem::path& file)
{
    const std::string prefix = file.filename().string() + ".damaged-";
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        // The side files of a copy start with the same prefix, so only their endings tell them
        // apart.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with(prefix) && !companion) {
            copies.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives tests a stable list.
    std::ranges::sort(copies);
    return copies;
}

} // namespace vesko::test
