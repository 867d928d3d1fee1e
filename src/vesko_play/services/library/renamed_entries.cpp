#include "vesko_play/services/library/renamed_entries.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/catalog/title_versions.h"
#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/library/moves_together.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace vesko {
namespace {

constexpr std::string_view PLAYLIST_SOURCE = "m3u";

std::string_view name_of(const CatalogItem& title)
{
    return title.title.or_else(title.name);
}

std::string_view category_of(const CatalogItem& title)
{
    return title.provider_category.or_else(title.genre.or_else(title.category));
}

std::string folded(std::string_view name)
{
    return normalize_text(name);
}

/// The words that tell a version of a work rather than the work: two titles that share only these share
/// nothing.
constexpr std::array VERSION_WORDS{"4k",        "uhd",   "fhd",     "hd",      "sd",   "hdr", "hdr10",
                                   "dv",        "2160p", "1080p",   "720p",    "l",    "leg", "legendado",
                                   "legendada", "dub",   "dublado", "dublada", "dual", "web", "dl",
                                   "rip",       "blu",   "ray",     "cam",     "ts"};

/// Two names share a word or a number, in any script; a year counts as a number, a tag of a version does not.
bool share_a_word(std::string_view one, std::string_view other)
{
    const std::string first = folded(one);
    const std::string second = folded(other);
    const std::vector<std::string_view> words = text::letter_runs(second);
    return std::ranges::any_of(text::letter_runs(first), [&](std::string_view word) {
        return std::ranges::find(VERSION_WORDS, word) == VERSION_WORDS.end()
               && std::ranges::find(words, word) != words.end();
    });
}

/// A recorded fact, such as a cover, that the list gives too, and otherwise.
bool differs(std::string_view present, std::string_view recorded)
{
    return !present.empty() && !recorded.empty() && present != recorded;
}

/// A cover's address as it names the picture: a provider hands out the same picture under tokens that change.
std::string_view cover_of(std::string_view address)
{
    return address_without_query(address);
}

/// The work that a title of this name is a version of, by the catalogue's own rule.
WorkKey work_of(ItemKind kind, std::string_view name)
{
    CatalogItem named;
    named.title = name;
    if (kind != ItemKind::Channel) {
        named.type = type_word(kind);
    }
    return work_key(title_identity(named));
}

/// Two names of one work: of one by the catalogue's rule, or, where either is of no letter a to z, sharing a
/// word other than its year.
bool of_one_work(ItemKind kind, std::string_view one, std::string_view other, std::int64_t one_year,
                 std::int64_t other_year)
{
    const std::uint64_t first = work_of(kind, one).name;
    const std::uint64_t second = work_of(kind, other).name;
    if (first != 0 && second != 0) {
        return first == second;
    }
    const std::string folded_one = folded(one);
    const std::string folded_other = folded(other);
    const std::vector<std::string_view> words = text::letter_runs(folded_other);
    const std::string year = std::to_string(one_year);
    const std::string year_other = std::to_string(other_year);
    return std::ranges::any_of(text::letter_runs(folded_one), [&](std::string_view word) {
        return word != year && word != year_other
               && std::ranges::find(VERSION_WORDS, word) == VERSION_WORDS.end()
               && std::ranges::find(words, word) != words.end();
    });
}

bool same_address(std::string_view recorded, std::string_view present)
{
    return !recorded.empty()
           && (recorded == present || address_without_query(recorded) == address_without_query(present));
}

/// An address without its scheme, host and query: what stays of a stream when the provider moves it to
/// another host or gives it another token.
std::string_view stream_path(std::string_view address)
{
    address = address_without_query(address);
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) {
        return address;
    }
    const std::size_t path = address.find('/', scheme + 3);
    return path == std::string_view::npos ? std::string_view() : address.substr(path);
}

/// A playlist's guide id that now names a title at another stream: a guide id given to many, such as "0", or
/// given anew, names no title by itself.
bool other_stream_under_identifier(const TitleEvidence& evidence, const CatalogItem& title)
{
    return !evidence.address.empty() && !title.stream_url.empty()
           && stream_path(evidence.address) != stream_path(title.stream_url);
}

std::string episode_part(const CatalogItem& series, const EpisodeItem& episode)
{
    const std::string key = episode_progress_key(series, episode);
    return key.substr(EPISODE_KEY_PREFIX.size() + identity_of(series).view().size() + 1);
}

std::string episode_key(const CatalogItem& series, std::string_view part)
{
    return fmt::format("{}{}:{}", EPISODE_KEY_PREFIX, identity_of(series).view(), part);
}

/// The provider's identifier of an episode in full, where it gives one: its `id` is made of a short digest of
/// it.
std::string_view own_identifier(const EpisodeItem& episode)
{
    return episode.provider_id.or_else(episode.id);
}

EpisodeEvidence episode_evidence(const EpisodeItem& episode)
{
    const EpisodeNumbers numbers = episode_numbers(episode);
    return {.identifier = std::string(own_identifier(episode)),
            .address = std::string(episode.stream_url),
            .season = numbers.season,
            .number = numbers.number,
            .name = std::string(episode.title),
            .added = std::string(episode.added_at),
            .picture = std::string(episode.logo_url)};
}

std::optional<ItemKind> kind_of_type(std::string_view type)
{
    const auto kind = std::ranges::find(ITEM_KINDS, type, type_word);
    return kind != ITEM_KINDS.end() ? std::optional(*kind) : std::nullopt;
}

/// What a progress key names: the kind and identity of its title and, for an episode, its own part.
struct KeyParts {
    ItemKind kind = ItemKind::Movie;
    std::string_view identifier;
    std::optional<std::string_view> episode;
};

std::optional<KeyParts> parts_of(std::string_view key)
{
    if (const auto movie = movie_of_progress_key(key)) {
        return KeyParts{ItemKind::Movie, *movie, std::nullopt};
    }
    if (const auto series = series_of_progress_key(key)) {
        return KeyParts{ItemKind::Series, *series,
                        key.substr(EPISODE_KEY_PREFIX.size() + series->size() + 1)};
    }
    return std::nullopt;
}

} // namespace

// The lookups, by a digest of the text that each title is found by. A digest only finds: each title found is
// compared in full.

struct TitleIndex::Tables {
    using Entries = std::vector<std::pair<std::uint64_t, ItemIndex>>;
    Entries identifiers;
    Entries addresses;
    Entries bases; ///< addresses without their query
    /// Addresses without their scheme, host and query, made the first time they are asked for: only an
    /// entry whose address is nowhere in the list needs them.
    mutable std::once_flag paths_built;
    mutable Entries paths;
    Entries covers;
    Entries works;
    /// Folded, of the titles whose work is of no name, in the order of their bytes.
    std::vector<std::pair<std::string, ItemIndex>> unworked_names;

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

std::uint64_t digest_of(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

} // namespace

TitleIndex::TitleIndex(Catalog catalog) : catalog_(std::move(catalog)) {}

TitleIndex::~TitleIndex() = default;

const TitleIndex::Tables& TitleIndex::tables(ItemKind kind) const
{
    const auto slot = static_cast<std::size_t>(kind);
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
            if (const std::uint64_t work = titles.facts(index).version.work.name; work != 0) {
                made->works.emplace_back(work, index);
            } else {
                made->unworked_names.emplace_back(folded(name_of(title)), index);
            }
        }
        for (Tables::Entries* entries :
             {&made->identifiers, &made->addresses, &made->bases, &made->covers, &made->works}) {
            std::ranges::sort(*entries);
        }
        std::ranges::sort(made->unworked_names);
        tables_[slot] = std::move(made);
    });
    return *tables_[slot];
}

std::vector<ItemIndex> TitleIndex::with_identifier(ItemKind kind, std::string_view identifier) const
{
    std::vector<ItemIndex> found = Tables::find(tables(kind).identifiers, digest_of(identifier));
    std::erase_if(found,
                  [&](ItemIndex index) { return catalog_.list(kind)[index].provider_id != identifier; });
    return found;
}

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
    if (wanted.empty()) {
        return {};
    }
    const Tables& made = tables(kind);
    const ItemList& titles = catalog_.list(kind);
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

std::vector<ItemIndex> TitleIndex::with_cover(ItemKind kind, std::string_view cover) const
{
    std::vector<ItemIndex> found = Tables::find(tables(kind).covers, digest_of(cover_of(cover)));
    std::erase_if(found, [&](ItemIndex index) {
        return cover_of(catalog_.list(kind)[index].logo_url) != cover_of(cover);
    });
    return found;
}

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

std::vector<ItemIndex> TitleIndex::versions(ItemKind kind, std::string_view name) const
{
    const std::uint64_t work = work_of(kind, name).name;
    if (work != 0) {
        return of_work(kind, work);
    }
    const std::string wanted = folded(name);
    if (wanted.empty()) {
        return {};
    }
    const auto& names = tables(kind).unworked_names;
    const auto first_of = [&](std::string_view text) {
        return std::ranges::lower_bound(names, text, {},
                                        [](const auto& entry) { return std::string_view(entry.first); });
    };
    std::set<ItemIndex> found;
    // Those whose name begins with it, and those whose name it begins with.
    for (auto entry = first_of(wanted); entry != names.end() && entry->first.starts_with(wanted); ++entry) {
        found.insert(entry->second);
    }
    for (std::size_t length = 1; length < wanted.size(); ++length) {
        const std::string_view prefix = std::string_view(wanted).substr(0, length);
        for (auto entry = first_of(prefix); entry != names.end() && entry->first == prefix; ++entry) {
            found.insert(entry->second);
        }
    }
    return {found.begin(), found.end()};
}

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

namespace {

/// A server's stream listed in several categories: its listings bear its own identifier and one key, and so
/// are one title. An identifier that they alone hold names them all, and is no place.
bool listings_of_one_stream(const Catalog& catalog, ItemKind kind, const std::vector<ItemIndex>& holders)
{
    if (catalog.source_type == PLAYLIST_SOURCE || holders.empty()) {
        return false;
    }
    const ItemList& titles = catalog.list(kind);
    const CatalogItem& first = titles[holders.front()];
    return std::ranges::all_of(holders, [&](ItemIndex index) {
        const CatalogItem& title = titles[index];
        return !title.loose_identity && title.provider_id == first.provider_id
               && identity_of(title) == identity_of(first);
    });
}

/// A playlist's stream listed in several groups: its listings bear one address and one name.
bool listings_of_one_address(const CatalogItem& one, const CatalogItem& other)
{
    return !one.stream_url.empty() && one.stream_url == other.stream_url
           && folded(name_of(one)) == folded(name_of(other));
}

/// Of a server's titles found by an identifier, those that hold it as their own: a place that bears the
/// number of a stream id is another identifier, which names whatever stands there.
std::vector<ItemIndex> holding_as_own(const Catalog& catalog, ItemKind kind, std::vector<ItemIndex> found)
{
    if (catalog.source_type != PLAYLIST_SOURCE) {
        std::erase_if(found,
                      [&](ItemIndex index) { return catalog.list(kind)[index].loose_identity.value(); });
    }
    return found;
}

/// Several titles hold the identifier, other than the listings of one stream: it tells none of them. A
/// server's stream id is not shared with a place that bears its number.
bool shared_by_titles(const TitleIndex& index, ItemKind kind, std::string_view identifier)
{
    const std::vector<ItemIndex> holders =
        holding_as_own(index.catalog(), kind, index.with_identifier(kind, identifier));
    return holders.size() > 1 && !listings_of_one_stream(index.catalog(), kind, holders);
}

/// Whether a title other than the one the entry's key names (`named`), and than the series that the evidence
/// of an episode placed nowhere found (`found`: a guide id of its first episode may have changed its key),
/// bears all that `stored` records.
bool looks_as_recorded(const TitleIndex& index, const TitleEvidence* stored, std::optional<Position> named,
                       std::optional<Position> found = std::nullopt)
{
    if (stored == nullptr || stored->unknown) {
        return false;
    }
    const TitleEvidence& evidence = *stored;
    const ItemList& titles = index.catalog().list(evidence.kind);
    return std::ranges::any_of(index.named(evidence.kind, evidence.name), [&](ItemIndex at) {
        const CatalogItem& title = titles[at];
        const auto is = [&](std::optional<Position> position) {
            return position && position->kind == evidence.kind && position->index == at;
        };
        return !is(named) && !is(found) && title.year == evidence.year
               && cover_of(title.logo_url) == cover_of(evidence.cover) && title.added_at == evidence.added
               && category_of(title) == evidence.category;
    });
}

} // namespace

void note_shared(TitleEvidence& evidence, const TitleIndex& index)
{
    if (!evidence.identifier.empty()
        && (index.with_identifier(evidence.kind, evidence.identifier).empty()
            || shared_by_titles(index, evidence.kind, evidence.identifier))) {
        evidence.place = true;
    }
    if (!evidence.address.empty() && index.with_address(evidence.kind, evidence.address, true).size() != 1) {
        evidence.shared_address = true;
    }
    const ItemList& titles = index.catalog().list(evidence.kind);
    std::vector<ItemIndex> alike = index.named(evidence.kind, evidence.name);
    std::erase_if(alike, [&](ItemIndex at) {
        return cover_of(titles[at].logo_url) != cover_of(evidence.cover)
               || titles[at].added_at != evidence.added || category_of(titles[at]) != evidence.category;
    });
    // A film listed twice in one category under its stream id is one film, and no namesake of itself.
    evidence.namesake_listed =
        alike.size() > 1 && !listings_of_one_stream(index.catalog(), evidence.kind, alike);
}

TitleEvidence evidence_of(const TitleIndex& index, Position position)
{
    TitleEvidence evidence = evidence_of(index.catalog(), position);
    note_shared(evidence, index);
    return evidence;
}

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
    return std::nullopt;
}

EntryPlacer::EntryPlacer(const IdentityMaps& identities, const TitleIndex& index)
    : catalog_(index.catalog()), identities_(identities), index_(index)
{}

std::optional<Position> EntryPlacer::title(ItemKind kind, std::string_view identifier,
                                           const TitleEvidence& evidence) const
{
    if (evidence.kind != kind) {
        return std::nullopt;
    }
    // An entry that showed nowhere in the list before cannot tell that its title did not leave meanwhile and
    // another take its identifier: it comes back by it only where all else recorded agrees too, or, renamed,
    // where it bears the recorded picture, given, which no other title bears, the recorded time added and
    // category: another title come to the identifier would bring a picture of its own. A playlist's stream at
    // the recorded address that bears that picture is the stream though another group lists it now: a
    // provider drops a stream from one of the groups that listed it.
    const auto placed = [&](Position found) -> std::optional<Position> {
        const CatalogItem& title = catalog_.item(found);
        const std::string_view cover = cover_of(title.logo_url);
        const bool same_category = category_of(title) == evidence.category;
        const bool marks_agree =
            cover == cover_of(evidence.cover) && title.added_at == evidence.added && same_category;
        const bool all_agree =
            marks_agree && folded(name_of(title)) == folded(evidence.name) && title.year == evidence.year;
        const ItemList& titles = catalog_.list(kind);
        const auto its_listing = [&](ItemIndex other) {
            return other == found.index || listings_of_one_address(titles[other], title)
                   || listings_of_one_stream(catalog_, kind, {other, found.index});
        };
        const bool at_recorded_address =
            catalog_.source_type == PLAYLIST_SOURCE && same_address(evidence.address, title.stream_url);
        // A playlist's backup of the stream, at another address under the recorded guide id, bearing its
        // picture and a name of its work, is the stream too: the picture stays its own beside it. Only where
        // the guide id is the stream's own, held by none but its listings and such backups: a dummy one on
        // every entry, beside a placeholder picture, tells nothing.
        const auto of_its_work = [&](ItemIndex other) {
            const CatalogItem& backup = titles[other];
            return cover_of(backup.logo_url) == cover
                   && of_one_work(kind, name_of(backup), name_of(title), backup.year, title.year);
        };
        const auto its_backup = [&](ItemIndex other) {
            return at_recorded_address && !title.provider_id.empty()
                   && title.provider_id == evidence.identifier
                   && titles[other].provider_id == title.provider_id
                   && std::ranges::all_of(
                       index_.with_identifier(kind, title.provider_id),
                       [&](ItemIndex holder) { return its_listing(holder) || of_its_work(holder); });
        };
        const bool own_picture = cover == cover_of(evidence.cover) && title.added_at == evidence.added
                                 && (same_category || at_recorded_address) && !cover.empty()
                                 && std::ranges::all_of(index_.with_cover(kind, cover), [&](ItemIndex other) {
                                        return its_listing(other) || its_backup(other);
                                    });
        // Of a title of no picture, a time added that no other title bears, as a server stamps one film,
        // tells it as well; a batch of films added at one time shares it. Looked for only where nothing else
        // tells.
        const auto own_time_added = [&] {
            if (!marks_agree || title.added_at.empty()) {
                return false;
            }
            for (ItemIndex other = 0; other < titles.size(); ++other) {
                if (titles[other].added_at == title.added_at && !its_listing(other)) {
                    return false;
                }
            }
            return true;
        };
        // Of a playlist's stream at the recorded address, its guide id, recorded and held by no other title
        // but its listings, tells it as its own picture would: a stream come to the address would bring its
        // own or none. Versions of a channel share one, and a dummy one is on every entry.
        const auto own_guide_id = [&] {
            return at_recorded_address && marks_agree && !title.provider_id.empty()
                   && title.provider_id == evidence.identifier
                   && std::ranges::all_of(index_.with_identifier(kind, title.provider_id), its_listing);
        };
        // Nor where a title alike in all was listed beside it then or is now: the identifier that told the
        // two apart may have passed from the one to the other while the entry showed nowhere.
        const bool look_alike = evidence.namesake_listed || looks_as_recorded(index_, &evidence, found);
        if (witness_against(found, evidence)
            || (!evidence.shown
                && ((!all_agree && !own_picture && !own_time_added() && !own_guide_id()) || look_alike))) {
            return std::nullopt;
        }
        return found;
    };
    if (const auto found = named_title_agrees(kind, identifier, evidence)) {
        return placed(*found);
    }
    if (const auto found = same_identifier_or_address(kind, evidence)) {
        return placed(*found);
    }
    return same_whole_name_and_year(kind, evidence);
}

/// Step 1: the title that the key names, where it has the recorded identifier or address. Where either
/// is a place, the entry must have shown in the list before, the title must bear the recorded name, cover,
/// `added` time and category, and any namesake must differ from it in an address, a cover, an `added` time or
/// a category.
std::optional<Position> EntryPlacer::named_title_agrees(ItemKind kind, std::string_view identifier,
                                                        const TitleEvidence& evidence) const
{
    const std::optional<Position> held = identities_.find(kind, identifier);
    if (!held) {
        return std::nullopt;
    }
    const CatalogItem& title = catalog_.item(*held);
    const bool same_identifier = !evidence.identifier.empty() && title.provider_id == evidence.identifier;
    const bool at_address = same_address(evidence.address, title.stream_url);
    const bool place =
        evidence.place || title.loose_identity || shared_by_titles(index_, kind, title.provider_id);
    // A place names whatever stands there now; where an address was recorded, only it tells the stream. A
    // title known by neither, such as a playlist's series, is known by its name.
    const bool known_by_name = evidence.identifier.empty() && evidence.address.empty();
    const bool agrees =
        known_by_name
        || (place ? (evidence.address.empty() ? same_identifier : at_address)
                  : at_address || (same_identifier && !other_stream_under_identifier(evidence, title)));
    if (!agrees) {
        return std::nullopt;
    }
    if (!place && !known_by_name) {
        return held;
    }
    // A place that its entry has left, in a list that showed it nowhere, may have been taken by another; and
    // one of namesakes alike in all could be either.
    if (!evidence.shown || (evidence.namesake_listed && evidence.address.empty())) {
        return std::nullopt;
    }
    // What a place names changes with the list: whatever else was recorded, or not, must agree as well. The
    // listings of one stream are one title under one key: the recorded category is that of any of them.
    const ItemList& titles = catalog_.list(kind);
    std::vector<ItemIndex> listings = index_.with_identifier(kind, title.provider_id);
    if (!listings_of_one_stream(catalog_, kind, listings)) {
        listings = {held->index};
    }
    const std::string name = folded(name_of(title));
    const auto in_recorded_group = [&](ItemIndex listing) {
        return category_of(titles[listing]) == evidence.category;
    };
    // A playlist's stream listed under one name in several groups, none of them the recorded one: that group
    // was renamed, and tells nothing. The listing that the key names, by its place among them, is the one.
    bool group_renamed = false;
    if (catalog_.source_type == PLAYLIST_SOURCE && at_address) {
        std::vector<ItemIndex> stream = index_.with_address(kind, title.stream_url, true);
        std::erase_if(stream,
                      [&](ItemIndex listing) { return !listings_of_one_address(titles[listing], title); });
        group_renamed = stream.size() > 1 && std::ranges::none_of(stream, in_recorded_group);
        if (group_renamed) {
            listings = std::move(stream);
        }
    }
    const std::vector<ItemIndex> namesakes = index_.named(kind, name_of(title));
    const bool alone = std::ranges::all_of(namesakes, [&](ItemIndex other) {
        return other == held->index || std::ranges::find(listings, other) != listings.end();
    });
    // Of a title that no namesake shares its name with, a new poster or a time added set right leaves it the
    // same film, where the other of the two, given, vouches for it. Where neither does, the name alone cannot
    // tell it from another film of that name put in its place.
    const bool same_cover = cover_of(title.logo_url) == cover_of(evidence.cover);
    const bool same_added = title.added_at == evidence.added;
    const bool looks_recorded = (same_cover && same_added)
                                || (alone
                                    && ((same_added && !evidence.added.empty())
                                        || (same_cover && !cover_of(evidence.cover).empty())));
    if (name != folded(evidence.name) || !looks_recorded
        || (!group_renamed && std::ranges::none_of(listings, in_recorded_group))) {
        return std::nullopt;
    }
    const auto told_apart = [&](const CatalogItem& namesake) {
        const auto tells = [&](std::string_view own, std::string_view other, std::string_view recorded) {
            return own != other && own == recorded;
        };
        // A whole address tells two listings at one address of two queries apart within a list.
        return (!evidence.address.empty()
                && (tells(title.stream_url, namesake.stream_url, evidence.address)
                    || tells(address_without_query(title.stream_url),
                             address_without_query(namesake.stream_url),
                             address_without_query(evidence.address))))
               || tells(cover_of(title.logo_url), cover_of(namesake.logo_url), cover_of(evidence.cover))
               || tells(title.added_at, namesake.added_at, evidence.added)
               || tells(category_of(title), category_of(namesake), evidence.category);
    };
    for (const ItemIndex other : namesakes) {
        if (std::ranges::find(listings, other) == listings.end() && other != held->index
            && !told_apart(titles[other])) {
            return std::nullopt;
        }
    }
    return held;
}

/// The titles whose own identifier, not a place, is `identifier`: a place that bears the number of a stream
/// id names whatever stands there.
std::vector<ItemIndex> EntryPlacer::own_holders(ItemKind kind, std::string_view identifier) const
{
    // A playlist's `looseIdentity` is of what its key was made of; its identifier is a place where shared.
    // The listings of one stream are one title: the one that their key names.
    std::vector<ItemIndex> found = holding_as_own(catalog_, kind, index_.with_identifier(kind, identifier));
    if (found.size() > 1 && listings_of_one_stream(catalog_, kind, found)) {
        one_of_its_listings(kind, found);
    } else if (found.size() > 1) {
        found.clear();
    }
    return found;
}

/// Step 2: the one title with the recorded identifier, where that was no place, or at the recorded address,
/// whose name shares a word or a number with the recorded one.
std::optional<Position> EntryPlacer::same_identifier_or_address(ItemKind kind,
                                                                const TitleEvidence& evidence) const
{
    std::set<ItemIndex> candidates;
    if (!evidence.place && !evidence.identifier.empty()) {
        for (const ItemIndex index : own_holders(kind, evidence.identifier)) {
            if (!other_stream_under_identifier(evidence, catalog_.list(kind)[index])) {
                candidates.insert(index);
            }
        }
    }
    if (!evidence.address.empty()) {
        std::vector<ItemIndex> found = index_.with_address(kind, evidence.address, true);
        if (found.empty()) {
            found = index_.with_address(kind, evidence.address, false);
        }
        // A provider that moves its streams to another host keeps their paths: where no address is the
        // recorded one, the one entry at its path, or the listings there of one stream in several groups,
        // which the recorded group tells apart below. Entries there of several addresses are other streams.
        const ItemList& titles = catalog_.list(kind);
        if (found.empty()) {
            if (std::vector<ItemIndex> on_path = index_.on_path(kind, evidence.address);
                !on_path.empty() && std::ranges::all_of(on_path, [&](ItemIndex index) {
                    return listings_of_one_address(titles[index], titles[on_path.front()]);
                })) {
                found = std::move(on_path);
            }
        }
        // A shared address names none of its titles, but for one stream listed in several groups under one
        // name: its group tells the listing, whether it was listed so when recorded or is now. Listed at it
        // alone now under the recorded name, or renamed but bearing the recorded picture, which no other
        // title bears, it is that stream, whose listing in the recorded group has left or moved to another
        // address.
        const auto own_recorded_picture = [&](ItemIndex index) {
            const std::string_view cover = cover_of(titles[index].logo_url);
            return !cover.empty() && cover == cover_of(evidence.cover)
                   && std::ranges::all_of(index_.with_cover(kind, cover), [&](ItemIndex other) {
                          return other == index || listings_of_one_address(titles[other], titles[index]);
                      });
        };
        const bool listed_alone = found.size() == 1
                                  && (folded(name_of(titles[found.front()])) == folded(evidence.name)
                                      || own_recorded_picture(found.front()));
        if ((evidence.shared_address || found.size() > 1) && !found.empty() && !listed_alone) {
            const std::string name = folded(name_of(titles[found.front()]));
            const bool one_stream = std::ranges::all_of(
                found, [&](ItemIndex index) { return folded(name_of(titles[index])) == name; });
            std::erase_if(found, [&](ItemIndex index) {
                return !one_stream || evidence.category.empty()
                       || category_of(titles[index]) != evidence.category;
            });
        }
        candidates.insert(found.begin(), found.end());
    }
    if (candidates.size() != 1) {
        return std::nullopt;
    }
    const Position found{kind, *candidates.begin()};
    const CatalogItem& title = catalog_.item(found);
    // A name translated into one of no shared word ("Cars" to "Carros", to another script) is the same
    // film where the cover that it alone bears, its time added, given, and its year are as recorded. A cover
    // alone may be a placeholder that the list gives one film, and another film put in its place keeps.
    const std::string_view cover = cover_of(title.logo_url);
    const bool marked_as_recorded = !cover.empty() && cover == cover_of(evidence.cover)
                                    && index_.with_cover(kind, cover).size() == 1 && !evidence.added.empty()
                                    && title.added_at == evidence.added && title.year == evidence.year;
    return share_a_word(evidence.name, name_of(title)) || marked_as_recorded ? std::optional(found)
                                                                             : std::nullopt;
}

/// Step 3, where no title holds the recorded identifier or address: the one version of the work that the
/// recorded cover or `added` time singles out, where it bears the whole recorded name and year; else the one
/// title of the whole recorded name and year, cover and `added` time, where no other title is a version of
/// its work and the entry showed in the list before beside no namesake: nothing else tells it from one that
/// came later.
std::optional<Position> EntryPlacer::same_whole_name_and_year(ItemKind kind,
                                                              const TitleEvidence& evidence) const
{
    const WorkKey work = work_of(kind, evidence.name);
    // Where its own identifier or its address is still listed, its title is there under another name.
    if ((!evidence.place && !evidence.identifier.empty() && !own_holders(kind, evidence.identifier).empty())
        || (!evidence.address.empty() && !evidence.shared_address
            && !index_.with_address(kind, evidence.address, false).empty())) {
        return std::nullopt;
    }
    const std::string name = folded(evidence.name);
    const ItemList& titles = catalog_.list(kind);
    if (name.empty()) {
        return std::nullopt;
    }
    const std::vector<ItemIndex> versions = index_.versions(kind, evidence.name);
    const auto whole_name = [&](const CatalogItem& title) {
        return title.year == evidence.year && folded(name_of(title)) == name;
    };
    // At another address, a playlist's namesake is another stream.
    const auto other_stream = [&](const CatalogItem& title) {
        return !evidence.address.empty() && !title.stream_url.empty()
               && address_without_query(title.stream_url) != address_without_query(evidence.address);
    };
    // A recorded cover or time added that one version of the work alone bears tells it from the others.
    // A version of another cover or time added than the recorded one is another film, whatever else it
    // shares: panels add films in batches of one time.
    // A namesake of another category than the recorded is another title: the two may have been listed side
    // by side, and a placeholder cover or a batch's time added tells neither. Of one stream listed in
    // several, any of its listings in the recorded one.
    const auto of_another_category = [&](ItemIndex index) {
        if (evidence.category.empty() || category_of(titles[index]) == evidence.category) {
            return false;
        }
        const CatalogItem& title = titles[index];
        std::vector<ItemIndex> listings = catalog_.source_type == PLAYLIST_SOURCE
                                              ? index_.with_address(kind, title.stream_url, true)
                                              : index_.with_identifier(kind, title.provider_id);
        std::erase_if(listings, [&](ItemIndex listing) {
            return catalog_.source_type == PLAYLIST_SOURCE
                       ? !listings_of_one_address(titles[listing], title)
                       : !listings_of_one_stream(catalog_, kind, {listing, index});
        });
        return std::ranges::none_of(
            listings, [&](ItemIndex listing) { return category_of(titles[listing]) == evidence.category; });
    };
    std::vector<ItemIndex> singled;
    std::vector<ItemIndex> in_group; ///< of those, the listings of the recorded stream in the recorded group
    for (const ItemIndex index : versions) {
        const CatalogItem& title = titles[index];
        if (of_another_category(index)) {
            continue;
        }
        // One stream in two groups is told by its group.
        const bool same_stream_group = !evidence.category.empty()
                                       && same_address(evidence.address, title.stream_url)
                                       && category_of(title) == evidence.category;
        if (!other_stream(title) && !differs(cover_of(title.logo_url), cover_of(evidence.cover))
            && !differs(title.added_at, evidence.added)
            && ((!cover_of(evidence.cover).empty() && cover_of(title.logo_url) == cover_of(evidence.cover))
                || (!evidence.added.empty() && title.added_at == evidence.added) || same_stream_group)) {
            singled.push_back(index);
            if (same_stream_group) {
                in_group.push_back(index);
            }
        }
    }
    // The listings of one stream bear one cover: its group tells which it was saved on.
    if (singled.size() > 1 && in_group.size() == 1) {
        singled = in_group;
    }
    one_of_its_listings(kind, singled);
    // Unless a namesake of that list bore them too, and no address tells the two: the one left may be either.
    if (singled.size() == 1) {
        return whole_name(titles[singled.front()]) && !(evidence.namesake_listed && evidence.address.empty())
                   ? std::optional(Position{kind, singled.front()})
                   : std::nullopt;
    }
    // By the name alone, only where the entry's title was there to be told from a namesake that came later.
    if (!evidence.shown || evidence.namesake_listed) {
        return std::nullopt;
    }
    // No work is made of a name of no letter a to z: beside a version of such a name, which may be the title
    // renamed, the name tells nothing. The cover or time added that singles one out above still does.
    if (work.name == 0 && std::ranges::any_of(versions, [&](ItemIndex index) {
            return folded(name_of(titles[index])) != name;
        })) {
        return std::nullopt;
    }
    // Namesakes that their category alone tells apart: the one of the work in the recorded category, where it
    // bears the whole recorded name and year and its cover and time added are the recorded ones or not given.
    if (!evidence.category.empty()) {
        std::vector<ItemIndex> in_category;
        for (const ItemIndex index : versions) {
            if (category_of(titles[index]) == evidence.category && !other_stream(titles[index])) {
                in_category.push_back(index);
            }
        }
        if (in_category.size() == 1) {
            const CatalogItem& title = titles[in_category.front()];
            if (whole_name(title) && !differs(cover_of(title.logo_url), cover_of(evidence.cover))
                && !differs(title.added_at, evidence.added)
                && std::ranges::count_if(versions, [&](ItemIndex index) { return whole_name(titles[index]); })
                       > 1) {
                return Position{kind, in_category.front()};
            }
        }
    }
    std::vector<ItemIndex> named;
    for (const ItemIndex index : versions) {
        const CatalogItem& title = titles[index];
        if (cover_of(title.logo_url) == cover_of(evidence.cover) && title.added_at == evidence.added
            && !other_stream(title) && whole_name(title) && !of_another_category(index)) {
            named.push_back(index);
        }
    }
    const std::vector<ItemIndex> listings = named;
    one_of_its_listings(kind, named);
    if (named.size() != 1) {
        return std::nullopt;
    }
    const ItemIndex found = named.front();
    // Remakes of other years are other works; a version without a year may be of any.
    const std::int32_t year = titles.facts(found).version.work.year;
    const bool other_version = std::ranges::any_of(versions, [&](ItemIndex index) {
        const std::int32_t other = titles.facts(index).version.work.year;
        return std::ranges::find(listings, index) == listings.end() && index != found
               && (other == year || other == 0 || year == 0);
    });
    return other_version ? std::nullopt : std::optional(Position{kind, found});
}

/// Of the listings of one stream id (a film listed twice, or in several categories), the one that their key
/// names: they are one title.
void EntryPlacer::one_of_its_listings(ItemKind kind, std::vector<ItemIndex>& titles) const
{
    if (titles.size() > 1 && listings_of_one_stream(catalog_, kind, titles)) {
        const auto named = identities_.find(kind, identity_of(catalog_.list(kind)[titles.front()]));
        titles = named ? std::vector<ItemIndex>{named->index} : std::vector<ItemIndex>();
    }
}

/// Against a title that an identifier or an address names: another title of the kind bears the recorded
/// cover, or the recorded whole name and year, where this one does not, or, of the versions of its work,
/// another agrees in its time added where this one disagrees. The two witnesses disagree, and the entry shows
/// nowhere.
bool EntryPlacer::witness_against(Position matched, const TitleEvidence& evidence) const
{
    const ItemList& titles = catalog_.list(matched.kind);
    const CatalogItem& title = titles[matched.index];
    // A picture and a time added of its own, both given and both other than those recorded: another title has
    // taken the identifier or the address.
    if (differs(cover_of(title.logo_url), cover_of(evidence.cover))
        && differs(title.added_at, evidence.added)) {
        return true;
    }
    // Names of two works that share a word or a year alone are told by all else: a translation keeps the
    // year, the cover, the time added and a playlist's guide id. One given where none was recorded, a year
    // too, is another title's, and so is another guide id where one was recorded.
    if (!of_one_work(matched.kind, evidence.name, name_of(title), evidence.year, title.year)
        && (cover_of(title.logo_url) != cover_of(evidence.cover) || title.added_at != evidence.added
            || title.year != evidence.year
            || (catalog_.source_type == PLAYLIST_SOURCE && !evidence.identifier.empty()
                && !title.provider_id.empty() && title.provider_id != evidence.identifier))) {
        return true;
    }
    // A cover is a title's own picture: another title that bears the recorded one, where this one does not,
    // is the one the entry was saved for, or a sign that the list has been dealt anew. One whose name shares
    // no word with the recorded bears a placeholder that the two shared, which this one has left.
    if (!cover_of(evidence.cover).empty() && cover_of(title.logo_url) != cover_of(evidence.cover)
        && std::ranges::any_of(
            index_.with_cover(matched.kind, cover_of(evidence.cover)), [&](ItemIndex index) {
                const CatalogItem& other = titles[index];
                return index != matched.index && share_a_word(evidence.name, name_of(other));
            })) {
        return true;
    }
    const std::string name = folded(evidence.name);
    if (name.empty()) {
        return false;
    }
    const auto whole_name = [&](const CatalogItem& other) {
        return other.year == evidence.year && folded(name_of(other)) == name;
    };
    const bool named_so = whole_name(title);
    // A playlist's backup stream of the title: at another address, bearing the recorded name and all else
    // that the title and the record bear, picture, time added and group, where a title alike in all to the
    // record was listed beside it when the entry last showed. It names nothing new against the address: it
    // was there then, beside the title that the entry showed on.
    const auto backup_stream = [&](const CatalogItem& other) {
        return catalog_.source_type == PLAYLIST_SOURCE && evidence.namesake_listed && whole_name(other)
               && cover_of(title.logo_url) == cover_of(evidence.cover)
               && cover_of(other.logo_url) == cover_of(evidence.cover) && title.added_at == evidence.added
               && other.added_at == evidence.added && category_of(title) == evidence.category
               && category_of(other) == evidence.category;
    };
    // Also where no work is made of the name (of no letter a to z). A remake of another year is another work.
    // The listings of a playlist's stream in other groups are the stream itself, whatever year a group gives.
    for (const ItemIndex index : index_.versions(matched.kind, evidence.name)) {
        const CatalogItem& other = titles[index];
        if (index == matched.index
            || (catalog_.source_type == PLAYLIST_SOURCE && listings_of_one_address(other, title))
            || (other.year != evidence.year && other.year != 0 && evidence.year != 0)
            || backup_stream(other)) {
            continue;
        }
        // A namesake of the whole name agrees in a cover, or a time added, that is recorded as none as well.
        const bool namesake = whole_name(other);
        // But one of another category than the recorded is told from the title in the recorded one, which is
        // never found by its name: a stream renamed with a tag, or translated (all else as recorded, above),
        // beside a copy of it in another group.
        const bool other_group = !evidence.category.empty() && category_of(title) == evidence.category
                                 && category_of(other) != evidence.category;
        if ((namesake && !named_so && !other_group)
            || (namesake && cover_of(other.logo_url) == cover_of(evidence.cover)
                && cover_of(title.logo_url) != cover_of(evidence.cover))
            || ((namesake || !other.added_at.empty()) && other.added_at == evidence.added
                && title.added_at != evidence.added && (namesake || !title.added_at.empty()))) {
            return true;
        }
    }
    return false;
}

std::optional<std::int32_t> place_episode(const Catalog& catalog, Position series, std::string_view part,
                                          const EpisodeEvidence& evidence, bool shown_before)
{
    const CatalogItem& record = catalog.item(series);
    const auto& episodes = record.episode_items;
    const auto agrees = [&](const EpisodeItem& episode) {
        if (!evidence.identifier.empty() || !evidence.address.empty()) {
            return (!evidence.identifier.empty() && own_identifier(episode) == evidence.identifier)
                   || same_address(evidence.address, episode.stream_url);
        }
        return folded(episode.title) == folded(evidence.name);
    };
    const auto bears_recorded = [&](const EpisodeItem& episode) {
        const EpisodeNumbers numbers = episode_numbers(episode);
        return numbers.season == evidence.season && numbers.number == evidence.number
               && folded(episode.title) == folded(evidence.name);
    };
    // Beside its id, the provider's time added and picture tell one episode from another, where it gives
    // them; a record written before they were kept says nothing of them.
    const auto given_otherwise = [&](const EpisodeItem& episode) {
        const std::string_view added = episode.added_at;
        const std::string_view picture = cover_of(episode.logo_url);
        return (evidence.added && !evidence.added->empty() && !added.empty() && *evidence.added != added)
               || (evidence.picture && !evidence.picture->empty() && !picture.empty()
                   && cover_of(*evidence.picture) != picture);
    };
    const bool marked_by_provider =
        evidence.added && evidence.picture && (!evidence.added->empty() || !evidence.picture->empty());
    const auto bears_marks = [&](const EpisodeItem& episode) {
        return marked_by_provider && episode.added_at == *evidence.added
               && cover_of(episode.logo_url) == cover_of(*evidence.picture);
    };
    std::vector<std::int32_t> named;
    std::vector<std::int32_t> by_evidence;
    std::vector<std::int32_t> by_name;
    std::vector<std::int32_t> bearers; ///< of the recorded name and number, at any stream
    std::vector<std::int32_t> marked;  ///< of the recorded time added and picture
    for (std::size_t index = 0; index < episodes.size(); ++index) {
        const EpisodeItem& episode = episodes[index];
        const auto at = static_cast<std::int32_t>(index);
        if (bears_marks(episode)) {
            marked.push_back(at);
        }
        if (episode_part(record, episode) == part) {
            named.push_back(at);
        }
        if ((!evidence.identifier.empty() && own_identifier(episode) == evidence.identifier)
            || same_address(evidence.address, episode.stream_url)) {
            by_evidence.push_back(at);
        }
        // At another stream than the recorded one, an episode of its name and number is another: one
        // listed again under it, say, which took its number from it.
        const bool other_stream = !evidence.address.empty() && !episode.stream_url.empty()
                                  && stream_path(evidence.address) != stream_path(episode.stream_url);
        if (bears_recorded(episode)) {
            bearers.push_back(at);
            if (!other_stream) {
                by_name.push_back(at);
            }
        }
    }
    // As for a title, a second witness against a match by identifier or address: the matched episode bears
    // a time added or a picture other than the recorded one, as when ids are dealt anew; or another episode
    // bears the recorded name and number where the matched one does not. That is told apart from an episode
    // put in before it, which moves the others' names and numbers on, only where the matched one alone bears
    // the recorded time added and picture: then it follows its id. Else either could be, so it shows on
    // neither. And one that showed nowhere in the list before, whose episode may have left and its id gone
    // to another, comes back only as it was.
    const auto witnessed = [&](std::int32_t matched) -> std::optional<std::int32_t> {
        const auto& episode = episodes[static_cast<std::size_t>(matched)];
        if (given_otherwise(episode)) {
            return std::nullopt;
        }
        if (marked.size() == 1 && marked.front() == matched) {
            return matched;
        }
        const bool against = !bears_recorded(episode) && (!bearers.empty() || !shown_before);
        return against ? std::nullopt : std::optional(matched);
    };
    // The same three steps within the series.
    if (named.size() == 1 && agrees(episodes[static_cast<std::size_t>(named.front())])) {
        return witnessed(named.front());
    }
    // An episode's title is often given later ("Ep Dois" becomes "Episódio 2", or its own name): at its
    // recorded season and number, its own identifier or address names it whatever its title now says.
    if (by_evidence.size() == 1) {
        const EpisodeItem& episode = episodes[static_cast<std::size_t>(by_evidence.front())];
        const EpisodeNumbers numbers = episode_numbers(episode);
        if (share_a_word(evidence.name, episode.title)
            || (numbers.season == evidence.season && numbers.number == evidence.number)) {
            return witnessed(by_evidence.front());
        }
    }
    // Where its identifier or address is listed, its episode is there under another name. As for a title,
    // an episode that showed nowhere in the list before may have left, and another been renamed to its name
    // and number since.
    if (by_evidence.empty() && by_name.size() == 1 && shown_before) {
        return by_name.front();
    }
    return std::nullopt;
}

namespace {

/// One stored entry and where its evidence places it.
struct Placement {
    std::string key;                    ///< as stored
    std::optional<std::string> present; ///< nothing for nowhere
    bool named = false;                 ///< its key names a title of the list
    const TitleEvidence* stored = nullptr;
    TitleEvidence shown; ///< the evidence of where it shows
    /// A title of the list bears the whole name, year, cover, time added and category recorded.
    bool look_alike_listed = false;
    /// Of an episode that its evidence places nowhere, the series that it found.
    std::optional<Position> series;
    /// Without stored evidence, that of the title its key names, which it takes: kept, as shown nowhere,
    /// where it shows nowhere, so that the next list does not take it for an entry that showed there.
    std::optional<TitleEvidence> taken;
};

/// Whether the entry leaves its key: one whose evidence cannot be read never moves.
bool moves_away(const Placement& placement)
{
    return placement.present && *placement.present != placement.key
           && (placement.stored == nullptr || !placement.stored->unknown);
}

/// The evidence of an entry that shows nowhere, as it is kept: marked so, with the look-alike listed now.
TitleEvidence as_shown_nowhere(const Placement& placement)
{
    TitleEvidence unshown = *placement.stored;
    unshown.shown = false;
    unshown.namesake_listed = unshown.namesake_listed || placement.look_alike_listed;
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
        staying.shown = as_shown_nowhere(staying);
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
            if (placement.stored != nullptr
                && (placement.stored->shown
                    || (placement.look_alike_listed && !placement.stored->namesake_listed))) {
                unshown = *placement.stored;
            } else if (placement.stored == nullptr) {
                unshown = std::move(placement.taken);
            }
            if (unshown) {
                unshown->shown = false;
                unshown->namesake_listed = unshown->namesake_listed || placement.look_alike_listed;
                renamed.evidence.record(evidence_key(placement.key), std::move(*unshown));
            }
            continue;
        }
        if (*placement.present != placement.key) {
            moved(placement.key, *placement.present);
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
