/*
 * Separates a provider's title from its decoration and year, and interprets type words and episode
 * markers. extrair_titulo_ano takes off an acceptable final year and hands the rest to
 * limpar_titulo_ip_tv, which strips prefixes and tags in a fixed order. The patterns are
 * function-local statics, so they are compiled once, at first use, and shared by later calls.
 */
#include "vesko_play/services/metadata/parser.h"

#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <array>
#include <utility>

namespace vesko::metadata {
namespace {

constexpr int EARLIEST_YEAR = 1888;
constexpr int LATEST_YEAR = 2200;
constexpr int ANNOUNCED_YEARS_AHEAD = 2;

// Group 1 is the title and group 2 the year; bracketed tags may follow, as in "Matrix (1999)
// [4K]". Group 1 needs at least one character, so "(1999)" alone does not match. Of two years in
// parentheses, the last one counts.
constexpr std::string_view TRAILING_YEAR_PATTERN =
    R"(^(.+?)\s*\(\s*(\d{4})\s*\)(?:\s*\[[^\]\r\n]{1,32}\])*\s*\z)";
// A separator squeezed between two digits belongs to the title: "9-1-1", "11.22.63".
constexpr std::string_view LEADING_ORDER_PATTERN = R"(^\s*(?:\d{1,3}(?![-.|]\d)\s*[-.|]\s*)+)";
// The separator is required: "Filme: Matrix" loses its prefix, while "Movie 43" keeps its first
// word.
constexpr std::string_view LEADING_TYPE_PATTERN = R"(^\s*(?:(?:filme|movie|vod)\s*[-.:|]\s*)+)";
// The run never begins in the middle of a word: "Individual" does not end in the tag "dual".
// A run that stops short of the end is skipped whole; trying again from each of its tags would be quadratic.
constexpr std::string_view TRAILING_TECHNICAL_PATTERN =
    R"((?!(?<=[\p{L}\p{M}])\w)(?:\s*(?:)"
    R"(\[(?:L|LEG|LEGENDADO|DUB|DUBLADO|DUAL|4K|UHD|FHD|HD|SD|HDR|CINEMA|HDCAM|CAM|WEB[- ]?DL|BLU[- ]?RAY)\])"
    R"(|4K|UHD|FHD|HDR?|SD|LEGENDADO|DUBLADO|DUAL))++(*SKIP)\z)";
constexpr std::string_view EPISODE_MARKER_PATTERN = R"(\b(?:[ST]\d{1,2}\s*E\d{1,3}|temporada\s+\d+)\b)";

constexpr std::string_view EDGE_CHARACTERS = " -–—|\t";

// The words are compared with case-folded input, so they must be written in folded form. Accented
// and plain spellings need separate entries.
constexpr std::array<std::pair<std::string_view, ContentType>, 8> TYPE_WORDS{{
    {"movie", ContentType::Movie},
    {"vod", ContentType::Movie},
    {"filme", ContentType::Movie},
    {"tv", ContentType::Series},
    {"series", ContentType::Series},
    {"show", ContentType::Series},
    {"serie", ContentType::Series},
    {"série", ContentType::Series},
}};

} // namespace

ParsedTitle extrair_titulo_ano(std::string_view nome, const Clock& clock)
{
    static const Pattern trailing_year(TRAILING_YEAR_PATTERN);

    const std::string name = text::collapse_spaces(nome);
    const auto match = trailing_year.search(name);
    const auto year = match ? plausible_year(parse_integer((*match)[2])) : std::nullopt;
    // If the clock says 2024, "(2026)" is taken as the year but "(2027)" is not. A rejected year
    // stays in the title, because the whole name is then cleaned.
    if (!match || !year || *year > static_cast<int>(clock.utc_date().year()) + ANNOUNCED_YEARS_AHEAD) {
        return {limpar_titulo_ip_tv(name), std::nullopt};
    }
    const std::string title = limpar_titulo_ip_tv((*match)[1]);
    // A title made only of tags would vanish: "4K (2019)" cleans to nothing, so the full name is
    // returned along with 2019.
    return {title.empty() ? name : title, year};
}

std::string limpar_titulo_ip_tv(std::string_view nome)
{
    // The order matters, as each pattern runs once and the first two are anchored at the start.
    // "01 - Filme: Matrix" loses both prefixes, but "Filme: 01 - Matrix" keeps "01 - Matrix".
    static const std::array decorations{
        Pattern(LEADING_ORDER_PATTERN),
        Pattern(LEADING_TYPE_PATTERN, Pattern::Case::Ignore),
        Pattern(TRAILING_TECHNICAL_PATTERN, Pattern::Case::Ignore),
    };

    std::string title = text::collapse_spaces(nome);
    for (const Pattern& decoration : decorations) {
        if (const auto match = decoration.search(title)) {
            title.erase(match->start(), match->end() - match->start());
        }
    }
    // Removing a tag can expose a separator: "Matrix - 4K" becomes "Matrix -" and, here, "Matrix".
    return std::string(text::trim(title, EDGE_CHARACTERS));
}

std::optional<ContentType> normalize_content_type(std::string_view tipo)
{
    const std::string folded = text::casefold(text::trim(tipo));
    for (const auto& [word, type] : TYPE_WORDS) {
        if (word == folded) {
            return type;
        }
    }
    return std::nullopt;
}

bool parece_serie(std::string_view nome)
{
    static const Pattern episode_marker(EPISODE_MARKER_PATTERN, Pattern::Case::Ignore);
    return episode_marker.found_in(nome);
}

std::optional<int> plausible_year(std::optional<std::int64_t> year)
{
    // The range is checked on the 64-bit value, so the cast below cannot wrap a huge number into a
    // plausible year.
    if (!year || *year < EARLIEST_YEAR || *year > LATEST_YEAR) {
        return std::nullopt;
    }
    return static_cast<int>(*year);
}

} // namespace vesko::metadata
