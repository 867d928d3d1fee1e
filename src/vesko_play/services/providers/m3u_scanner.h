#pragma once

/// The tolerant line scanner that finds the entries of a playlist text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko::m3u {

/// What the user is told of a text that holds no entry.
inline constexpr const char* NO_ENTRY_MESSAGE = "A lista não contém nenhuma entrada reproduzível.";

/// An entry before classification. It views the playlist text.
struct M3UEntry {
    std::string_view title;
    std::string_view url;
    std::string_view group;
    std::string_view logo;
    std::string_view tvg_id;
    std::string_view tvg_name;
    /// Keys case-folded, values as written.
    std::vector<std::pair<std::string, std::string_view>> attributes;

    /// The last value under `key`; empty when there is none.
    std::string_view attribute(std::string_view key) const;
    /// The value under `key` or, when that is empty, under `other_key`.
    std::string_view attribute(std::string_view key, std::string_view other_key) const;
};

/// Hands out the entries one at a time, in time linear in the length of the text.
class Scanner {
public:
    explicit Scanner(std::string_view content);

    /// Nothing once the text has ended.
    std::optional<M3UEntry> next();

private:
    std::string_view next_line();

    std::string_view rest_;
};

/// Cuts a text, only where an entry starts, into pieces of about `size` bytes that can be scanned apart.
std::vector<std::string_view> split_between_entries(std::string_view content, std::size_t size);

} // namespace vesko::m3u
