/*
 * Parses NAME=value text and adds the result to the process environment without replacing what is
 * already there. The file is read first, then split into lines, and each value is freed of quotes
 * or comment before it is stored. Home folder expansion looks up its variables through the same
 * accessor.
 */
#include "vesko_play/support/environment.h"

#include "vesko_play/support/files.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/system_calls.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <system_error>

namespace vesko {
namespace {

std::string unquoted(std::string_view value)
{
    // The closing quote must be the same as the opening one, and only blanks or a comment may
    // follow it: "a # b" in quotes keeps its "#".
    static const Pattern QUOTED(R"((["'])(.*?)\1\s*(?:#.*)?)");
    static const Pattern COMMENT(R"(\s#.*)");
    if (const auto match = QUOTED.full_match(text::trim(value))) {
        return std::string((*match)[2]);
    }
    // A "#" starts a comment only after white space, so `a#b # c` becomes `a#b`. The search runs
    // on the untrimmed value, so that `NAME= # note` gives an empty one.
    return std::string(text::trim(COMMENT.replace(value, "")));
}

} // namespace

std::optional<std::string> environment_variable(const char* name)
{
    return system_calls::get_variable(name);
}

std::vector<std::pair<std::string, std::string>> parse_environment_file(std::string_view content)
{
    static const Pattern ASSIGNMENT(R"((?:export\s+)?([A-Za-z_][A-Za-z0-9_]*)\s*=(.*))");
    std::vector<std::pair<std::string, std::string>> variables;
    for (const auto line : text::split(text::without_bom(content), '\n')) {
        if (const auto match = ASSIGNMENT.full_match(text::trim(line))) {
            const std::string_view name = (*match)[1];
            // A repeated name keeps its last value, at the last position.
            std::erase_if(variables, [&](const auto& earlier) { return earlier.first == name; });
            variables.emplace_back(name, unquoted((*match)[2]));
        }
    }
    return variables;
}

void apply_environment_file(const std::filesystem::path& file)
{
    std::optional<std::string> content;
    try {
        content = files::read_if_present(file);
    } catch (const std::system_error& error) {
        // Settings that are silently missing would look like defaults chosen on purpose.
        throw std::system_error(error.code(), "Não foi possível ler " + files::path_to_utf8(file));
    }
    for (const auto& [name, value] : parse_environment_file(content.value_or(""))) {
        // A variable that is present but empty also keeps its value.
        if (!environment_variable(name.c_str())) {
            system_calls::set_variable(name, value);
        }
    }
}

std::filesystem::path expand_home(std::string_view path)
{
    const auto home = environment_variable("HOME").value_or(environment_variable("USERPROFILE").value_or(""));
    if (!home.empty() && (path == "~" || path.starts_with("~/") || path.starts_with("~\\"))) {
        // For "~" alone, min keeps the offset within the text and the rest is empty. A form such
        // as "~name/x" does not get here.
        return files::path_from_utf8(home)
               / files::path_from_utf8(path.substr(std::min<std::size_t>(2, path.size())));
    }
    return files::path_from_utf8(path);
}

} // namespace vesko
