#include "vesko_play/services/rankings/vesko_trending.h"

#include "vesko_play/services/browsing/catalog_ordering.h"
#include "vesko_play/services/catalog/title_versions.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/sorting.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace vesko {
namespace {

constexpr std::size_t WEEKLY_SELECTION_SIZE = 10;
constexpr std::size_t POOL_SIZE_PER_TYPE = 80;

constexpr double RATING_WEIGHT = 0.55;
constexpr double RECENCY_WEIGHT = 0.4;
constexpr double TIE_BREAK_WEIGHT = 0.05;
constexpr double RATING_OF_UNRATED = 5.0;

constexpr int FIRST_FILM_YEAR = 1888;
constexpr int YEARS_ANNOUNCED_AHEAD = 2;

std::string monday_of(std::chrono::sys_days today)
{
    const std::chrono::year_month_day monday = today - (std::chrono::weekday(today) - std::chrono::Monday);
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(monday.year()),
                       static_cast<unsigned>(monday.month()), static_cast<unsigned>(monday.day()));
}

std::string title_without_year(std::string_view title, std::chrono::year current_year)
{
    static const Pattern DATED_TITLE(R"((.+?)\s*\(\s*(\d{4})\s*\)(?:\s*\[[^\]\r\n]{1,32}\])*\s*)");

    std::string collapsed = text::collapse_spaces(title);
    if (const auto match = DATED_TITLE.full_match(collapsed)) {
        const std::int64_t year = parse_integer((*match)[2]).value_or(0);
        if (year >= FIRST_FILM_YEAR && year <= static_cast<int>(current_year) + YEARS_ANNOUNCED_AHEAD) {
            return std::string((*match)[1]);
        }
    }
    return collapsed;
}

/// From 0 to 1.
double weekly_tie_break(std::string_view draw, std::string_view identity)
{
    const crypto::Sha256Digest digest = crypto::sha256(fmt::format("{}|{}", draw, identity));
    const std::uint32_t number =
        std::accumulate(digest.begin(), digest.begin() + 4, std::uint32_t{0},
                        [](std::uint32_t high, std::uint8_t low) { return high << 8U | low; });
    return static_cast<double>(number) / std::numeric_limits<std::uint32_t>::max();
}

/// `pool` is ordered from the most to the least recent. `draw` is what the tie-breaks of one list share.
std::vector<ItemIndex> rank_pool(const ItemList& items, const std::vector<ItemIndex>& pool,
                                 std::string_view draw)
{
    const auto ranking_key = [&](ItemIndex index) {
        const CatalogItem& item = items[index];
        const ItemFacts& facts = items.facts(index);
        const auto places_from_end = static_cast<double>(pool.end() - std::ranges::find(pool, index));
        const double recency = places_from_end / static_cast<double>(pool.size()) * 10;
        const double rating = facts.order.safe_rating() > 0 ? facts.order.safe_rating() : RATING_OF_UNRATED;
        const std::string_view identity = item.id.or_else(item.provider_id.or_else(item.title));
        const double score = rating * RATING_WEIGHT + recency * RECENCY_WEIGHT
                             + weekly_tie_break(draw, identity) * TIE_BREAK_WEIGHT;
        return std::tuple(catalog_quality_priority(facts), facts.version.priority.rank(), score,
                          facts.order.added_stamp, identity);
    };
    return sorted_by<Direction::Descending>(pool, ranking_key, WEEKLY_SELECTION_SIZE);
}

/// Other versions only fill a list that has too few works.
std::vector<ItemIndex> rank_candidates(const ItemList& items, std::string_view draw)
{
    const auto eligible = items.indexes_where(
        [&](ItemIndex index) { return items.facts(index).titled && !items.facts(index).adult; });
    const auto works =
        organize_versions(eligible, [&](ItemIndex index) { return items.facts(index).version; });

    const auto quality_then_date = [&](ItemIndex index) {
        return std::pair(catalog_quality_priority(items.facts(index)), items.facts(index).order.added_stamp);
    };
    const auto version_then_date = [&](ItemIndex index) {
        return std::pair(items.facts(index).version.priority.rank(), items.facts(index).order.added_stamp);
    };
    std::vector<ItemIndex> ranked = rank_pool(
        items, sorted_by<Direction::Descending>(works.representatives, quality_then_date, POOL_SIZE_PER_TYPE),
        draw);
    const auto fillers = sorted_by<Direction::Descending>(works.other_versions, version_then_date,
                                                          WEEKLY_SELECTION_SIZE - ranked.size());
    ranked.insert(ranked.end(), fillers.begin(), fillers.end());
    return ranked;
}

VersionFacts entry_version(const RankingEntry& entry)
{
    CatalogItem typed = *entry.catalog_item;
    typed.type = type_word(entry.position.kind);
    return version_facts(typed);
}

} // namespace

DuplicateQuality duplicate_quality(const ItemList& items, ItemIndex index)
{
    const CatalogItem& item = items[index];
    const ItemFacts& facts = items.facts(index);
    const bool playable = !item.stream_url.empty() || !item.episode_items.empty();
    return {playable, catalog_quality_priority(facts), facts.order.safe_rating(), facts.order.added_stamp};
}

Json ranking_entry_to_json(const RankingEntry& entry)
{
    return {
        {"rank", entry.rank},
        {"title", entry.display_title},
        {"displayTitle", entry.display_title},
        {"week", entry.week},
        {"contentType", type_word(entry.position.kind)},
        {"available", true},
        {"logoUrl", entry.catalog_item->logo_url.view()},
        {"rating", entry.rating},
        {"source", "Vesko"},
    };
}

std::vector<RankingEntry> build_vesko_trending_for_type(const Catalog& catalog, ItemKind kind,
                                                        std::string_view source_fingerprint,
                                                        const Clock& clock)
{
    if (kind == ItemKind::Channel) {
        throw std::invalid_argument("content_type deve ser 'Filme' ou 'Série'.");
    }
    const ItemList& items = catalog.list(kind);
    const std::chrono::year_month_day today = clock.local_date();
    const std::string week = monday_of(today);

    std::vector<RankingEntry> entries;
    for (const ItemIndex index :
         rank_candidates(items, fmt::format("{}|{}|{}", source_fingerprint, week, type_word(kind)))) {
        entries.push_back({
            .rank = static_cast<int>(entries.size()) + 1,
            .position = {kind, index},
            .catalog_item = items.share(index),
            .display_title = title_without_year(items[index].title.or_else(items[index].name), today.year()),
            .week = week,
            .rating = items.facts(index).order.safe_rating(),
        });
    }
    return entries;
}

std::vector<RankingEntry> combine_vesko_trending(std::span<const RankingEntry> movies,
                                                 std::span<const RankingEntry> series)
{
    std::vector<RankingEntry> interleaved;
    for (std::size_t place = 0; place < WEEKLY_SELECTION_SIZE; ++place) {
        for (const std::span<const RankingEntry> list : {movies, series}) {
            if (place < list.size()) {
                interleaved.push_back(list[place]);
            }
        }
    }
    std::vector<RankingEntry> combined =
        organize_versions(interleaved, entry_version, KeepVersion::First).joined();
    combined.resize(std::min(combined.size(), WEEKLY_SELECTION_SIZE));
    int rank = 0;
    for (RankingEntry& entry : combined) {
        entry.rank = ++rank;
    }
    return combined;
}

std::vector<RankingEntry> build_vesko_trending(const Catalog& catalog, std::string_view source_fingerprint,
                                               const Clock& clock)
{
    return combine_vesko_trending(
        build_vesko_trending_for_type(catalog, ItemKind::Movie, source_fingerprint, clock),
        build_vesko_trending_for_type(catalog, ItemKind::Series, source_fingerprint, clock));
}

} // namespace vesko
