#include "vesko_play/services/catalog/renamed_titles.h"

#include "vesko_play/services/catalog/item_helpers.h"

namespace vesko {

void RenamedTitles::add(std::string_view identifier, std::uint32_t place)
{
    if (std::optional<std::string> key = renaming_key(identifier)) {
        const auto [entry, added] = by_key_.try_emplace(std::move(*key), place);
        if (!added) {
            entry->second.reset();
        }
    }
}

std::optional<std::uint32_t> RenamedTitles::find(std::string_view former_identifier) const
{
    const std::optional<std::string> key = renaming_key(former_identifier);
    const auto found = key ? by_key_.find(*key) : by_key_.end();
    return found != by_key_.end() ? found->second : std::nullopt;
}

} // namespace vesko
