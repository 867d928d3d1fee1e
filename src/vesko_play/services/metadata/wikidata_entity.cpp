/*
 * Reads single facts out of a Wikidata entity without requiring any of them to be there. Titles,
 * years and classes all go through `claim_texts`, which walks the statements on one property in
 * listed order; descriptions and sitelinks are read directly. A missing step on the way gives an
 * empty result instead of an error, so callers need not check the structure first.
 */
#include "vesko_play/services/metadata/wikidata_entity.h"

#include "vesko_play/services/metadata/answer_fields.h"
#include "vesko_play/services/metadata/parser.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/text.h"

#include <algorithm>

namespace vesko::metadata {
namespace {

// Wikidata's own identifiers, Q for items and P for properties. They are matched literally against
// the entity.
constexpr std::string_view FILM_TYPE_ID = "Q11424";
constexpr std::string_view INSTANCE_OF = "P31";
constexpr std::string_view PUBLICATION_DATE = "P577";
constexpr std::string_view TITLE = "P1476";

/// The texts under `key` in the values of the entity's statements on `property`, less the empty ones.
std::vector<std::string> claim_texts(const Json& entity, std::string_view property, std::string_view key)
{
    std::vector<std::string> texts;
    for (const Json& statement : elements(field(field(entity, "claims"), property))) {
        // The value sits several levels deep in a statement. A statement whose value is unknown
        // has no "datavalue", ends up empty here and is skipped.
        const Json& value = field(field(field(field(statement, "mainsnak"), "datavalue"), "value"), key);
        if (!is_empty(value)) {
            texts.push_back(text_form(value));
        }
    }
    return texts;
}

} // namespace

std::vector<std::string> stated_titles(const Json& entity)
{
    return claim_texts(entity, TITLE, "text");
}

std::optional<int> first_year(const Json& entity)
{
    // Written like "+1999-03-31T00:00:00Z".
    for (const std::string& time : claim_texts(entity, PUBLICATION_DATE, "time")) {
        // The piece before the first hyphen is "+1999", and without its sign it parses as 1999. An
        // implausible year does not end the search; the next statement gets its turn.
        if (const auto year =
                plausible_year(parse_integer(text::trim_left(text::split(time, '-').front(), "+")))) {
            return year;
        }
    }
    return std::nullopt;
}

bool is_instance_of_film(const Json& entity)
{
    const auto classes = claim_texts(entity, INSTANCE_OF, "id");
    return std::ranges::find(classes, FILM_TYPE_ID) != classes.end();
}

bool is_described_as(const Json& entity, std::span<const std::string_view> markers)
{
    const Json& descriptions = field(entity, "descriptions");
    const auto has_marker = [&](const Json& description) {
        const std::string words = text::casefold(text_or(field(description, "value")));
        return std::ranges::any_of(markers,
                                   [&](std::string_view marker) { return text::contains(words, marker); });
    };
    // Iterating the object visits one description per language. The type check comes first, so
    // that anything but an object counts as having no descriptions.
    return descriptions.is_object() && std::any_of(descriptions.begin(), descriptions.end(), has_marker);
}

std::optional<std::string> portuguese_sitelink(const Json& entity, std::string_view key)
{
    return trimmed_text(field(field(field(entity, "sitelinks"), "ptwiki"), key));
}

} // namespace vesko::metadata
