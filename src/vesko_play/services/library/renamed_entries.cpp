#include "vesko_play/services/library/renamed_entries.h"

#include "vesko_play/services/catalog/renamed_titles.h"
#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/library/watch_progress_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>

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
        std::optional<RenamedTitles>& renamed = by_kind_[static_cast<std::size_t>(kind)];
        if (!renamed) {
            renamed = RenamedTitles::of(catalog_.list(kind),
                                        [](const CatalogItem& item) { return item.id.view(); });
        }
        const auto index = renamed->find(identifier);
        return index ? std::optional(Position{kind, *index}) : std::nullopt;
    }

private:
    const Catalog& catalog_;
    const IdentityMaps& identities_;
    std::array<std::optional<RenamedTitles>, ITEM_KINDS.size()> by_kind_;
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

void move_renamed_entries(std::string_view source_fingerprint, const RenamedEntries& renamed,
                          const WatchProgressStore& progress, const FavoriteStore& favorites)
{
    const std::scoped_lock lock(LIBRARY_LOCK);
    progress.move(source_fingerprint, renamed.progress);
    if (!renamed.favorites.empty()) {
        static_cast<void>(favorites.rename(source_fingerprint, renamed.favorites));
    }
}

} // namespace vesko
