/*
 * Finds which Wikidata entities are the film that a title means, and adds known localized titles
 * to ranking records. `confident_films` gathers the titles of each film entity, scores them by the
 * words they share with the wanted title, and takes off a little for each place further down the
 * search order. `apply_verified_localizations` works apart from that, from a fixed table, and puts
 * its candidate ahead of those a record already has.
 */
#include "vesko_play/services/rankings/localized_titles.h"

#include "vesko_play/services/catalog/search_text.h"
#include "vesko_play/services/metadata/answer_fields.h"
#include "vesko_play/services/metadata/wikidata_entity.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace vesko {
namespace {

constexpr std::array<std::string_view, 4> FILM_DESCRIPTION_MARKERS{"filme", "film", "movie",
                                                                   "longa-metragem"};

constexpr double PENALTY_PER_PLACE = 0.04;
// At the first place, four words shared of five (0.80) pass and three of four (0.75) do not. An
// equal title still passes at index 5 (0.80) but not at index 7 (0.72).
constexpr double CONFIDENT_SCORE = 0.76;

struct VerifiedTitle {
    // Compared with the casefolded title of a record, so a row written with capitals would never
    // match.
    std::string_view folded_title;
    int year;
    // Both must be given: a missing one would be a null pointer, from which no `std::string` may
    // be built.
    std::array<const char*, 2> aliases;
};

constexpr auto VERIFIED_LOCALIZED_TITLE_FALLBACKS = std::to_array<VerifiedTitle>({
    {"the wave", 2015, {"A Onda", "Bølgen"}},
    {"to the max", 2026, {"Feras no Limite", "La fiera"}},
});

/// Labels, aliases, stated titles, then the Portuguese article's title.
std::vector<std::string> entity_titles(const Json& entity)
{
    std::vector<std::string> titles;
    for (const std::string_view group : {"labels", "aliases"}) {
        for (const std::string_view language : {"pt", "en"}) {
            const Json& terms = field(field(entity, group), language);
            // A label is a single object and aliases are a list; the span of one lets the same
            // loop read both.
            for (const Json& term : terms.is_array() ? metadata::elements(terms) : std::span(&terms, 1)) {
                // A term without a value gives an empty text, which `distinct_texts` drops at the
                // end.
                titles.push_back(metadata::trimmed_text(field(term, "value")).value_or(""));
            }
        }
    }
    for (const std::string& stated : metadata::stated_titles(entity)) {
        titles.emplace_back(text::trim(stated));
    }
    titles.push_back(metadata::portuguese_sitelink(entity, "title").value_or(""));
    return distinct_texts(std::move(titles));
}

bool looks_like_movie(const Json& entity)
{
    return metadata::is_instance_of_film(entity)
           || metadata::is_described_as(entity, FILM_DESCRIPTION_MARKERS);
}

/// The share of the larger set of words that both hold: 1.0 for equal titles, but 0.0 for two that have no
/// Latin letter or digit, of which nothing can be told.
double token_overlap(std::string_view first, std::string_view second)
{
    const auto words_of = [](std::string_view title) {
        const std::string key = normalize_search_text(title);
        const auto words = text::split_words(key);
        // The set owns its words, because `key` ends with this lambda.
        return std::set<std::string>(words.begin(), words.end());
    };
    const auto left = words_of(first);
    const auto right = words_of(second);
    const auto shared =
        std::ranges::count_if(left, [&](const std::string& word) { return right.contains(word); });
    // Returning early also avoids dividing zero by zero when neither title has a word.
    return shared == 0
               ? 0.0
               : static_cast<double>(shared) / static_cast<double>(std::max(left.size(), right.size()));
}

} // namespace

std::vector<std::string> distinct_texts(std::vector<std::string> texts)
{
    // Starting with the empty text drops empty values along with repeats. The first of equal texts
    // stays in its place; texts that differ only in case both stay.
    std::set<std::string> seen{""};
    std::erase_if(texts, [&](const std::string& value) { return !seen.insert(value).second; });
    return texts;
}

std::vector<LocalizedCandidate> confident_films(std::string_view title,
                                                std::span<const std::string> entity_ids, const Json& entities)
{
    // Best score first; films of equal score keep the order in which they were inserted, that of
    // `entity_ids`.
    std::multimap<double, LocalizedCandidate, std::greater<>> by_score;
    for (std::size_t place = 0; place < entity_ids.size(); ++place) {
        const Json& entity = field(entities, entity_ids[place]);
        if (!looks_like_movie(entity)) {
            continue;
        }
        LocalizedCandidate film{entity_titles(entity), text_or(field(entity, "id")),
                                metadata::first_year(entity)};
        double overlap = 0.0;
        for (const std::string& alias : film.aliases) {
            overlap = std::max(overlap, token_overlap(title, alias));
        }
        // `place` also counts the entities skipped above, so a film behind one that is no film
        // still loses 0.04.
        if (const double score = overlap - PENALTY_PER_PLACE * static_cast<double>(place);
            score >= CONFIDENT_SCORE) {
            by_score.emplace(score, std::move(film));
        }
    }

    std::vector<LocalizedCandidate> films;
    for (auto& [score, film] : by_score) {
        films.push_back(std::move(film));
    }
    return films;
}

void apply_verified_localizations(WeeklyTopTen& records)
{
    for (WeeklyTopTenRecord& record : records) {
        // The title alone decides; the year of the record is not compared.
        const auto row = std::ranges::find(VERIFIED_LOCALIZED_TITLE_FALLBACKS, text::casefold(record.title),
                                           &VerifiedTitle::folded_title);
        if (row == VERIFIED_LOCALIZED_TITLE_FALLBACKS.end()) {
            continue;
        }
        LocalizedCandidate verified{.aliases = {record.title}, .year = row->year};
        verified.aliases.insert(verified.aliases.end(), row->aliases.begin(), row->aliases.end());
        auto& candidates = record.localized_candidates;
        // Keeps a second call on the same records from adding the candidate twice.
        if (std::ranges::find(candidates, verified) == candidates.end()) {
            candidates.insert(candidates.begin(), std::move(verified));
        }
    }
}

} // namespace vesko
