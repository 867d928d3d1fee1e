#include "vesko_play/services/catalog/title_versions.h"

#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace vesko {
namespace {

constexpr text::Fold WORK_TITLE_FOLD{.form = text::Fold::Form::Compatibility,
                                     .marks = text::Fold::Marks::Combining,
                                     .separators = text::Fold::Separators::AsciiWords};
constexpr std::string_view TITLE_SEPARATORS = " -–—|";

/// The match of a pattern that ends the text. No tag or year is long, so the search skips all but the tail.
std::optional<Match> search_tail(const Pattern& pattern, std::string_view title)
{
    constexpr std::size_t TAIL_BYTES = 16;
    std::size_t offset = title.size() - std::min(title.size(), TAIL_BYTES);
    while (offset > 0 && !text::is_ascii(title.substr(offset, 1))) {
        --offset;
    }
    return pattern.search(title, offset);
}

std::string_view cut_before(std::string_view title, std::size_t end)
{
    return text::trim(title.substr(0, end), TITLE_SEPARATORS);
}

/// Peels the tags and the year, in any order, off the end of a title.
TitleIdentity title_parts(std::string_view raw_title)
{
    static const Pattern TECHNICAL(
        R"((?:\[(?:L|LEG|LEGENDADO|DUB|DUBLADO|DUAL|4K|UHD|FHD|HD|SD|HDR(?:10)?\+?|DV|2160P|1080P|720P)"
        R"(|WEB[- .]?DL|WEB[- .]?RIP|BLU[- .]?RAY)\])"
        R"(|\((?:L|LEG|LEGENDADO|DUB|DUBLADO|DUAL)\))"
        R"(|\b(?:4K|UHD|FHD|HD|SD|HDR(?:10)?\+?|DV|2160P|1080P|720P|LEGENDADO|DUBLADO|DUAL)"
        R"(|WEB[- .]?DL|WEB[- .]?RIP|BLU[- .]?RAY)\b)\z)",
        Pattern::Case::Ignore);
    static const Pattern YEAR(R"(\((18\d{2}|19\d{2}|20\d{2})\)\z)");

    const std::string spaced = text::collapse_spaces(raw_title);
    std::string_view title = spaced;
    std::optional<int> year;
    for (std::size_t size_before = 0; !title.empty() && title.size() != size_before;) {
        size_before = title.size();
        const auto tag = search_tail(TECHNICAL, title);
        title = cut_before(title, tag ? tag->start() : title.size());
        if (const auto dated = title.ends_with(')') ? search_tail(YEAR, title) : std::nullopt) {
            const auto found = static_cast<int>(parse_integer((*dated)[1]).value_or(0));
            if (year.value_or(found) != found) {
                break;
            }
            year = found;
            title = cut_before(title, dated->start());
        }
    }
    std::string folded = text::fold(title, WORK_TITLE_FOLD);
    // Of a name written in another script the fold keeps only the digits, and "Бета 2" would be a version of
    // "Гамма 2": no work is made of it, as of one that keeps nothing.
    if (std::ranges::none_of(folded, [](char letter) { return letter >= 'a' && letter <= 'z'; })
        && std::ranges::any_of(text::letter_runs(title),
                               [](std::string_view run) { return !text::is_ascii(run); })) {
        folded.clear();
    }
    return {.title = std::move(folded), .year = year};
}

bool has_cover(const CatalogItem& item)
{
    constexpr std::array<std::string_view, 4> PLACEHOLDERS{"", "null", "none", "n/a"};
    constexpr std::size_t LONGEST_PLACEHOLDER = 4;
    const std::string_view address = text::trim(item.logo_url);
    return address.size() > LONGEST_PLACEHOLDER
           || std::ranges::find(PLACEHOLDERS, text::ascii_lower(address)) == PLACEHOLDERS.end();
}

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

/// Finds the first index that was entered with a key. Open addressing: it runs over whole catalogues within a
/// frame.
class FirstIndexTable {
public:
    explicit FirstIndexTable(std::span<const VersionFacts> versions)
        : versions_(versions), slots_(std::bit_ceil(2 * versions.size() + 1), NONE)
    {}

    /// The first index entered whose name is that of `index`; `index` itself when it is the first.
    std::uint32_t first_of_name(std::uint32_t index)
    {
        const std::uint64_t name = versions_[index].work.name;
        for (std::size_t slot = name;; ++slot) {
            std::uint32_t& first = slots_[slot & (slots_.size() - 1)];
            if (first == NONE) {
                first = index;
            }
            if (versions_[first].work.name == name) {
                return first;
            }
        }
    }

private:
    std::span<const VersionFacts> versions_;
    std::vector<std::uint32_t> slots_;
};

/// For each index, the first index of the same work.
std::vector<std::uint32_t> first_versions(std::span<const VersionFacts> versions)
{
    constexpr std::int32_t SEVERAL_YEARS = -1;
    std::vector<std::uint32_t> first(versions.size());
    std::vector<std::int32_t> known_year(versions.size()); // under the first index of each name

    FirstIndexTable names(versions);
    for (std::uint32_t index = 0; index < versions.size(); ++index) {
        const WorkKey work = versions[index].work;
        first[index] = work.name == 0 ? index : names.first_of_name(index);
        if (std::int32_t& year = known_year[first[index]]; work.year != 0) {
            year = year == 0 || year == work.year ? work.year : SEVERAL_YEARS;
        }
    }

    // A name with several years is one work for each year and one for the undated, chained in order of
    // arrival.
    std::vector<std::uint32_t> next_remake(versions.size(), NONE);
    for (std::uint32_t index = 0; index < versions.size(); ++index) {
        std::uint32_t& work = first[index];
        if (known_year[work] != SEVERAL_YEARS) {
            continue;
        }
        while (versions[work].work.year != versions[index].work.year) {
            next_remake[work] = std::min(next_remake[work], index);
            work = next_remake[work];
        }
    }
    return first;
}

} // namespace

TitleIdentity title_identity(const CatalogItem& item)
{
    TitleIdentity identity = title_parts(item.title.or_else(item.name));
    identity.kind = text::casefold(item.type);
    return identity;
}

WorkKey work_key(const TitleIdentity& identity)
{
    WorkKey key{.year = identity.year.value_or(0)};
    if (!identity.title.empty()) {
        key.name = std::max<std::uint64_t>(1, std::hash<std::string>()(identity.title + ':' + identity.kind));
    }
    return key;
}

VersionPriority version_priority(const CatalogItem& item)
{
    static const Pattern SUBTITLED(
        R"(\[\s*(?:L|LEG|LEGENDAD[OA])\s*\]|\(\s*(?:L|LEG|LEGENDAD[OA])\s*\)|\blegendad[oa]s?\b)",
        Pattern::Case::Ignore);
    static const Pattern UHD(R"((?<![a-z0-9])(?:4k|uhd|2160p)(?![a-z0-9]))", Pattern::Case::Ignore);
    // A letter of any script, its marks and digits belong to the word: "Camões" is no "cam".
    static const Pattern BAD(
        R"((?<![\p{L}\p{M}\p{N}])(?:cam|camrip|hdcam|hdts|telesync|ts|scr)(?![\p{L}\p{M}\p{N}]))",
        Pattern::Case::Ignore);

    const std::string markers = fmt::format(
        "{} {} {} {} {} {} {}", item.title.view(), item.name.view(), item.extra.text("quality"),
        item.badge.view(), item.provider_category.view(), item.extra.text("group"), item.genre.view());
    return {.has_cover = has_cover(item),
            .not_cinema_copy = !BAD.found_in(markers),
            .not_subtitled = !SUBTITLED.found_in(markers),
            .uhd = UHD.found_in(markers)};
}

VersionFacts version_facts(const CatalogItem& item)
{
    return {work_key(title_identity(item)), version_priority(item)};
}

OrganizedVersions<std::uint32_t> organize_version_indexes(std::span<const VersionFacts> versions,
                                                          KeepVersion keep)
{
    const std::vector<std::uint32_t> first = first_versions(versions);

    std::vector<std::uint32_t> chosen = first; // under the first index of each work
    for (std::uint32_t index = 0; keep == KeepVersion::Best && index < versions.size(); ++index) {
        std::uint32_t& best = chosen[first[index]];
        if (versions[index].priority.rank() > versions[best].priority.rank()) {
            best = index;
        }
    }

    OrganizedVersions<std::uint32_t> organized;
    organized.representatives.reserve(versions.size());
    for (std::uint32_t index = 0; index < versions.size(); ++index) {
        if (first[index] == index) {
            organized.representatives.push_back(chosen[index]);
        }
        if (chosen[first[index]] != index) {
            organized.other_versions.push_back(index);
        }
    }
    return organized;
}

} // namespace vesko
