#pragma once

/// Real damage done to a real SQLite file, and the copies that the program keeps of a damaged one.

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::test {

enum class Damage {
    Garbage,    ///< written over from end to end: no longer a database at all
    TablePages, ///< the header and the list of tables are sound, every page of the tables is not
    CutShort,   ///< only the first page is left
};

std::string_view name_of(Damage damage);

inline void PrintTo(Damage damage, std::ostream* out)
{
    *out << name_of(damage);
}

/// Damages a database whose connections are all closed, and gives its bytes afterwards.
std::string damage(const std::filesystem::path& file, Damage damage);

/// The files beside `file` that are kept under a name saying it was found damaged, without their companions.
std::vector<std::filesystem::path> damaged_copies(const std::filesystem::path& file);

} // namespace vesko::test
