/*
 * Sorts playlist entries into series, films and channels, and reads season and episode numbers out
 * of titles. `classify` stops at the first rule that gives an answer, and an entry that no rule
 * recognises is a channel. Both public functions go through the same pattern list, so a title that
 * counts as an episode by its marker also yields its numbers.
 */
#include "vesko_play/services/providers/m3u_classifier.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <algorithm>
#include <array>
#include <span>

namespace vesko::m3u {
namespace {

using Words = std::span<const std::string_view>;

// The type lists are compared with the whole attribute after `normalize_text`, so a new word must
// be written in the form that function returns.
constexpr auto SERIES_TYPES = std::to_array<std::string_view>({"series", "serie", "episodio", "episode"});
constexpr auto MOVIE_TYPES = std::to_array<std::string_view>({"movie", "vod", "filme"});
constexpr auto CHANNEL_TYPES = std::to_array<std::string_view>({"live", "canal", "channel"});

constexpr auto SERIES_HINTS =
    std::to_array<std::string_view>({"series", "serie", "seriados", "novela", "novelas", "anime", "animes"});
constexpr auto MOVIE_HINTS =
    std::to_array<std::string_view>({"movie", "movies", "filme", "filmes", "cinema", "vod", "lancamentos"});

/// Tried in this order. Group 1 is the season, group 2 the episode. "24x7" is round-the-clock, as in
/// "NDTV 24x7": no episode.
std::span<const Pattern> episode_patterns()
{
    // The bounds keep other numbers out: "1920x1080" is no marker, because at most three digits
    // may stand before the "x" and they must start a word.
    static const std::array EPISODE_PATTERNS{
        Pattern(R"(\bS(\d{1,3})\s*+[.\-_ ]*+E(\d{1,4})\b)", Pattern::Case::Ignore),
        Pattern(R"(\b(?!24\s*+x\s*+7\b)(\d{1,3})\s*+x\s*+(\d{1,4})\b)", Pattern::Case::Ignore),
        Pattern(R"(\bT(\d{1,3})\s*+[.\-_ ]*+E(\d{1,4})\b)", Pattern::Case::Ignore),
    };
    return EPISODE_PATTERNS;
}

bool holds(Words words, std::string_view word)
{
    return std::ranges::find(words, word) != words.end();
}

bool share_a_word(Words left, Words right)
{
    return std::ranges::find_first_of(left, right) != left.end();
}

EntryKind classify_by_hints(const M3UEntry& entry)
{
    static const Pattern SERIES_PATH(R"(\bseries?\b)");
    static const Pattern MOVIE_PATH(R"(\b(?:movie|vod|filmes?)\b)");
    std::string group = normalize_text(entry.group);
    // Without this, "Filmes/Drama" would stay one word and match no hint. It has to come before
    // the split, because the words view `group`.
    std::ranges::replace(group, '/', ' ');
    const std::vector<std::string_view> words = text::split_words(group);
    const std::string path = normalize_text(url::split(entry.url).path);
    // Series hints are tested first, so a group with words from both lists gives a series.
    if (share_a_word(words, SERIES_HINTS) || SERIES_PATH.found_in(path)) {
        return EntryKind::Series;
    }
    return share_a_word(words, MOVIE_HINTS) || MOVIE_PATH.found_in(path) ? EntryKind::Movie
                                                                         : EntryKind::Channel;
}

} // namespace

EntryKind classify(const M3UEntry& entry)
{
    const std::string explicit_type = normalize_text(entry.attribute("media-type", "type"));
    if (holds(SERIES_TYPES, explicit_type)) {
        return EntryKind::Series;
    }
    if (holds(MOVIE_TYPES, explicit_type)) {
        return EntryKind::Movie;
    }
    if (holds(CHANNEL_TYPES, explicit_type)) {
        return EntryKind::Channel;
    }
    const auto marks_title = [&](const Pattern& pattern) { return pattern.found_in(entry.title); };
    return std::ranges::any_of(episode_patterns(), marks_title) ? EntryKind::Series
                                                                : classify_by_hints(entry);
}

EpisodeIdentity episode_identity(std::string_view title)
{
    // The order of the patterns decides, not the place in the title: an "S01E02" anywhere wins
    // over a "1x02" that stands before it.
    for (const Pattern& pattern : episode_patterns()) {
        const auto marker = pattern.search(title);
        if (!marker) {
            continue;
        }
        const std::string_view before = title.substr(0, marker->start());
        // The name is normally what precedes the marker: "Show - S02E05" leaves "Show - " and,
        // once trimmed, "Show". When the marker comes first, as in "S02E05 Show", it is cut out
        // and the rest is the name.
        const std::string unmarked =
            text::is_blank(before) ? pattern.replace(title, "") : std::string(before);
        const std::string_view clean_title =
            text::trim(text::trim_right(text::trim_right(unmarked), "-–—|:"));
        // A title that is nothing but a marker would leave no name, so the full title serves
        // instead.
        return {.series_title = std::string(clean_title.empty() ? title : clean_title),
                .season = parse_integer((*marker)[1]).value_or(1),
                .episode = parse_integer((*marker)[2]).value_or(1)};
    }
    return {.series_title = std::string(title)};
}

} // namespace vesko::m3u
