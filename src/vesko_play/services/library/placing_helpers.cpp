/*
 * Reduces titles, episodes, stored evidence and progress keys to forms that can be compared, and
 * answers from them whether an identifier or a record points at one title or at several. The
 * catalogue's source type steers much of this: playlist titles are told apart by stream path, a
 * server's by provider id, unless their identity is loose. The functions keep no state; those that
 * search go through the `TitleIndex` they are given and the catalogue behind it. Several results
 * are views, so the text they were taken from must outlive them.
 */
#include "vesko_play/services/library/placing_helpers.h"

#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/library/watch_progress.h"

#include <algorithm>

namespace vesko::placing {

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

std::string_view cover_of(std::string_view address)
{
    return address_without_query(address);
}

// Builds a bare item with just a name and, except for channels, a type, so that the key comes from
// the same `title_identity` and `work_key` rule as that of a listed title.
WorkKey work_of(ItemKind kind, std::string_view name)
{
    CatalogItem named;
    named.title = name;
    if (kind != ItemKind::Channel) {
        named.type = type_word(kind);
    }
    return work_key(title_identity(named));
}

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

std::string episode_part(const CatalogItem& series, const EpisodeItem& episode)
{
    const std::string key = episode_progress_key(series, episode);
    // The key is the prefix, the series identity, one separator and then the episode's part; the 1
    // skips the separator. `parts_of` cuts at the same place, so a change to the key's layout must
    // reach both.
    return key.substr(EPISODE_KEY_PREFIX.size() + identity_of(series).view().size() + 1);
}

std::string_view own_identifier(const EpisodeItem& episode)
{
    return episode.provider_id.or_else(episode.id);
}

// Copies every text, so the evidence can outlive the episode and its catalogue.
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

// Gives nothing for a key that is neither a film's nor an episode's. The episode part is a view
// into `key`, which must stay alive as long as the result is used.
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

// No holders gives false, while a single server title with its own identifier gives true, as it is
// compared with itself.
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

std::vector<ItemIndex> holding_as_own(const Catalog& catalog, ItemKind kind, std::vector<ItemIndex> found)
{
    if (catalog.source_type != PLAYLIST_SOURCE) {
        std::erase_if(found,
                      [&](ItemIndex index) { return catalog.list(kind)[index].loose_identity.value(); });
    }
    return found;
}

// The callback returns true to go on and false to stop at a proof of sharing. With holders A, a
// second listing of A, and B, the first is remembered, the second passes and B ends the search:
// shared. None or one gives false. In a playlist any second holder is enough, since
// `listings_of_one_stream` is false there.
bool shared_by_titles(const TitleIndex& index, ItemKind kind, std::string_view identifier)
{
    const Catalog& catalog = index.catalog();
    const ItemList& titles = catalog.list(kind);
    std::optional<ItemIndex> first;
    // Up to the first holder, as its own, that is no listing of the first one's stream.
    return !index.all_with_identifier(kind, identifier, [&](ItemIndex holder) {
        if (catalog.source_type != PLAYLIST_SOURCE && titles[holder].loose_identity) {
            return true;
        }
        if (!first) {
            first = holder;
            return true;
        }
        return listings_of_one_stream(catalog, kind, {*first, holder});
    });
}

std::string mark_of(const Catalog& catalog, const CatalogItem& title)
{
    if (catalog.source_type == PLAYLIST_SOURCE) {
        return std::string(stream_path(title.stream_url));
    }
    return title.loose_identity ? std::string() : std::string(title.provider_id);
}

// Must yield the same form as the overload for a listed title, because `alike_marks` compares the
// two as plain text. Here a recorded address, not the source type, selects the stream path.
std::string mark_of(const TitleEvidence& evidence)
{
    if (!evidence.address.empty()) {
        return std::string(stream_path(evidence.address));
    }
    return evidence.place ? std::string() : evidence.identifier;
}

namespace {

/// Whether `title`, of the recorded name, bears the recorded year, cover, time added and category.
bool alike_in_all(const CatalogItem& title, const TitleEvidence& evidence)
{
    return title.year == evidence.year && cover_of(title.logo_url) == cover_of(evidence.cover)
           && title.added_at == evidence.added && category_of(title) == evidence.category;
}

} // namespace

std::optional<std::vector<std::string>> alike_marks(const TitleIndex& index, const TitleEvidence& evidence)
{
    const std::string own = mark_of(evidence);
    if (own.empty()) {
        return std::nullopt;
    }
    const Catalog& catalog = index.catalog();
    const ItemList& titles = catalog.list(evidence.kind);
    std::vector<std::string> marks;
    for (const ItemIndex at : index.named(evidence.kind, evidence.name)) {
        if (!alike_in_all(titles[at], evidence)) {
            continue;
        }
        std::string mark = mark_of(catalog, titles[at]);
        if (mark.empty()) {
            // One alike title without a mark makes the whole answer unknown, which differs from an
            // empty list: that one says no other mark was found.
            return std::nullopt;
        }
        if (mark != own) {
            marks.push_back(std::move(mark));
        }
    }
    // `unique` joins only neighbours, hence the sort. With the own mark "7", finding "9", "7",
    // "8", "9" gives "8", "9".
    std::ranges::sort(marks);
    marks.erase(std::ranges::unique(marks).begin(), marks.end());
    return marks;
}

bool looks_as_recorded(const TitleIndex& index, const TitleEvidence* stored, std::optional<Position> named,
                       std::optional<Position> found)
{
    if (stored == nullptr || stored->unknown) {
        return false;
    }
    const TitleEvidence& evidence = *stored;
    const ItemList& titles = index.catalog().list(evidence.kind);
    return std::ranges::any_of(index.named(evidence.kind, evidence.name), [&](ItemIndex at) {
        const CatalogItem& title = titles[at];
        const auto is = [&](std::optional<Position> position) {
            // The kind is compared as well, since an index means a place only within the list of
            // its kind.
            return position && position->kind == evidence.kind && position->index == at;
        };
        return !is(named) && !is(found) && alike_in_all(title, evidence);
    });
}

} // namespace vesko::placing
