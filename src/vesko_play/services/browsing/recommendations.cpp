#include "vesko_play/services/browsing/recommendations.h"

#include "vesko_play/services/browsing/title_key.h"
#include "vesko_play/services/catalog/genre_keys.h"
#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/services/catalog/title_versions.h"
#include "vesko_play/support/sorting.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace vesko {
namespace {

constexpr std::size_t ROW_SIZE = 18;

/// Tells at a glance, for nearly every card, that a digest is none of the seeds'.
class DigestSieve {
public:
    void add(std::uint64_t digest) { bits_.set(digest % SIZE); }
    [[nodiscard]] bool may_hold(std::uint64_t digest) const { return bits_[digest % SIZE]; }

private:
    static constexpr std::size_t SIZE = std::size_t{1} << 16;
    std::bitset<SIZE> bits_;
};

/// The works that the profile already knows, in whatever version.
class KnownWorks {
public:
    explicit KnownWorks(std::span<const CatalogItem> seeds)
    {
        for (const CatalogItem& seed : seeds) {
            if (const WorkKey work = work_key(title_identity(seed)); work.name != 0) {
                sieve_.add(work.name);
                years_.emplace(work.name, work.year);
            }
        }
    }

    /// A missing year on either side counts as the same year.
    [[nodiscard]] bool holds(const WorkKey& work) const
    {
        if (!sieve_.may_hold(work.name)) {
            return false;
        }
        const auto [first, last] = years_.equal_range(work.name);
        return std::any_of(first, last, [&](const auto& known) {
            return known.second == work.year || known.second == 0 || work.year == 0;
        });
    }

private:
    DigestSieve sieve_;
    std::unordered_multimap<std::uint64_t, std::int32_t> years_;
};

/// The seeds of one kind, found by the identity of a card.
class SeedLookup {
public:
    struct Seed {
        const CatalogItem* item;
        const ItemFacts* card = nullptr;
    };

    SeedLookup(std::span<const CatalogItem> seeds, ItemKind kind)
    {
        for (const CatalogItem& seed : seeds) {
            if (seed.type == type_word(kind)) {
                sieve_.add(identity_digest(seed));
                seeds_.try_emplace(identity_of(seed), Seed{&seed});
            }
        }
    }

    [[nodiscard]] Seed* find(const ItemList& items, ItemIndex index)
    {
        if (!sieve_.may_hold(items.facts(index).identity_digest)) {
            return nullptr;
        }
        const auto found = seeds_.find(identity_of(items[index]));
        return found == seeds_.end() ? nullptr : &found->second;
    }

    /// A seed whose card was not met stands for itself.
    void add_genres_to(GenreKeys& interests) const
    {
        for (const auto& [identity, seed] : seeds_) {
            interests.add(seed.card != nullptr ? seed.card->genre_keys : GenreKeys(*seed.item));
        }
    }

private:
    DigestSieve sieve_;
    std::unordered_map<std::string_view, Seed> seeds_;
};

struct Candidates {
    std::vector<Position> fresh;
    std::vector<Position> known;
    GenreKeys interests;
};

Candidates gather_candidates(const Catalog& catalog, std::span<const CatalogItem> seeds)
{
    const KnownWorks known_works(seeds);
    Candidates candidates;
    candidates.fresh.reserve(catalog.movies.size() + catalog.series.size());
    for (const ItemKind kind : {ItemKind::Movie, ItemKind::Series}) {
        const ItemList& items = catalog.list(kind);
        SeedLookup lookup(seeds, kind);
        for (ItemIndex index = 0, count = items.size(); index < count; ++index) {
            const ItemFacts& facts = items.facts(index);
            if (SeedLookup::Seed* seed = lookup.find(items, index)) {
                seed->card = &facts;
            } else if (!facts.adult && facts.identity_digest != 0) {
                (known_works.holds(facts.version.work) ? candidates.known : candidates.fresh)
                    .push_back({kind, index});
            }
        }
        lookup.add_genres_to(candidates.interests);
    }
    return candidates;
}

/// Ascending, so whatever is better when greater is negated.
auto rank_key(const ItemFacts& facts, const GenreKeys& interests)
{
    const std::int64_t recency =
        facts.order.added_stamp + static_cast<std::int64_t>(facts.order.safe_rating() * 10);
    return std::tuple(-interests.count_shared(facts.genre_keys), -facts.version.priority.rank(), -recency,
                      TitleKey::of_title_or_name(facts));
}

/// The best representatives, found among the works of the leading candidates alone, which spares organising
/// the versions of every candidate. A representative outside those works ranks below the last leader, so the
/// row is the same once enough representatives rank above it. Empty where too few do.
template <typename KeyOf>
std::optional<std::vector<Position>>
leading_representatives(const Catalog& catalog, const Candidates& candidates, const KeyOf& key_of)
{
    constexpr std::size_t LEADERS = 16 * ROW_SIZE;
    const std::vector<Position>& fresh = candidates.fresh;
    if (fresh.size() <= LEADERS) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> places(fresh.size());
    for (std::uint32_t place = 0; place < places.size(); ++place) {
        places[place] = place;
    }
    std::vector<std::uint32_t> members = sorted_by(
        places, [&](std::uint32_t place) { return key_of(fresh[place]); }, LEADERS);
    const auto last_leader = key_of(fresh[members.back()]);

    // The members of the leaders' works, in the order of the candidates. A title without a name is a work of
    // its own, which only a leader needs.
    DigestSieve sieve;
    std::unordered_set<std::uint64_t> names;
    std::erase_if(members, [&](std::uint32_t place) {
        const std::uint64_t name = catalog.facts(fresh[place]).version.work.name;
        sieve.add(name);
        names.insert(name);
        return name != 0;
    });
    for (std::uint32_t place = 0; place < fresh.size(); ++place) {
        const std::uint64_t name = catalog.facts(fresh[place]).version.work.name;
        if (name != 0 && sieve.may_hold(name) && names.contains(name)) {
            members.push_back(place);
        }
    }
    std::ranges::sort(members);

    std::vector<Position> versions;
    versions.reserve(members.size());
    for (const std::uint32_t place : members) {
        versions.push_back(fresh[place]);
    }
    const std::vector<Position> representatives = organize_versions(versions, [&](Position position) {
                                                      return catalog.facts(position).version;
                                                  }).representatives;
    std::vector<Position> row = sorted_by(representatives, key_of, ROW_SIZE);
    if (row.size() < ROW_SIZE || !(key_of(row.back()) < last_leader)) {
        return std::nullopt;
    }
    return row;
}

} // namespace

std::vector<Position> personal_recommendations(const Catalog& catalog, std::span<const CatalogItem> seeds)
{
    const Candidates candidates = gather_candidates(catalog, seeds);
    const auto key_of = [&](Position position) {
        return rank_key(catalog.facts(position), candidates.interests);
    };
    if (std::optional<std::vector<Position>> row = leading_representatives(catalog, candidates, key_of)) {
        return std::move(*row);
    }

    const auto fresh = organize_versions(candidates.fresh,
                                         [&](Position position) { return catalog.facts(position).version; });
    std::vector<Position> row;
    for (const auto* group : {&fresh.representatives, &fresh.other_versions, &candidates.known}) {
        const std::vector<Position> best = sorted_by(*group, key_of, ROW_SIZE - row.size());
        row.insert(row.end(), best.begin(), best.end());
    }
    return row;
}

} // namespace vesko
