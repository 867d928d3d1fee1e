/*
 * Turns a JSON value of uncertain type into a list or a text, with an empty result where there is
 * none.
 */
#include "vesko_play/services/metadata/answer_fields.h"

#include "vesko_play/support/text.h"

namespace vesko::metadata {

std::span<const Json> elements(const Json& value)
{
    // The span points into the value, which must outlive it.
    return value.is_array() ? value.get_ref<const Json::array_t&>() : std::span<const Json>();
}

std::optional<std::string> trimmed_text(const Json& value)
{
    std::string trimmed(text::trim(text_or(value)));
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return trimmed;
}

} // namespace vesko::metadata
