/*
 * Ranks a record by the release markers found in its texts. `quality_rank` scans many fields,
 * synopses included, against the marker table: two lookup tables pick candidate rows from a pair
 * of adjacent bytes, and `begins_with_marker` then compares only those. `copy_quality` is a
 * separate, coarser test over four short fields and does not use the table. Both work on text
 * lowered by `marker_text`.
 */
#include "vesko_play/services/catalog/quality.h"

#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vesko {
namespace {

struct Marker {
    /// A blank stands for nothing or one of " ._-".
    std::string_view spelling;
    QualityRank rank;
};

using enum QualityRank;

// A row's position is its bit in a `MarkerSet`, so the table can hold at most 64 rows. Spellings
// must be lower case, as the scanned text is, and need two letters before any blank, because the
// lookup tables index the first two bytes literally.
constexpr auto MARKERS = std::to_array<Marker>({
    {"cam", CinemaCopy},
    {"camrip", CinemaCopy},
    {"hd cam", CinemaCopy},
    {"hd ts", CinemaCopy},
    {"tele sync", CinemaCopy},
    {"ts", CinemaCopy},
    {"tc", CinemaCopy},
    {"telecine", CinemaCopy},
    {"scr", CinemaCopy},
    {"dvd scr", CinemaCopy},
    {"r5", CinemaCopy},
    {"workprint", CinemaCopy},
    {"4k", Premium},
    {"uhd", Premium},
    {"2160p", Premium},
    {"hdr", Premium},
    {"hdr10", Premium},
    {"dolby vision", Premium},
    {"1080", High},
    {"1080p", High},
    {"1080i", High},
    {"fhd", High},
    {"full hd", High},
    {"web dl", High},
    {"web rip", High},
    {"blu ray", High},
    {"bdrip", High},
    {"remux", High},
    {"720p", Hd},
    {"hdtv", Hd},
    {"hd", Hd},
});

/// Bit `i` stands for `MARKERS[i]`.
using MarkerSet = std::uint64_t;

/// For each byte, the markers that have it at `place`. Keywords hold whole synopses, and two of these tables
/// dismiss nearly every word of them without a comparison.
constexpr std::array<MarkerSet, 256> markers_by_letter(std::size_t place)
{
    std::array<MarkerSet, 256> sets{};
    for (std::size_t row = 0; row < MARKERS.size(); ++row) {
        sets[static_cast<unsigned char>(MARKERS[row].spelling[place])] |= MarkerSet{1} << row;
    }
    return sets;
}

constexpr bool is_word_letter(char letter)
{
    // Bytes outside ASCII are no word letters, so they end a word just as punctuation does.
    return (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
}

bool begins_with_marker(std::string_view rest, std::string_view spelling)
{
    for (const char letter : spelling) {
        if (letter == ' ') {
            // The separator is optional and at most one is consumed: "web dl" matches "webdl" and
            // "web-dl", but not "web" and "dl" two blanks apart.
            rest.remove_prefix(rest.substr(0, 1).find_first_of(" ._-") == 0 ? 1 : 0);
        } else if (rest.starts_with(letter)) {
            rest.remove_prefix(1);
        } else {
            return false;
        }
    }
    // The word must end here too, so "hd" is not found in "hdr", nor "hdr" in "hdrip".
    return rest.empty() || !is_word_letter(rest.front());
}

std::string marker_text(std::initializer_list<std::string_view> fields)
{
    return text::ascii_lower(text::join(fields, " "));
}

} // namespace

QualityRank quality_rank(const CatalogItem& item)
{
    static constexpr auto BY_FIRST_LETTER = markers_by_letter(0);
    static constexpr auto BY_SECOND_LETTER = markers_by_letter(1);

    const std::string joined =
        marker_text({item.extra.text("quality"), item.badge, item.title, item.name, item.extra.text("group"),
                     item.extra.text("groupTitle"), item.provider_category, item.genre, item.keywords});
    const std::string_view words = joined;

    QualityRank best = Unmarked;
    // Stops one byte early, since both lookups need a pair and no marker is shorter than two
    // letters.
    for (std::size_t at = 0; at + 1 < words.size(); ++at) {
        MarkerSet candidates = BY_FIRST_LETTER[static_cast<unsigned char>(words[at])]
                               & BY_SECOND_LETTER[static_cast<unsigned char>(words[at + 1])];
        // A marker inside a longer word does not count, so a match may start only where the
        // preceding byte is no word letter.
        if (candidates == 0 || (at > 0 && is_word_letter(words[at - 1]))) {
            continue;
        }
        // Each round takes the lowest set bit as a row number, then clears it. The pair "hd"
        // leaves, among others, the rows "hd cam", "hdr" and "hd" to compare.
        for (; candidates != 0; candidates &= candidates - 1) {
            const Marker& marker = MARKERS[static_cast<std::size_t>(std::countr_zero(candidates))];
            if (!begins_with_marker(words.substr(at), marker.spelling)) {
                continue;
            }
            // A cinema copy overrides whatever else is claimed, so "1080p hdts" ends the scan
            // here. Other ranks only raise `best`, which relies on the order of the enumerators.
            if (marker.rank == CinemaCopy) {
                return CinemaCopy;
            }
            best = std::max(best, marker.rank);
        }
    }
    return best;
}

CopyQuality copy_quality(const CatalogItem& item)
{
    static const Pattern CAM_WORD(R"(\b(?:cam|camrip|hdcam)\b)");

    const std::string words = marker_text({item.title, item.name, item.badge, item.provider_category});
    const auto holds = [&](std::string_view part) { return text::contains(words, part); };
    // The plain search spares most texts the pattern; it loses nothing, as each alternative
    // contains "cam".
    if (holds("cam") && CAM_WORD.found_in(words)) {
        return CopyQuality::Cam;
    }
    // Tested after cam and before full HD, so "cam 4k" is `Cam` and "4k 1080p" is `UltraHd`.
    if (holds("4k") || holds("uhd") || holds("2160p")) {
        return CopyQuality::UltraHd;
    }
    return holds("1080p") || holds("fhd") ? CopyQuality::FullHd : CopyQuality::Unmarked;
}

} // namespace vesko
