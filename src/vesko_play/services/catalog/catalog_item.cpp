/*
 * Compares and merges records by walking their field tables, with the keys in `extra` handled
 * apart. A member that is missing from its table is neither compared nor merged.
 */
#include "vesko_play/services/catalog/catalog_item.h"

#include "vesko_play/services/catalog/item_fields.h"

#include <algorithm>
#include <variant>

namespace vesko {
namespace {

template <typename Field>
bool same_field(const Field& left, const Field& right)
{
    if (left.has_value() != right.has_value()) {
        return false;
    }
    if constexpr (requires { left.view(); }) {
        // Copies share their contents, so equal addresses spare the comparison. Lists of episodes
        // compare through the `operator==` below.
        return left.view().data() == right.view().data() || std::ranges::equal(left.view(), right.view());
    } else {
        return left.value() == right.value();
    }
}

template <typename Field>
bool is_empty_field(const Field& value)
{
    if constexpr (requires { value.empty(); }) {
        return value.empty();
    } else {
        // An absent number or flag reads as its default too, so it counts as empty.
        return value.value() == Field().value();
    }
}

template <typename Record>
bool same_record(const Record& left, const Record& right)
{
    const auto same = [&](const FieldSpec<Record>& spec) {
        return std::visit([&](auto member) { return same_field(left.*member, right.*member); }, spec.member);
    };
    return std::ranges::all_of(field_table<Record>(), same)
           && same_value(left.extra.all(), right.extra.all());
}

} // namespace

bool operator==(const EpisodeItem& left, const EpisodeItem& right)
{
    return same_record(left, right);
}

bool operator==(const CatalogItem& left, const CatalogItem& right)
{
    return same_record(left, right);
}

CatalogItem merge_non_empty(CatalogItem current, const CatalogItem& incoming)
{
    // An incoming 0, false or empty text never overwrites: `watched` can be set by a merge but not
    // cleared.
    const auto take = [&](auto member) {
        if (!is_empty_field(incoming.*member)) {
            current.*member = incoming.*member;
        }
    };
    for (const auto& spec : field_table<CatalogItem>()) {
        std::visit(take, spec.member);
    }
    for (const auto& entry : incoming.extra.all().items()) {
        // An object is taken even if it has no members.
        if (entry.value().is_object() || !is_empty(entry.value())) {
            current.extra.set(entry.key(), entry.value());
        }
    }
    return current;
}

} // namespace vesko
