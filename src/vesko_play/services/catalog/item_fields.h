#pragma once

/// The table that ties the members of a record to its keys, for whatever treats all fields alike.

#include "vesko_play/services/catalog/catalog_item.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vesko {

template <typename Record>
struct FieldSpec {
    std::string_view key;
    std::variant<SharedText Record::*, Integer Record::*, Number Record::*, Flag Record::*,
                 SharedList<std::string> Record::*, SharedList<std::int64_t> Record::*,
                 SharedList<EpisodeItem> Record::*>
        member;
    bool repeats = false; ///< Many records hold the same value, so readers share it.
};

/// The fields in the order in which they are written.
template <typename Record>
std::span<const FieldSpec<Record>> field_table();
template <>
std::span<const FieldSpec<CatalogItem>> field_table();
template <>
std::span<const FieldSpec<EpisodeItem>> field_table();

/// The field with this key, or null. The search starts at `hint`, which is then left just after the field, so
/// keys that come in the table's order are found at once.
template <typename Record>
const FieldSpec<Record>* find_field(std::string_view key, std::size_t& hint)
{
    const auto table = field_table<Record>();
    for (std::size_t tried = 0; tried < table.size(); ++tried, ++hint) {
        hint = hint < table.size() ? hint : 0;
        if (table[hint].key == key) {
            return &table[hint++];
        }
    }
    return nullptr;
}

/// Calls `visit(std::string_view key, value)` for each key that `record` carries. The value is a
/// `std::string_view`, `std::int64_t`, `double`, `bool`, a `std::span` of `const std::string`, `const
/// std::int64_t` or `const EpisodeItem`, or, for the extra keys, which come last, a `const Json&`.
template <typename Record, typename Visitor>
void for_each_field(const Record& record, Visitor&& visit)
{
    for (const FieldSpec<Record>& field : field_table<Record>()) {
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                if (!value.has_value()) {
                    return;
                }
                if constexpr (requires { value.view(); }) {
                    visit(field.key, value.view());
                } else {
                    visit(field.key, value.value());
                }
            },
            field.member);
    }
    if (!record.extra.empty()) {
        const Json& extra = record.extra.all();
        for (auto entry = extra.begin(); entry != extra.end(); ++entry) {
            visit(std::string_view(entry.key()), entry.value());
        }
    }
}

} // namespace vesko
