#include "vesko_play/services/catalog/category_label.h"

#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

namespace vesko {

std::string_view category_value(std::string_view category)
{
    const std::string_view trimmed = text::trim(category);
    return trimmed.empty() ? GENERAL_CATEGORY : trimmed;
}

std::string clean_category_label(std::string_view value)
{
    // From the first to the last character that is no edge decoration: white space, a symbol or a mark.
    static const Pattern UNDECORATED(R"((?s)[^\s\p{So}\p{Sk}\p{Mn}](?:.*[^\s\p{So}\p{Sk}\p{Mn}])?)");

    const auto core = UNDECORATED.search(value);
    return core ? text::collapse_spaces((*core)[0]) : std::string(GENERAL_CATEGORY);
}

} // namespace vesko
