#pragma once

/// Recognises the quality and language versions of one work, and chooses the version that represents it.

#include "vesko_play/services/catalog/catalog_item.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vesko {

struct TitleIdentity {
    std::string kind;  ///< The item's `type`, case-folded.
    std::string title; ///< Plain lower-case words, without the trailing tags and year; may be empty.
    std::optional<int> year;

    friend bool operator==(const TitleIdentity&, const TitleIdentity&) = default;
};

/// A `TitleIdentity` as numbers. Good within one run of the program; never stored.
struct WorkKey {
    std::uint64_t name = 0; ///< A digest of kind and title; 0 for an empty title, which is a work of its own.
    std::int32_t year = 0;  ///< 0 for none.

    friend bool operator==(const WorkKey&, const WorkKey&) = default;
};

/// Compared member by member; the greater is the better version.
struct VersionPriority {
    bool has_cover = false;
    bool not_cinema_copy = false;
    bool not_subtitled = false;
    bool uhd = false;

    /// The same order as one number from 0 to 15.
    [[nodiscard]] constexpr int rank() const
    {
        return (has_cover ? 8 : 0) + (not_cinema_copy ? 4 : 0) + (not_subtitled ? 2 : 0) + (uhd ? 1 : 0);
    }

    friend auto operator<=>(const VersionPriority&, const VersionPriority&) = default;
};

/// All that `organize_versions` needs to know of an item. A listed item has it in `ItemFacts::version`.
struct VersionFacts {
    WorkKey work;
    VersionPriority priority;

    friend bool operator==(const VersionFacts&, const VersionFacts&) = default;
};

[[nodiscard]] TitleIdentity title_identity(const CatalogItem& item);
[[nodiscard]] WorkKey work_key(const TitleIdentity& identity);
[[nodiscard]] VersionPriority version_priority(const CatalogItem& item);
[[nodiscard]] VersionFacts version_facts(const CatalogItem& item);

/// Which version represents a work: the one of greatest priority (the earliest of equals), or simply the
/// earliest.
enum class KeepVersion : std::uint8_t { Best, First };

/// Together, every value exactly once.
template <typename Value>
struct OrganizedVersions {
    std::vector<Value> representatives; ///< One for each work, in the order in which the works first occur.
    std::vector<Value> other_versions;  ///< In the order given.

    /// The representatives followed by the other versions.
    [[nodiscard]] std::vector<Value> joined() &&
    {
        representatives.insert(representatives.end(), other_versions.begin(), other_versions.end());
        return std::move(representatives);
    }
};

/// Splits the indexes of `versions`. An undated version joins a dated work only when its title has just one
/// year.
[[nodiscard]] OrganizedVersions<std::uint32_t>
organize_version_indexes(std::span<const VersionFacts> versions, KeepVersion keep = KeepVersion::Best);

/// Splits any values, given how to reach the `VersionFacts` of one:
/// `organize_versions(indexes, [&](auto index) { return list.facts(index).version; })`.
template <std::ranges::random_access_range Values, typename VersionOf>
[[nodiscard]] auto organize_versions(const Values& values, VersionOf version_of,
                                     KeepVersion keep = KeepVersion::Best)
{
    std::vector<VersionFacts> versions;
    versions.reserve(std::size(values));
    for (const auto& value : values) {
        versions.push_back(std::invoke(version_of, value));
    }
    const auto values_at = [&](const std::vector<std::uint32_t>& indexes) {
        std::vector<std::ranges::range_value_t<Values>> chosen;
        chosen.reserve(indexes.size());
        for (const std::uint32_t index : indexes) {
            chosen.push_back(std::begin(values)[index]);
        }
        return chosen;
    };
    const OrganizedVersions<std::uint32_t> indexes = organize_version_indexes(versions, keep);
    return OrganizedVersions<std::ranges::range_value_t<Values>>{values_at(indexes.representatives),
                                                                 values_at(indexes.other_versions)};
}

} // namespace vesko
