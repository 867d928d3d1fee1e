/*
 * Reads a playlist line by line and joins an "#EXTINF:" line with the address line that follows it
 * into one entry. `Scanner::next` keeps the pending information until an address arrives, then
 * `make_entry` parts title from attributes and fills the gaps with defaults. Apart from the
 * case-folded keys nothing is copied, so the text must outlive the entries.
 * `split_between_entries` prepares a long text for several scanners that share no state.
 */
#include "vesko_play/services/providers/m3u_scanner.h"

#include "vesko_play/services/catalog/category_label.h"
#include "vesko_play/services/providers/common_fields.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <algorithm>

namespace vesko::m3u {
namespace {

constexpr auto NOT_FOUND = std::string_view::npos;
constexpr std::string_view LINE_ENDS = "\r\n";

bool is_line_end(char character)
{
    return character == '\r' || character == '\n';
}
// A guess that spares reallocations; more attributes still fit.
constexpr std::size_t USUAL_ATTRIBUTE_COUNT = 8;

std::string_view first_filled(std::string_view text, std::string_view fallback)
{
    return text.empty() ? fallback : text;
}

std::string_view without_marks(std::string_view text)
{
    // Repeats because several marks can follow one another; it ends once a pass removes nothing.
    while (text::without_bom(text).size() != text.size()) {
        text = text::without_bom(text);
    }
    return text;
}

/// What follows a lower-case `directive` that opens the line in any letter case.
std::optional<std::string_view> argument_of(std::string_view line, std::string_view directive)
{
    // `substr` stops at the end of the line, so a line shorter than the directive simply compares
    // unequal.
    if (text::ascii_lower(line.substr(0, directive.size())) != directive) {
        return std::nullopt;
    }
    return line.substr(directive.size());
}

bool opens_with_attribute(std::string_view text)
{
    static const Pattern KEY(R"(\A\s*+[\w-]++\s*+=)");
    return KEY.found_in(text);
}

/// Where the title is parted from the attributes. Titles hold commas, and some lists put one between
/// attributes.
std::size_t separator_of(std::string_view info)
{
    // In `-1 tvg-id="a",group-title="B",News, late` the first comma is followed by a key, so the
    // search goes on; the second is followed by "News", so it parts off the title "News, late".
    std::size_t separator = NOT_FOUND;
    for (std::size_t at = 0; at < info.size(); ++at) {
        if (info[at] == '"' || info[at] == '\'') {
            // Jumps to the closing quote, so commas in quoted values do not count. Without the
            // `min`, an unclosed quote would set `at` to `npos`, which the loop's increment wraps
            // to 0, and the scan would start over without end.
            at = std::min(info.find(info[at], at + 1), info.size());
        } else if (info[at] == ',') {
            // Stored before the test, so the last comma still serves when what follows looks like
            // an attribute: `-1,a=b` has the title "a=b".
            separator = at;
            if (!opens_with_attribute(info.substr(at + 1))) {
                break;
            }
        }
    }
    return separator;
}

void parse_attributes(std::string_view metadata, M3UEntry& entry)
{
    // A key is tried only from the start of a word, and nothing backtracks: a long word costs one pass.
    static const Pattern ATTRIBUTE_PATTERN(
        R"re((?<![\w-])([\w-]++)\s*+=\s*+(?|"([^"]*+)"|'([^']*+)'|([^\s,]++)))re");
    entry.attributes.reserve(USUAL_ATTRIBUTE_COUNT);
    std::size_t offset = 0;
    // A match holds at least a key and "=", so the offset grows with each round and the loop ends.
    // The three forms of value share group 2.
    while (const auto match = ATTRIBUTE_PATTERN.search(metadata, offset)) {
        entry.attributes.emplace_back(text::casefold((*match)[1]), (*match)[2]);
        offset = match->end();
    }
}

M3UEntry make_entry(std::string_view info, std::string_view group, std::string_view address)
{
    const std::size_t separator = separator_of(info);
    const std::string_view title = separator == NOT_FOUND ? "" : text::trim(info.substr(separator + 1));
    M3UEntry entry;
    // Without a separator this takes the whole line, and the title falls back to `tvg-name`, then
    // to the default name.
    parse_attributes(info.substr(0, separator), entry);
    entry.url = address;
    entry.logo = text::trim(entry.attribute("tvg-logo"));
    entry.tvg_id = text::trim(entry.attribute("tvg-id"));
    entry.tvg_name = text::trim(entry.attribute("tvg-name"));
    entry.title = first_filled(title, first_filled(entry.tvg_name, UNNAMED_CHANNEL));
    entry.group =
        first_filled(text::trim(first_filled(entry.attribute("group-title"), group)), GENERAL_CATEGORY);
    return entry;
}

} // namespace

std::string_view M3UEntry::attribute(std::string_view key) const
{
    // Searched from the back so that a repeated key gives its last value. `key` must be passed
    // case-folded, as the stored keys are.
    const auto found = std::find_if(attributes.rbegin(), attributes.rend(),
                                    [&](const auto& pair) { return pair.first == key; });
    return found == attributes.rend() ? std::string_view() : found->second;
}

std::string_view M3UEntry::attribute(std::string_view key, std::string_view other_key) const
{
    return first_filled(attribute(key), attribute(other_key));
}

Scanner::Scanner(std::string_view content) : rest_(without_marks(content)) {}

std::optional<M3UEntry> Scanner::next()
{
    std::optional<std::string_view> pending_info;
    std::string_view pending_group;
    while (!rest_.empty()) {
        const std::string_view line = next_line();
        if (!line.starts_with('#')) {
            // Empty lines and other "#" lines leave the pending entry waiting. An address with no
            // "#EXTINF:" before it is skipped, as is an "#EXTINF:" that the text ends on.
            if (pending_info && !line.empty()) {
                return make_entry(*pending_info, pending_group, line);
            }
        } else if (const auto info = argument_of(line, "#extinf:")) {
            // A second "#EXTINF:" before an address replaces the first, and a group read earlier
            // is dropped with it.
            pending_info = info;
            pending_group = {};
        } else if (const auto group = argument_of(line, "#extgrp:")) {
            pending_group = *group;
        }
    }
    return std::nullopt;
}

/// A line ends at LF, CR or CR LF; the empty line that CR LF makes changes nothing.
std::string_view Scanner::next_line()
{
    const std::string_view line = rest_.substr(0, rest_.find_first_of(LINE_ENDS));
    // The last line may have no line end, so the step past it is limited to what is left.
    rest_.remove_prefix(std::min(line.size() + 1, rest_.size()));
    // Playlists joined into one text can carry a mark in the middle, which would hide the "#" that
    // opens the line.
    return without_marks(text::trim(line));
}

std::vector<std::string_view> split_between_entries(std::string_view content, std::size_t size)
{
    constexpr std::string_view ENTRY_START = "#EXTINF:";
    std::vector<std::string_view> pieces;
    while (!content.empty()) {
        // Starting at 1 or later keeps a piece from being empty, which would loop forever, and
        // makes `content[cut - 1]` valid. With a `size` of 100 and the next entry at 130, the
        // piece has 130 bytes.
        std::size_t cut = content.find(ENTRY_START, std::max<std::size_t>(size, 1));
        // An "#EXTINF:" inside a line is no cut. One in lower case is not found either, which
        // merely makes the piece longer. Cutting here loses nothing, since this directive resets
        // what the scanner holds.
        while (cut != NOT_FOUND && !is_line_end(content[cut - 1])) {
            cut = content.find(ENTRY_START, cut + 1);
        }
        pieces.push_back(content.substr(0, cut));
        content.remove_prefix(pieces.back().size());
    }
    return pieces;
}

} // namespace vesko::m3u
