#include "vesko_play/services/library/renamed_entries.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/catalog/renamed_titles.h"
#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vesko {
namespace {

/// The present identity of an episode part ("s2:e5" or an episode's identity) of `series`.
std::string present_episode(const CatalogItem& series, std::string_view part)
{
    const auto& episodes = series.episode_items;
    const auto held = std::ranges::find_if(episodes, [&](const EpisodeItem& episode) {
        return episode.id.or_else(episode.provider_id) == part;
    });
    if (episodes.empty() || held != episodes.end()) {
        return std::string(part);
    }
    const auto index =
        RenamedTitles::of(episodes, [](const EpisodeItem& item) { return item.id.view(); }).find(part);
    return std::string(index ? episodes[*index].id.view() : part);
}

/// The titles of one kind whose digest is loose, by the slug of their identifier. Such a digest may stand for
/// another title once the list has changed, but an unchanged name still tells the title.
class UnchangedTitles {
public:
    static UnchangedTitles of(const ItemList& titles)
    {
        UnchangedTitles found;
        std::uint32_t place = 0;
        for (const CatalogItem& title : titles) {
            if (const auto key = title.loose_identity ? renaming_key(title.id.view()) : std::nullopt) {
                found.by_slug_.emplace_back(key->slug, place);
            }
            ++place;
        }
        std::ranges::sort(found.by_slug_);
        return found;
    }

    std::optional<std::uint32_t> find(const ItemList& titles, std::string_view former_identifier) const
    {
        const auto former = renaming_key(former_identifier);
        if (!former) {
            return std::nullopt;
        }
        const auto [first, last] = std::ranges::equal_range(by_slug_, former->slug, {}, &Slug::first);
        if (last - first != 1) {
            return std::nullopt;
        }
        const CatalogItem& title = titles[first->second];
        // A slug keeps only the letters a to z and the digits: it tells a title that has no others.
        const bool spelt_in_full =
            text::is_ascii(normalize_text(title.title.view())) && !slugify(title.title.view(), "").empty();
        return spelt_in_full && renaming_key(title.id.view())->prefix == former->prefix
                   ? std::optional(first->second)
                   : std::nullopt;
    }

private:
    using Slug = std::pair<std::string_view, std::uint32_t>;
    std::vector<Slug> by_slug_; ///< views the titles' identifiers
};

/// Indexes a kind only when an entry has to be looked for there.
class Finder {
public:
    Finder(const Catalog& catalog, const IdentityMaps& identities)
        : catalog_(catalog), identities_(identities)
    {}

    /// The title of `identifier`, under its present name or its former one.
    std::optional<Position> title(ItemKind kind, std::string_view identifier)
    {
        if (const auto present = identities_.find(kind, identifier)) {
            return present;
        }
        const ItemList& titles = catalog_.list(kind);
        const auto kind_index = static_cast<std::size_t>(kind);
        std::optional<RenamedTitles>& renamed = by_digest_[kind_index];
        if (!renamed) {
            renamed = RenamedTitles::of(titles, [](const CatalogItem& item) { return item.id.view(); });
        }
        if (const auto index = renamed->find(identifier); index && !titles[*index].loose_identity) {
            return Position{kind, *index};
        }
        std::optional<UnchangedTitles>& unchanged = by_slug_[kind_index];
        if (!unchanged) {
            unchanged = UnchangedTitles::of(titles);
        }
        const auto index = unchanged->find(titles, identifier);
        return index ? std::optional(Position{kind, *index}) : std::nullopt;
    }

private:
    const Catalog& catalog_;
    const IdentityMaps& identities_;
    std::array<std::optional<RenamedTitles>, ITEM_KINDS.size()> by_digest_;
    std::array<std::optional<UnchangedTitles>, ITEM_KINDS.size()> by_slug_;
};

std::optional<std::string> present_key(Finder& finder, const Catalog& catalog, std::string_view key)
{
    if (const auto movie = movie_of_progress_key(key)) {
        const auto title = finder.title(ItemKind::Movie, *movie);
        return title ? std::optional(movie_progress_key(catalog.item(*title))) : std::nullopt;
    }
    const auto series_identity = series_of_progress_key(key);
    const auto series = series_identity ? finder.title(ItemKind::Series, *series_identity) : std::nullopt;
    if (!series) {
        return std::nullopt;
    }
    const CatalogItem& record = catalog.item(*series);
    const std::string_view part = key.substr(EPISODE_KEY_PREFIX.size() + series_identity->size() + 1);
    return fmt::format("{}{}:{}", EPISODE_KEY_PREFIX, identity_of(record).view(),
                       present_episode(record, part));
}

} // namespace

RenamedEntries find_renamed_entries(const Catalog& catalog, const IdentityMaps& identities,
                                    const ProgressRecords& progress, const Favorites& favorites)
{
    Finder finder(catalog, identities);
    RenamedEntries renamed;
    for (const auto& [key, record] : progress) {
        if (const auto present = present_key(finder, catalog, key); present && *present != key) {
            renamed.progress.emplace(key, *present);
        }
    }
    for (const Favorite& favorite : favorites) {
        const auto kind = std::ranges::find(ITEM_KINDS, favorite.type, type_word);
        const auto title = kind != ITEM_KINDS.end() ? finder.title(*kind, favorite.id) : std::nullopt;
        if (title && catalog.item(*title).id.view() != favorite.id) {
            renamed.favorites.push_back({.type = favorite.type,
                                         .former_id = favorite.id,
                                         .id = std::string(catalog.item(*title).id)});
        }
    }
    return renamed;
}

std::optional<std::string> present_progress_key(const Catalog& catalog, const IdentityMaps& identities,
                                                std::string_view key)
{
    Finder finder(catalog, identities);
    return present_key(finder, catalog, key);
}

std::map<std::string, std::string> renamed_episodes(const CatalogItem& series,
                                                    const ProgressRecords& progress)
{
    std::map<std::string, std::string> renamed;
    if (series.episode_items.empty()) {
        return renamed;
    }
    const std::string prefix = fmt::format("{}{}:", EPISODE_KEY_PREFIX, identity_of(series).view());
    for (auto entry = progress.lower_bound(prefix);
         entry != progress.end() && entry->first.starts_with(prefix); ++entry) {
        const std::string_view part = std::string_view(entry->first).substr(prefix.size());
        if (std::string present = present_episode(series, part); present != part) {
            renamed.emplace(entry->first, prefix + present);
        }
    }
    return renamed;
}

void move_renamed_progress(ProgressRecords& records, const std::map<std::string, std::string>& moves)
{
    for (const auto& [former, present] : moves) {
        const auto moved = records.find(former);
        if (moved == records.end()) {
            continue;
        }
        if (const auto [held, is_new] = records.try_emplace(present, moved->second);
            !is_new && moved->second.updated_at > held->second.updated_at) {
            held->second = moved->second;
        }
        records.erase(moved);
    }
}

MovedEntries move_renamed_entries(std::string_view source_fingerprint, const RenamedEntries& renamed,
                                  const WatchProgressStore& progress, const FavoriteStore& favorites)
{
    MovedEntries moved;
    const std::scoped_lock lock(LIBRARY_LOCK);
    try {
        progress.move(source_fingerprint, renamed.progress);
        moved.written.progress = renamed.progress;
    } catch (const sqlite::DatabaseError&) {
        moved.failure = std::current_exception();
    }
    try {
        if (!renamed.favorites.empty()) {
            static_cast<void>(favorites.rename(source_fingerprint, renamed.favorites));
            moved.written.favorites = renamed.favorites;
        }
    } catch (const sqlite::DatabaseError&) {
        moved.failure = std::current_exception();
    }
    return moved;
}

MovedEntries follow_renamed_titles(std::string_view source_fingerprint, const Catalog& catalog,
                                   const IdentityMaps& identities, const WatchProgressStore& progress,
                                   const FavoriteStore& favorites)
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
    MovedEntries moved = move_renamed_entries(
        source_fingerprint, find_renamed_entries(catalog, identities, records, items), progress, favorites);
    if (!moved.failure) {
        moved.failure = failure;
    }
    return moved;
}

} // namespace vesko
