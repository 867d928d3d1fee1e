#pragma once

/// Settings from environment variables, and the ".env" file that may preset them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko {

/// Nothing when the variable is absent; an empty value counts as present.
std::optional<std::string> environment_variable(const char* name);

/// Reads NAME=value lines, with "#" comments, an optional "export" and single or double quotes.
std::vector<std::pair<std::string, std::string>> parse_environment_file(std::string_view content);

/// Adds the file's variables that are still absent. A missing file is no error; one that cannot be read
/// throws `std::system_error`. Call it before any thread starts.
void apply_environment_file(const std::filesystem::path& file);

/// Replaces a leading "~" with the user's home folder.
std::filesystem::path expand_home(std::string_view path);

} // namespace vesko
