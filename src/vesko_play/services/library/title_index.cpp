/*
 * Finds the titles of one catalogue by identifier, address, cover, work or name, and records from
 * a title the evidence by which a stored entry can be matched to it again. The lookup tables of a
 * kind are built on the first question about that kind and then only read, so they hold for the
 * catalogue as it was when first asked. A lookup narrows by a sorted digest or name; where the
 * digest is of a text, the text itself is compared before a title counts. `note_shared` puts these
 * lookups to a title's evidence to mark what the title has in common with others.
 */
#include "vesko_play/services/library/title_index.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/catalog/title_versions.h"
#include "vesko_play/services/library/placing_helpers.h"
#include "vesko_play/services/library/watch_progress.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace vesko {

using placing::alike_marks;
using placing::category_of;
using placing::cover_of;
using placing::episode_evidence;
using placing::episode_part;
using placing::folded;
using placing::listings_of_one_stream;
using placing::name_of;
using placing::parts_of;
using placing::PLAYLIST_SOURCE;
using placing::shared_by_titles;
using placing::stream_path;
using placing::work_of;

// The lookups, by a digest of the text that each title is found by. A digest only finds: each title found is
// compared in full.

struct TitleIndex::Tables {
    using Entries = std::vector<std::pair<std::uint64_t, ItemIndex>>;
    // In this and the lists of its type below, the second of a pair is the title's index in the
    // list of its kind. A title that lacks the text has no entry.
    Entries identifiers;
    Entries addresses;
    Entries bases; ///< addresses without their query
    /// Addresses without their scheme, host and query, made the first time they are asked for: only an
    /// entry whose address is nowhere in the list needs them.
    mutable std::once_flag paths_built;
    mutable Entries paths;
    Entries covers;
    // Keyed by the work's own number instead of a digest made here, and never holding zero, which
    // stands for no work.
    Entries works;
    /// Folded, of the titles whose work is of no name, in the order of their bytes.
    std::vector<std::pair<std::string, ItemIndex>> unworked_names;

    // Needs `entries` sorted. The indices come out ascending, as pairs of one digest are sorted by
    // index, and may include titles whose text differs but has the same digest, so callers that
    // search by text filter them.
    static std::vector<ItemIndex> find(const Entries& entries, std::uint64_t digest)
    {
        const auto [first, last] = std::ranges::equal_range(entries, digest, {}, &Entries::value_type::first);
        std::vector<ItemIndex> found;
        for (auto entry = first; entry != last; ++entry) {
            found.push_back(entry->second);
        }
        return found;
    }
};

namespace {

// `std::hash` promises equal results only within one run of the program, so these digests must not
// be stored.
std::uint64_t digest_of(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

} // namespace

TitleIndex::TitleIndex(Catalog catalog) : catalog_(std::move(catalog)) {}

// Defined after `Tables`, so that the type is complete where the tables are destroyed.
TitleIndex::~TitleIndex() = default;

const TitleIndex::Tables& TitleIndex::tables(ItemKind kind) const
{
    const auto slot = static_cast<std::size_t>(kind);
    // Threads that ask at once wait for a single build. If the build throws, the flag stays unset
    // and the next call starts over, which is why the slot is filled only as the last step.
    std::call_once(built_[slot], [&] {
        auto made = std::make_unique<Tables>();
        const ItemList& titles = catalog_.list(kind);
        made->identifiers.reserve(titles.size());
        made->works.reserve(titles.size());
        for (ItemIndex index = 0; index < titles.size(); ++index) {
            const CatalogItem& title = titles[index];
            if (!title.provider_id.empty()) {
                made->identifiers.emplace_back(digest_of(title.provider_id), index);
            }
            if (!title.stream_url.empty()) {
                made->addresses.emplace_back(digest_of(title.stream_url), index);
                made->bases.emplace_back(digest_of(address_without_query(title.stream_url)), index);
            }
            if (!cover_of(title.logo_url).empty()) {
                made->covers.emplace_back(digest_of(cover_of(title.logo_url)), index);
            }
            // A title goes into exactly one of these two lists. `named` and `versions` rely on it:
            // they choose one list by the work of the wanted name and never look in the other.
            if (const std::uint64_t work = titles.facts(index).version.work.name; work != 0) {
                made->works.emplace_back(work, index);
            } else {
                made->unworked_names.emplace_back(folded(name_of(title)), index);
            }
        }
        for (Tables::Entries* entries :
             {&made->identifiers, &made->addresses, &made->bases, &made->covers, &made->works}) {
            // The binary searches need this order.
            std::ranges::sort(*entries);
        }
        std::ranges::sort(made->unworked_names);
        tables_[slot] = std::move(made);
    });
    return *tables_[slot];
}

// In list order. An empty identifier finds nothing, as titles without one are not in the table.
std::vector<ItemIndex> TitleIndex::with_identifier(ItemKind kind, std::string_view identifier) const
{
    std::vector<ItemIndex> found = Tables::find(tables(kind).identifiers, digest_of(identifier));
    std::erase_if(found,
                  [&](ItemIndex index) { return catalog_.list(kind)[index].provider_id != identifier; });
    return found;
}

// Whether `holds` is true of each title with this identifier; true when there is none. It stops at
// the first title that fails and builds no list, and a title that merely shares the digest is
// passed over without a call to `holds`.
bool TitleIndex::all_with_identifier(ItemKind kind, std::string_view identifier,
                                     const std::function<bool(ItemIndex)>& holds) const
{
    const Tables::Entries& entries = tables(kind).identifiers;
    const auto [first, last] =
        std::ranges::equal_range(entries, digest_of(identifier), {}, &Tables::Entries::value_type::first);
    const ItemList& titles = catalog_.list(kind);
    return std::all_of(first, last, [&](const Tables::Entries::value_type& entry) {
        return titles[entry.second].provider_id != identifier || holds(entry.second);
    });
}

// With `whole` false both sides are compared without their query, so addresses that differ only in
// `?a=1` and `?a=2` find each other; with `whole` true they do not.
std::vector<ItemIndex> TitleIndex::with_address(ItemKind kind, std::string_view address, bool whole) const
{
    const std::string_view wanted = whole ? address : address_without_query(address);
    const Tables& made = tables(kind);
    std::vector<ItemIndex> found = Tables::find(whole ? made.addresses : made.bases, digest_of(wanted));
    std::erase_if(found, [&](ItemIndex index) {
        const std::string_view held = catalog_.list(kind)[index].stream_url;
        return (whole ? held : address_without_query(held)) != wanted;
    });
    return found;
}

std::vector<ItemIndex> TitleIndex::on_path(ItemKind kind, std::string_view address) const
{
    const std::string_view wanted = stream_path(address);
    // Returns before the paths are built, and keeps titles whose own path is empty from matching
    // one another.
    if (wanted.empty()) {
        return {};
    }
    const Tables& made = tables(kind);
    const ItemList& titles = catalog_.list(kind);
    // `tables` has already returned, so this needs a flag of its own; it lets concurrent callers
    // share one build of the otherwise finished tables.
    std::call_once(made.paths_built, [&] {
        for (ItemIndex index = 0; index < titles.size(); ++index) {
            if (!titles[index].stream_url.empty()) {
                made.paths.emplace_back(digest_of(stream_path(titles[index].stream_url)), index);
            }
        }
        std::ranges::sort(made.paths);
    });
    std::vector<ItemIndex> found = Tables::find(made.paths, digest_of(wanted));
    std::erase_if(found, [&](ItemIndex index) { return stream_path(titles[index].stream_url) != wanted; });
    return found;
}

// As `all_with_identifier`, for the picture that `cover_of` makes of the address. Titles without a
// cover are not in the table, so an empty cover gives true.
bool TitleIndex::all_with_cover(ItemKind kind, std::string_view cover,
                                const std::function<bool(ItemIndex)>& holds) const
{
    const std::string_view picture = cover_of(cover);
    const Tables::Entries& entries = tables(kind).covers;
    const auto [first, last] =
        std::ranges::equal_range(entries, digest_of(picture), {}, &Tables::Entries::value_type::first);
    const ItemList& titles = catalog_.list(kind);
    return std::all_of(first, last, [&](const Tables::Entries::value_type& entry) {
        return cover_of(titles[entry.second].logo_url) != picture || holds(entry.second);
    });
}

// No text is compared here: titles of one work may bear different names. Zero finds nothing.
std::vector<ItemIndex> TitleIndex::of_work(ItemKind kind, std::uint64_t work_name) const
{
    return Tables::find(tables(kind).works, work_name);
}

std::vector<ItemIndex> TitleIndex::named(ItemKind kind, std::string_view name) const
{
    const std::string wanted = folded(name);
    const std::uint64_t work = work_of(kind, name).name;
    std::vector<ItemIndex> found;
    if (work != 0) {
        found = of_work(kind, work);
        // A work gathers differing names, so only those equal once folded are kept.
        std::erase_if(found,
                      [&](ItemIndex index) { return folded(name_of(catalog_.list(kind)[index])) != wanted; });
        return found;
    }
    const auto& names = tables(kind).unworked_names;
    for (auto entry = std::ranges::lower_bound(names, wanted, {}, &std::pair<std::string, ItemIndex>::first);
         entry != names.end() && entry->first == wanted; ++entry) {
        found.push_back(entry->second);
    }
    return found;
}

// Wider than `named`: it takes each title of the work whatever its name, or, for a name without a
// work, the titles whose folded name extends it or is a beginning of it.
std::vector<ItemIndex> TitleIndex::versions(ItemKind kind, std::string_view name) const
{
    const std::uint64_t work = work_of(kind, name).name;
    if (work != 0) {
        return of_work(kind, work);
    }
    const std::string wanted = folded(name);
    // Each name begins with the empty one, so without this the first loop below would return the
    // whole list of unworked names.
    if (wanted.empty()) {
        return {};
    }
    const auto& names = tables(kind).unworked_names;
    const auto first_of = [&](std::string_view text) {
        return std::ranges::lower_bound(names, text, {},
                                        [](const auto& entry) { return std::string_view(entry.first); });
    };
    // The set puts the finds, which come in order of name, back in list order.
    std::set<ItemIndex> found;
    // Those whose name begins with it, and those whose name it begins with.
    for (auto entry = first_of(wanted); entry != names.end() && entry->first.starts_with(wanted); ++entry) {
        found.insert(entry->second);
    }
    // For `abc` this looks up `a` and `ab` as whole names; `abc` itself was found by the loop
    // above.
    for (std::size_t length = 1; length < wanted.size(); ++length) {
        const std::string_view prefix = std::string_view(wanted).substr(0, length);
        for (auto entry = first_of(prefix); entry != names.end() && entry->first == prefix; ++entry) {
            found.insert(entry->second);
        }
    }
    return {found.begin(), found.end()};
}

// Reads the title alone. What depends on the rest of the list, such as a shared address or a
// namesake, is left to `note_shared`.
TitleEvidence evidence_of(const Catalog& catalog, Position position)
{
    const CatalogItem& title = catalog.item(position);
    const bool playlist = catalog.source_type == PLAYLIST_SOURCE;
    TitleEvidence evidence{
        .kind = position.kind,
        .identifier = std::string(title.provider_id),
        // A playlist's `looseIdentity` is of what its key was made of, a guide id, an address or a series'
        // title, and not of its `providerId`: that is a place only where several titles share it.
        .place = !playlist && title.loose_identity,
        // A server's address is made of its identifier, and says no more than it.
        .address = playlist ? std::string(title.stream_url) : std::string(),
        .name = std::string(name_of(title)),
        .year = title.year,
        .cover = std::string(cover_of(title.logo_url)),
        .added = std::string(title.added_at),
        .category = std::string(category_of(title))};
    if (const EpisodeItem* episode = catalog.episode(position)) {
        evidence.episode = episode_evidence(*episode);
    }
    return evidence;
}

// Only ever sets `place` and `shared_address`, so a mark already there stays, while
// `namesake_listed` is decided anew.
void note_shared(TitleEvidence& evidence, const TitleIndex& index)
{
    // Of no title, where what holds for each title holds for none.
    const auto held_by_none = [&] {
        // The predicate refuses every title, so the answer is true only when there was none to ask
        // about.
        return index.all_with_identifier(evidence.kind, evidence.identifier, [](ItemIndex) { return false; });
    };
    if (!evidence.identifier.empty()
        && (held_by_none() || shared_by_titles(index, evidence.kind, evidence.identifier))) {
        evidence.place = true;
    }
    // Both no bearer and several count as shared: only an address held by exactly one title points
    // to it.
    if (!evidence.address.empty() && index.with_address(evidence.kind, evidence.address, true).size() != 1) {
        evidence.shared_address = true;
    }
    const ItemList& titles = index.catalog().list(evidence.kind);
    // Narrowed to the titles that agree in folded name, cover, added date and category. A title of
    // this list finds itself here, so a single one is no namesake.
    std::vector<ItemIndex> alike = index.named(evidence.kind, evidence.name);
    std::erase_if(alike, [&](ItemIndex at) {
        return cover_of(titles[at].logo_url) != cover_of(evidence.cover)
               || titles[at].added_at != evidence.added || category_of(titles[at]) != evidence.category;
    });
    // A film listed twice in one category under its stream id is one film, and no namesake of itself.
    evidence.namesake_listed =
        alike.size() > 1 && !listings_of_one_stream(index.catalog(), evidence.kind, alike);
    if (evidence.namesake_listed) {
        evidence.alike_at = alike_marks(index, evidence).value_or(std::vector<std::string>());
    }
    // Looked at up to the first that tells: beyond a few bearers, a picture is a placeholder anyway.
    if (!evidence.cover.empty()) {
        constexpr std::size_t MANY_BEARERS = 32;
        const std::string name = folded(evidence.name);
        std::size_t bearers = 0;
        // Shared when a bearer was added at the same time under another name, or when there are
        // too many: the 33rd bearer makes the count exceed 32 and ends the search. A bearer with
        // another added date does not by itself make the cover shared.
        evidence.cover_shared = !index.all_with_cover(evidence.kind, evidence.cover, [&](ItemIndex at) {
            return ++bearers <= MANY_BEARERS
                   && (titles[at].added_at != evidence.added || folded(name_of(titles[at])) == name);
        });
    }
}

TitleEvidence evidence_of(const TitleIndex& index, Position position)
{
    TitleEvidence evidence = evidence_of(index.catalog(), position);
    note_shared(evidence, index);
    return evidence;
}

// `identities` must belong to `catalog`, as the position found in one is used in the other. A key
// without an episode part gives the title's own position.
std::optional<Position> position_of_progress_key(const Catalog& catalog, const IdentityMaps& identities,
                                                 std::string_view key)
{
    const auto parts = parts_of(key);
    const auto title = parts ? identities.find(parts->kind, parts->identifier) : std::nullopt;
    if (!title || !parts->episode) {
        return title;
    }
    const CatalogItem& series = catalog.item(*title);
    for (std::size_t episode = 0; episode < series.episode_items.size(); ++episode) {
        if (episode_part(series, series.episode_items[episode]) == *parts->episode) {
            return Position{title->kind, title->index, static_cast<std::int32_t>(episode)};
        }
    }
    // The series is there but holds no such episode, which is also so while its episode list is
    // empty. The answer is nothing, not the position of the series, so that the key is not taken
    // for the series itself.
    return std::nullopt;
}

} // namespace vesko
