#include "vesko_play/services/library/renamed_entries.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/library/moves_together.h"
#include "vesko_play/services/library/placing_helpers.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/support/sqlite.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace vesko {

using placing::alike_marks;
using placing::cover_of;
using placing::episode_evidence;
using placing::episode_part;
using placing::KeyParts;
using placing::looks_as_recorded;
using placing::own_identifier;
using placing::parts_of;

namespace {

std::string episode_key(const CatalogItem& series, std::string_view part)
{
    return fmt::format("{}{}:{}", EPISODE_KEY_PREFIX, identity_of(series).view(), part);
}

std::optional<ItemKind> kind_of_type(std::string_view type)
{
    const auto kind = std::ranges::find(ITEM_KINDS, type, type_word);
    return kind != ITEM_KINDS.end() ? std::optional(*kind) : std::nullopt;
}

/// One stored entry and where its evidence places it.
struct Placement {
    std::string key;                    ///< as stored
    std::optional<std::string> present; ///< nothing for nowhere
    bool named = false;                 ///< its key names a title of the list
    const TitleEvidence* stored = nullptr;
    TitleEvidence shown; ///< the evidence of where it shows
    /// A title of the list bears the whole name, year, cover, time added and category recorded.
    bool look_alike_listed = false;
    /// The titles recorded as alike in all stand where they stood, and none other beside them.
    bool alike_kept = true;
    /// Of an episode that its evidence places nowhere, the series that it found.
    std::optional<Position> series;
    /// Without stored evidence, that of the title its key names, which it takes: kept, as shown nowhere,
    /// where it shows nowhere, so that the next list does not take it for an entry that showed there.
    std::optional<TitleEvidence> taken;
    /// Placed on the title of its own key, it yields the key to the entry of the title that showed there.
    bool yielded = false;
};

/// Whether the entry leaves its key: one whose evidence cannot be read never moves.
bool moves_away(const Placement& placement)
{
    return placement.present && *placement.present != placement.key
           && (placement.stored == nullptr || !placement.stored->unknown);
}

/// The evidence of an entry that shows nowhere, as it is kept: marked so, with the look-alike listed now, and
/// without the places of those alike to it once they moved.
TitleEvidence as_shown_nowhere(const Placement& placement, TitleEvidence unshown)
{
    unshown.shown = false;
    unshown.namesake_listed = unshown.namesake_listed || placement.look_alike_listed;
    if (!placement.alike_kept) {
        unshown.alike_at.clear();
    }
    return unshown;
}

/// An entry that shows nowhere, under the key that one other entry alone is placed on, goes first under a
/// spare key of its own (its key and `-aside`, which names no title), with its evidence: it keeps its
/// record, and comes back by its evidence as any entry does, and the key goes to the entry that its
/// evidence places there. One whose evidence cannot be read, or that an earlier version stored without it,
/// stays: it may be the key's own.
void set_aside_for_claims(std::vector<Placement>& placements)
{
    std::map<std::string, Placement*, std::less<>> held;
    std::map<std::string, int, std::less<>> claims;
    for (Placement& placement : placements) {
        held.emplace(placement.key, &placement);
        if (moves_away(placement)) {
            ++claims[*placement.present];
        }
    }
    for (const auto& [key, count] : claims) {
        const auto holder = held.find(key);
        if (count != 1 || holder == held.end()) {
            continue;
        }
        Placement& staying = *holder->second;
        if (staying.present || staying.stored == nullptr || staying.stored->unknown) {
            continue;
        }
        std::string aside = staying.key + "-aside";
        while (held.contains(aside) || claims.contains(aside)) {
            aside += "-aside";
        }
        staying.present = aside;
        staying.shown = as_shown_nowhere(staying, *staying.stored);
    }
}

/// Of several entries of a store placed under one key, the one that showed in the list before is the
/// title's as the user last saw it; those that showed nowhere then stay where they are, shown nowhere still,
/// and the one moves (one of them stored under that key goes aside for it). Where none or several showed, or
/// one has no evidence to tell, all stay.
void yield_to_the_one_shown(std::vector<Placement>& placements)
{
    std::map<std::string, std::vector<Placement*>, std::less<>> claims;
    for (Placement& placement : placements) {
        if (placement.present) {
            claims[*placement.present].push_back(&placement);
        }
    }
    for (auto& [key, claimants] : claims) {
        if (claimants.size() < 2
            || std::ranges::any_of(claimants,
                                   [](const Placement* claimant) { return claimant->stored == nullptr; })
            || std::ranges::count_if(claimants, [](const Placement* claimant) {
                   return claimant->stored->shown;
               }) != 1) {
            continue;
        }
        for (Placement* claimant : claimants) {
            if (!claimant->stored->shown) {
                claimant->yielded = claimant->key == key;
                claimant->present.reset();
            }
        }
    }
}

/// Moves an entry onto another key only where no entry is stored under that key, or the one stored there
/// moves away too, and no other entry of the store is placed there: a move never merges two records, and
/// entries that trade keys, or a chain of them, all move.
void settle_claims(std::vector<Placement>& placements)
{
    yield_to_the_one_shown(placements);
    set_aside_for_claims(placements);
    std::map<std::string, const Placement*, std::less<>> held;
    std::map<std::string, std::string, std::less<>> moves;
    for (const Placement& placement : placements) {
        held.emplace(placement.key, &placement);
        if (moves_away(placement)) {
            moves.emplace(placement.key, *placement.present);
        }
    }
    const auto made = moves_made_together(moves, [&](const std::string& key) { return held.contains(key); });
    for (Placement& placement : placements) {
        if (moves_away(placement) && !made.contains(placement.key)) {
            placement.present.reset();
        }
    }
}

/// What the placements change, in the form of `RenamedEntries`.
template <typename Moved, typename Withheld>
void gather(std::vector<Placement>& placements, LibraryStore store, RenamedEntries& renamed, Moved moved,
            Withheld withheld)
{
    settle_claims(placements);
    const auto evidence_key = [&](std::string_view key) { return EvidenceKey{store, std::string(key)}; };
    for (Placement& placement : placements) {
        // Its evidence is there, but unread: it stays under its key, and nothing is written over it.
        if (placement.stored != nullptr && placement.stored->unknown) {
            if (placement.present != placement.key && placement.named) {
                withheld(placement.key);
            }
            continue;
        }
        if (!placement.present) {
            if (placement.named) {
                withheld(placement.key);
            }
            // A title that looks as the entry was recorded, listed while it shows nowhere, may be given its
            // identifier later: the entry cannot tell that one from its own.
            std::optional<TitleEvidence> unshown;
            if (placement.stored != nullptr) {
                unshown = as_shown_nowhere(placement, *placement.stored);
                if (unshown == *placement.stored) {
                    unshown.reset();
                }
            } else if (placement.taken) {
                unshown = as_shown_nowhere(placement, std::move(*placement.taken));
            }
            if (unshown) {
                renamed.evidence.record(evidence_key(placement.key), std::move(*unshown));
            }
            continue;
        }
        if (*placement.present != placement.key) {
            moved(placement.key, *placement.present);
            if (placement.yielded) {
                renamed.yielded.insert(evidence_key(placement.key));
            }
            if (placement.stored != nullptr) {
                renamed.evidence.erased.push_back(evidence_key(placement.key));
            }
        } else if (placement.stored != nullptr && *placement.stored == placement.shown) {
            continue;
        }
        renamed.evidence.record(evidence_key(*placement.present), std::move(placement.shown));
    }
}

/// The placements of progress records, gathered as moves and withheld keys of progress.
void gather_progress(std::vector<Placement>& placements, RenamedEntries& renamed)
{
    gather(
        placements, LibraryStore::Progress, renamed,
        [&](const std::string& former, const std::string& present) {
            renamed.progress.emplace(former, present);
        },
        [&](const std::string& key) { renamed.withheld_progress.push_back(key); });
}

/// Whether an entry whose recorded evidence cannot be read may show on the title that its key names, whose
/// evidence `named` is: only where the key's identifier is the title's own. A place may have been given to
/// another title since.
bool trusted_unread(const TitleEvidence* stored, const TitleEvidence& named)
{
    return stored == nullptr || !stored->unknown || !named.place;
}

/// The evidence recorded for a progress entry; `unknown` where the record was saved after it, for a title
/// whose evidence could not be written with it.
const TitleEvidence* progress_evidence(const EntryEvidence& evidence, const std::string& key,
                                       const ProgressRecord& record)
{
    static const TitleEvidence SAVED_SINCE{.unknown = true};
    const auto found = evidence.find(EvidenceKey::progress(key));
    if (found == evidence.end()) {
        return nullptr;
    }
    return saved_since(found->second, record) ? &SAVED_SINCE : &found->second;
}

/// Whether the titles recorded as alike in all to the entry's stand where they stood, and none other beside.
bool alike_kept(const TitleIndex& index, const TitleEvidence* stored)
{
    return stored == nullptr || stored->unknown || stored->alike_at.empty()
           || alike_marks(index, *stored) == stored->alike_at;
}

/// Places one progress entry of a film or a series' episode.
Placement place_progress(const EntryPlacer& placer, const IdentityMaps& identities, const TitleIndex& index,
                         std::string_view key, const KeyParts& parts, const TitleEvidence* stored)
{
    const Catalog& catalog = index.catalog();
    Placement placement{.key = std::string(key), .stored = stored};
    const std::optional<Position> named = identities.find(parts.kind, parts.identifier);
    placement.named = named.has_value();
    // Stored by an earlier version, or brought by a sync: the title that its key names is its evidence.
    TitleEvidence evidence;
    if (stored != nullptr && !stored->unknown) {
        evidence = *stored;
    } else if (named) {
        evidence = evidence_of(index, *named);
        if (parts.episode) {
            const CatalogItem& series = catalog.item(*named);
            for (std::size_t episode = 0; episode < series.episode_items.size(); ++episode) {
                if (episode_part(series, series.episode_items[episode]) == *parts.episode) {
                    evidence.episode = episode_evidence(series.episode_items[episode]);
                }
            }
        }
    } else {
        return placement;
    }
    if (stored == nullptr) {
        placement.taken = evidence;
    }
    if (!trusted_unread(stored, evidence)) {
        return placement;
    }
    const std::optional<Position> title = placer.title(parts.kind, parts.identifier, evidence);
    if (!title) {
        return placement;
    }
    const CatalogItem& record = catalog.item(*title);
    if (!parts.episode) {
        placement.present = movie_progress_key(record);
        placement.shown = evidence_of(index, *title);
        return placement;
    }
    // An Xtream series lists its episodes only once its details come: its episode stays as it is until then,
    // shown or not as it was where it was last placed.
    if (record.episode_items.empty() || !evidence.episode) {
        placement.present = episode_key(record, *parts.episode);
        placement.shown = evidence_of(index, *title);
        placement.shown.episode = evidence.episode;
        placement.shown.shown = evidence.shown;
        return placement;
    }
    const std::optional<std::int32_t> episode =
        place_episode(catalog, *title, *parts.episode, *evidence.episode, evidence.shown);
    if (!episode) {
        placement.series = title;
    } else {
        const Position at{title->kind, title->index, *episode};
        placement.present = episode_key(record, episode_part(record, *catalog.episode(at)));
        placement.shown = evidence_of(index, at);
    }
    return placement;
}

} // namespace

RenamedEntries find_renamed_entries(const IdentityMaps& identities, const TitleIndex& index,
                                    const ProgressRecords& progress, const Favorites& favorites,
                                    const EntryEvidence& evidence)
{
    const Catalog& catalog = index.catalog();
    const EntryPlacer placer(identities, index);
    RenamedEntries renamed;
    const auto stored_for = [&](const EvidenceKey& key) {
        const auto found = evidence.find(key);
        return found != evidence.end() ? &found->second : nullptr;
    };

    std::vector<Placement> placements;
    for (const auto& [key, record] : progress) {
        if (const auto parts = parts_of(key)) {
            Placement placement = place_progress(placer, identities, index, key, *parts,
                                                 progress_evidence(evidence, key, record));
            stamp(placement.shown, record);
            placement.look_alike_listed = looks_as_recorded(
                index, placement.stored, identities.find(parts->kind, parts->identifier), placement.series);
            placement.alike_kept = alike_kept(index, placement.stored);
            if (placement.taken) {
                stamp(*placement.taken, record);
            }
            placements.push_back(std::move(placement));
        }
    }
    gather_progress(placements, renamed);

    placements.clear();
    std::vector<std::string_view> types;
    for (const Favorite& favorite : favorites) {
        const auto kind = kind_of_type(favorite.type);
        if (!kind) {
            continue;
        }
        // The key of a favourite for the claims is its type and identifier.
        Placement placement{.key = EvidenceKey::favorite(favorite.type, favorite.id).key,
                            .stored = stored_for(EvidenceKey::favorite(favorite.type, favorite.id))};
        const std::optional<Position> named = identities.find(*kind, favorite.id);
        placement.named = named.has_value();
        const bool readable = placement.stored != nullptr && !placement.stored->unknown;
        if (readable || named) {
            const TitleEvidence held = readable ? *placement.stored : evidence_of(index, *named);
            if (placement.stored == nullptr) {
                placement.taken = held;
            }
            if (const auto title = trusted_unread(placement.stored, held)
                                       ? placer.title(*kind, favorite.id, held)
                                       : std::nullopt) {
                placement.present = EvidenceKey::favorite(favorite.type, catalog.item(*title).id).key;
                placement.shown = evidence_of(index, *title);
            }
        }
        placement.look_alike_listed = looks_as_recorded(index, placement.stored, named);
        placement.alike_kept = alike_kept(index, placement.stored);
        placements.push_back(std::move(placement));
        types.push_back(favorite.type);
    }
    const auto id_in = [](std::string_view key, std::string_view type) {
        return std::string(key.substr(type.size() + 1));
    };
    std::size_t at = 0;
    std::map<std::string, std::string_view> type_of_key;
    for (const Placement& placement : placements) {
        type_of_key.emplace(placement.key, types[at++]);
    }
    gather(
        placements, LibraryStore::Favorite, renamed,
        [&](const std::string& former, const std::string& present) {
            const std::string_view type = type_of_key.at(former);
            renamed.favorites.push_back(
                {.type = std::string(type), .former_id = id_in(former, type), .id = id_in(present, type)});
        },
        [&](const std::string& key) {
            const std::string_view type = type_of_key.at(key);
            const std::string id = id_in(key, type);
            renamed.withheld_favorites.push_back({.type = std::string(type), .former_id = id, .id = id});
        });
    return renamed;
}

RenamedEntries renamed_episodes(const Catalog& catalog, Position series, const ProgressRecords& progress,
                                const EntryEvidence& evidence)
{
    const CatalogItem& record = catalog.item(series);
    RenamedEntries renamed;
    if (record.episode_items.empty()) {
        return renamed;
    }
    const std::string prefix = episode_key(record, "");
    std::vector<Placement> placements;
    for (auto entry = progress.lower_bound(prefix);
         entry != progress.end() && entry->first.starts_with(prefix); ++entry) {
        const std::string_view part = std::string_view(entry->first).substr(prefix.size());
        // The history in memory is stamped otherwise than the store: a record saved since its evidence is
        // told where the store is read.
        const auto stored = evidence.find(EvidenceKey::progress(entry->first));
        Placement placement{.key = entry->first,
                            .stored = stored != evidence.end() ? &stored->second : nullptr};
        std::optional<EpisodeEvidence> recorded =
            placement.stored != nullptr ? placement.stored->episode : std::nullopt;
        std::optional<std::int32_t> named;
        for (std::size_t episode = 0; episode < record.episode_items.size(); ++episode) {
            if (episode_part(record, record.episode_items[episode]) == part) {
                named = static_cast<std::int32_t>(episode);
            }
        }
        placement.named = named.has_value();
        if (!recorded && named) {
            recorded = episode_evidence(record.episode_items[static_cast<std::size_t>(*named)]);
        }
        // What only its series was recorded for is kept as it is, not marked as shown nowhere.
        if (!recorded) {
            continue;
        }
        if (recorded) {
            const bool shown_before = placement.stored == nullptr || placement.stored->shown;
            if (const auto episode = place_episode(catalog, series, part, *recorded, shown_before)) {
                const Position at{series.kind, series.index, *episode};
                placement.present = episode_key(record, episode_part(record, *catalog.episode(at)));
                // What the series' evidence says of its identifier stays: this one series tells less.
                placement.shown = placement.stored != nullptr ? *placement.stored : evidence_of(catalog, at);
                placement.shown.episode = episode_evidence(*catalog.episode(at));
                placement.shown.shown = true;
            }
        }
        placements.push_back(std::move(placement));
    }
    gather_progress(placements, renamed);
    return renamed;
}

FormerListKeys::FormerListKeys(const Catalog& former, const IdentityMaps& identities,
                               const TitleIndex& present)
{
    const TitleIndex former_index(former);
    const EntryPlacer placer(identities, present);
    for (const ItemKind kind : {ItemKind::Movie, ItemKind::Series}) {
        const ItemList& titles = former.list(kind);
        auto& moved = moved_[kind == ItemKind::Movie ? 0 : 1];
        for (ItemIndex index = 0; index < titles.size(); ++index) {
            const CatalogItem& title = titles[index];
            const std::string_view identity = identity_of(title);
            // The same title in both, by the quickest test: of its own identifier, as it was (a cover's token
            // aside). An identifier dealt anew to another title of the name is placed by the evidence, as
            // stored entries are.
            if (const auto held = identities.find(kind, identity); held && !title.loose_identity) {
                const CatalogItem& now = present.catalog().item(*held);
                if (now.provider_id == title.provider_id && !now.loose_identity && now.title == title.title
                    && cover_of(now.logo_url) == cover_of(title.logo_url) && now.added_at == title.added_at) {
                    place_episodes(former, index, present, *held);
                    continue;
                }
            }
            TitleEvidence evidence = evidence_of(former_index, {kind, index});
            const auto found = placer.title(kind, identity, evidence);
            const std::string_view now = found ? identity_of(present.catalog().item(*found)).view() : "";
            if (now != identity) {
                moved.insert_or_assign(std::string(identity), std::string(now));
            }
            if (found) {
                place_episodes(former, index, present, *found);
            } else if (identities.find(kind, identity)) {
                // Its key names another title now: a save under it is kept for this one.
                evidence.shown = false;
                unplaced_[kind == ItemKind::Movie ? 0 : 1].insert_or_assign(std::string(identity),
                                                                            std::move(evidence));
            }
        }
    }
}

/// A playlist's episode is known by its season and number: an episode put in before it gives its key to
/// another. Its episode is placed by its evidence within the series, as a stored entry is; an Xtream series
/// whose episodes have not come yet keeps its keys.
void FormerListKeys::place_episodes(const Catalog& former, ItemIndex series, const TitleIndex& present,
                                    Position now)
{
    if (now.kind != ItemKind::Series) {
        return;
    }
    const CatalogItem& before = former.list(ItemKind::Series)[series];
    const CatalogItem& after = present.catalog().item(now);
    const auto& episodes = after.episode_items;
    if (before.episode_items.empty() || episodes.empty()) {
        return;
    }
    for (std::size_t index = 0; index < before.episode_items.size(); ++index) {
        const EpisodeItem& episode = before.episode_items[index];
        // The same episode at the same place, by the quickest test.
        if (index < episodes.size() && own_identifier(episodes[index]) == own_identifier(episode)
            && episodes[index].stream_url == episode.stream_url && episodes[index].title == episode.title
            && episode_numbers(episodes[index]).season == episode_numbers(episode).season
            && episode_numbers(episodes[index]).number == episode_numbers(episode).number) {
            continue;
        }
        const std::string part = episode_part(before, episode);
        const std::string key = episode_key(before, part);
        const EpisodeEvidence recorded = episode_evidence(episode);
        if (const auto placed = place_episode(present.catalog(), now, part, recorded, true)) {
            std::string moved =
                episode_key(after, episode_part(after, episodes[static_cast<std::size_t>(*placed)]));
            if (moved != key) {
                episodes_.insert_or_assign(key, MovedEpisode{.present = std::move(moved)});
            }
            continue;
        }
        TitleEvidence unplaced = evidence_of(present, now);
        unplaced.episode = recorded;
        unplaced.shown = false;
        episodes_.insert_or_assign(key, MovedEpisode{.unplaced = std::move(unplaced)});
    }
}

std::optional<TitleEvidence> FormerListKeys::evidence_of_unplaced(std::string_view key) const
{
    if (const auto found = episodes_.find(std::string(key)); found != episodes_.end()) {
        return found->second.unplaced;
    }
    const auto parts = parts_of(key);
    if (!parts || parts->episode) {
        return std::nullopt;
    }
    const auto& unplaced = unplaced_[parts->kind == ItemKind::Movie ? 0 : 1];
    const auto found = unplaced.find(std::string(parts->identifier));
    return found != unplaced.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<std::string> FormerListKeys::present(std::string_view key) const
{
    if (const auto episode = episodes_.find(std::string(key)); episode != episodes_.end()) {
        return episode->second.unplaced ? std::nullopt : std::optional(episode->second.present);
    }
    const auto parts = parts_of(key);
    if (!parts) {
        return std::string(key);
    }
    const auto& moved = moved_[parts->kind == ItemKind::Movie ? 0 : 1];
    const auto found = moved.find(std::string(parts->identifier));
    if (found == moved.end()) {
        return std::string(key);
    }
    if (found->second.empty()) {
        return std::nullopt;
    }
    return parts->episode ? fmt::format("{}{}:{}", EPISODE_KEY_PREFIX, found->second, *parts->episode)
                          : fmt::format("{}{}", MOVIE_KEY_PREFIX, found->second);
}

void move_renamed_progress(ProgressRecords& records, const std::map<std::string, std::string>& moves)
{
    const auto made =
        moves_made_together(moves, [&](const std::string& key) { return records.contains(key); });
    std::vector<std::pair<std::string, ProgressRecord>> moving;
    for (const auto& [former, present] : made) {
        const auto entry = records.find(former);
        moving.emplace_back(present, entry->second);
        records.erase(entry);
    }
    for (auto& [present, record] : moving) {
        records.emplace(std::move(present), record);
    }
}

namespace {

/// What no key of a title ends with: an entry under it waits for the key that another entry leaves.
constexpr std::string_view SPARE_SUFFIX = ":aside";

/// The moves of one store, by the keys of the evidence, and how far they went.
struct StoreMoves {
    LibraryStore store = LibraryStore::Progress;
    std::map<std::string, std::string> planned;  ///< former key, present key
    std::set<std::string, std::less<>> arrivals; ///< the present keys of `planned`
    std::set<std::string, std::less<>> held;     ///< the keys that hold an entry now
    std::map<std::string, std::string> first;    ///< former key, present or spare key
    std::map<std::string, std::string> then;     ///< spare key, present key
    bool failed = false; ///< a read or a move of the store failed: it moves no further

    bool first_made = false; ///< the entries of `first` are where it puts them
    bool then_made = false;  ///< and those of `then` too

    /// Where the entry of `former` is now, or nothing where it did not move.
    [[nodiscard]] std::optional<std::string> now_at(const std::string& former) const
    {
        const auto moved = first.find(former);
        if (moved == first.end() || !first_made) {
            return std::nullopt;
        }
        const auto onward = then.find(moved->second);
        return onward != then.end() && then_made ? onward->second : moved->second;
    }
};

/// A favourite's type and identifier, from the key of its evidence: a type word holds no colon.
std::pair<std::string, std::string> favorite_of_key(std::string_view key)
{
    const std::size_t colon = key.find(':');
    return {std::string(key.substr(0, colon)), std::string(key.substr(colon + 1))};
}

std::vector<FavoriteRename> favorite_renames(const std::map<std::string, std::string>& moves)
{
    std::vector<FavoriteRename> renames;
    for (const auto& [former, present] : moves) {
        auto [type, former_id] = favorite_of_key(former);
        renames.push_back({.type = std::move(type),
                           .former_id = std::move(former_id),
                           .id = favorite_of_key(present).second});
    }
    return renames;
}

/// Makes `moves` in the store of `moving`, and tells in `made` whether they were made; a failure is kept in
/// `failure`.
void move_in_store(StoreMoves& moving, const std::map<std::string, std::string>& moves,
                   std::string_view source, const WatchProgressStore& progress,
                   const FavoriteStore& favorites, bool& made, std::exception_ptr& failure)
{
    if (moving.failed) {
        return;
    }
    try {
        if (moves.empty()) {
        } else if (moving.store == LibraryStore::Progress) {
            static_cast<void>(progress.move(source, moves));
        } else {
            static_cast<void>(favorites.rename(source, favorite_renames(moves)));
        }
        made = true;
    } catch (const sqlite::DatabaseError&) {
        failure = std::current_exception();
        moving.failed = true;
    }
}

} // namespace

MovedEntries move_renamed_entries(std::string_view source_fingerprint, const RenamedEntries& renamed,
                                  const WatchProgressStore& progress, const FavoriteStore& favorites,
                                  const EntryEvidenceStore& evidence)
{
    MovedEntries moved;
    const std::scoped_lock lock(LIBRARY_LOCK);
    std::array<StoreMoves, 2> stores{StoreMoves{.store = LibraryStore::Progress, .planned = renamed.progress},
                                     StoreMoves{.store = LibraryStore::Favorite}};
    StoreMoves& progress_moves = stores[0];
    StoreMoves& favorite_moves = stores[1];
    for (const FavoriteRename& rename : renamed.favorites) {
        favorite_moves.planned.emplace(EvidenceKey::favorite(rename.type, rename.former_id).key,
                                       EvidenceKey::favorite(rename.type, rename.id).key);
    }
    // What each store holds now: a plan made from an earlier read makes only the moves that can still be made
    // together, and a store that cannot be read moves nothing.
    for (StoreMoves& moving : stores) {
        if (moving.planned.empty()) {
            continue;
        }
        for (const auto& [former, present] : moving.planned) {
            moving.arrivals.insert(present);
        }
        try {
            if (moving.store == LibraryStore::Progress) {
                for (const auto& [key, record] : progress.read_source(source_fingerprint)) {
                    moving.held.insert(key);
                }
            } else {
                for (const Favorite& favorite : favorites.read_source(source_fingerprint)) {
                    moving.held.insert(EvidenceKey::favorite(favorite.type, favorite.id).key);
                }
            }
        } catch (const sqlite::DatabaseError&) {
            moved.failure = std::current_exception();
            moving.failed = true;
            continue;
        }
        const auto held = [&](const std::string& key) { return moving.held.contains(key); };
        // An entry goes straight to a key that holds none; onto a key that another entry leaves, by a spare
        // key, so that its evidence can be at the key that holds it at every step.
        for (const auto& [former, present] : moves_made_together(moving.planned, held)) {
            if (!held(present)) {
                moving.first.emplace(former, present);
                continue;
            }
            std::string spare = former + std::string(SPARE_SUFFIX);
            while (held(spare) || moving.planned.contains(spare)) {
                spare += SPARE_SUFFIX;
            }
            moving.first.emplace(former, spare);
            moving.then.emplace(std::move(spare), present);
        }
    }
    const auto of_store = [&](const EvidenceKey& key) -> StoreMoves& {
        return key.store == LibraryStore::Progress ? progress_moves : favorite_moves;
    };
    std::map<EvidenceKey, TitleEvidence> planned_evidence;
    for (const auto& [key, recorded] : renamed.evidence.recorded) {
        planned_evidence.insert_or_assign(key, recorded);
    }
    // What the evidence store holds of the keys written, as the writes that succeeded left it.
    std::map<EvidenceKey, std::optional<TitleEvidence>> written;
    const auto write = [&](const EvidenceWrites& writes) {
        if (writes.empty()) {
            return true;
        }
        try {
            evidence.write(source_fingerprint, writes);
        } catch (const std::exception&) { // the store, or the protection of what it holds
            moved.failure = std::current_exception();
            return false;
        }
        for (const EvidenceKey& key : writes.erased) {
            written.insert_or_assign(key, std::nullopt);
        }
        for (const auto& [key, recorded] : writes.recorded) {
            written.insert_or_assign(key, recorded);
        }
        return true;
    };
    // The evidence of each entry is at its key before the entry is: first at the key that it moves to.
    EvidenceWrites ahead;
    for (const auto& [key, recorded] : renamed.evidence.recorded) {
        const StoreMoves& moving = of_store(key);
        const bool of_a_move = moving.planned.contains(key.key) || moving.arrivals.contains(key.key);
        if (!moving.failed && !of_a_move) {
            ahead.record(key, recorded);
        }
    }
    for (StoreMoves& moving : stores) {
        for (const auto& [former, at] : moving.first) {
            const std::string& present = moving.then.contains(at) ? moving.then.at(at) : at;
            if (const auto found = planned_evidence.find({moving.store, present});
                found != planned_evidence.end()) {
                ahead.record({moving.store, at}, found->second);
            }
        }
    }
    // Each step goes only where the one before it was made, so that at every step each entry is under a key
    // that holds its evidence: a failure, or the end of the program, leaves it there, and the next list moves
    // it on by that evidence.
    if (write(ahead)) {
        for (StoreMoves& moving : stores) {
            move_in_store(moving, moving.first, source_fingerprint, progress, favorites, moving.first_made,
                          moved.failure);
        }
        // The keys left go without evidence, and those that an entry under a spare key is to take get its
        // own.
        EvidenceWrites left;
        for (const StoreMoves& moving : stores) {
            if (moving.failed) {
                continue;
            }
            for (const auto& [former, at] : moving.first) {
                left.erased.push_back({moving.store, former});
            }
            for (const auto& [spare, present] : moving.then) {
                if (const auto found = planned_evidence.find({moving.store, present});
                    found != planned_evidence.end()) {
                    left.record({moving.store, present}, found->second);
                }
            }
        }
        if (write(left)) {
            for (StoreMoves& moving : stores) {
                move_in_store(moving, moving.then, source_fingerprint, progress, favorites, moving.then_made,
                              moved.failure);
            }
            EvidenceWrites spares;
            for (const StoreMoves& moving : stores) {
                for (const auto& [spare, present] : moving.then) {
                    if (moving.then_made) {
                        spares.erased.push_back({moving.store, spare});
                    }
                }
            }
            static_cast<void>(write(spares));
        }
    }
    // Where each entry is now, spare keys included, and the evidence as the writes left it.
    for (const auto& [former, present] : progress_moves.planned) {
        if (const auto at = progress_moves.now_at(former)) {
            moved.written.progress.emplace(former, *at);
        }
    }
    std::map<std::string, std::string> favorites_now;
    for (const auto& [former, present] : favorite_moves.planned) {
        if (const auto at = favorite_moves.now_at(former)) {
            favorites_now.emplace(former, *at);
        }
    }
    moved.written.favorites = favorite_renames(favorites_now);
    for (const EvidenceKey& key : renamed.yielded) {
        if ((key.store == LibraryStore::Progress ? moved.written.progress.contains(key.key)
                                                 : favorites_now.contains(key.key))) {
            moved.written.yielded.insert(key);
        }
    }
    for (auto& [key, recorded] : written) {
        if (recorded) {
            moved.written.evidence.record(key, std::move(*recorded));
        } else {
            moved.written.evidence.erased.push_back(key);
        }
    }
    return moved;
}

std::string aside_identifier(ItemKind kind, std::string_view identifier, const TitleEvidence& evidence,
                             const std::function<bool(std::string_view)>& taken)
{
    static constexpr std::array<std::string_view, ITEM_KINDS.size()> PREFIXES{"movie", "series", "channel"};
    const bool known = !evidence.unknown;
    const std::string_view identity = known && !evidence.identifier.empty() ? evidence.identifier
                                      : known && !evidence.address.empty()  ? evidence.address
                                                                            : identifier;
    const std::string_view name = known && !evidence.name.empty() ? evidence.name : identifier;
    std::string aside = distinct_identifier(PREFIXES[static_cast<std::size_t>(kind)], identity, name);
    while (aside == identifier || taken(aside)) {
        aside += "-aside";
    }
    return aside;
}

RenamedEntries set_entry_aside(std::string_view source_fingerprint, const EvidenceKey& key,
                               const EvidenceKey& aside, const TitleEvidence& evidence,
                               const WatchProgressStore& progress, const FavoriteStore& favorites,
                               const EntryEvidenceStore& evidence_store)
{
    const std::scoped_lock lock(LIBRARY_LOCK);
    RenamedEntries plan;
    bool held = false;
    if (key.store == LibraryStore::Progress) {
        held = progress.read_source(source_fingerprint).contains(key.key);
        plan.progress.emplace(key.key, aside.key);
    } else {
        const auto favorite = favorite_of_key(key.key);
        held = std::ranges::any_of(favorites.read_source(source_fingerprint), [&](const Favorite& stored) {
            return stored.type == favorite.first && stored.id == favorite.second;
        });
        plan.favorites.push_back(
            {.type = favorite.first, .former_id = favorite.second, .id = favorite_of_key(aside.key).second});
    }
    if (!held) {
        return {};
    }
    plan.evidence.record(aside, evidence);
    plan.evidence.erased.push_back(key);
    const MovedEntries moved =
        move_renamed_entries(source_fingerprint, plan, progress, favorites, evidence_store);
    if (moved.failure) {
        std::rethrow_exception(moved.failure);
    }
    const bool set_aside = key.store == LibraryStore::Progress ? moved.written.progress.contains(key.key)
                                                               : !moved.written.favorites.empty();
    if (!set_aside) {
        throw sqlite::DatabaseError("an entry could not be set aside: its new key holds another");
    }
    return moved.written;
}

MovedEntries follow_renamed_titles(std::string_view source_fingerprint, const IdentityMaps& identities,
                                   const TitleIndex& index, const WatchProgressStore& progress,
                                   const FavoriteStore& favorites, const EntryEvidenceStore& evidence)
{
    const std::scoped_lock lock(LIBRARY_LOCK);
    std::exception_ptr failure;
    // What cannot be read is not moved: a list read as empty would be written back so.
    const auto read = [&](const auto& store) {
        try {
            return store.read_source(source_fingerprint);
        } catch (const sqlite::DatabaseError&) {
            failure = std::current_exception();
            return decltype(store.read_source(source_fingerprint))();
        }
    };
    const ProgressRecords records = read(progress);
    const Favorites items = read(favorites);
    EntryEvidence held;
    try {
        held = evidence.load_source(source_fingerprint);
    } catch (const sqlite::DatabaseError&) {
        failure = std::current_exception();
        held = unknown_evidence(records, items);
    }
    const RenamedEntries found = find_renamed_entries(identities, index, records, items, held);
    MovedEntries moved = move_renamed_entries(source_fingerprint, found, progress, favorites, evidence);
    for (const EvidenceKey& key : moved.written.evidence.erased) {
        held.erase(key);
    }
    for (const auto& [key, recorded] : moved.written.evidence.recorded) {
        held.insert_or_assign(key, recorded);
    }
    moved.evidence = std::move(held);
    // Withheld as found, also where a move failed: withholding writes nothing.
    moved.written.withheld_progress = found.withheld_progress;
    moved.written.withheld_favorites = found.withheld_favorites;
    if (!moved.failure) {
        moved.failure = failure;
    }
    return moved;
}

} // namespace vesko
