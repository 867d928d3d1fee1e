#include "vesko_play/services/library/renamed_entries.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/catalog/renamed_titles.h"
#include "vesko_play/services/catalog/title_versions.h"
#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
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

/// The words of a slug that tell a work: its parts but its year and the tags of a version ("hd", "dublado"),
/// and of those the ones of three letters or more where there are any, since "de" or "o" would join any
/// two titles.
std::vector<std::string> title_words(std::string_view slug, int& year)
{
    CatalogItem named;
    std::string spaced(slug);
    std::ranges::replace(spaced, '-', ' ');
    named.title = spaced;
    const std::string plain = title_identity(named).title;
    std::vector<std::string> words;
    std::vector<std::string> short_words;
    year = 0;
    for (const std::string_view word : text::split_words(plain)) {
        const int number =
            word.size() == 4
                    && std::ranges::all_of(word, [](char digit) { return digit >= '0' && digit <= '9'; })
                ? std::stoi(std::string(word))
                : 0;
        if (number >= 1800 && number <= 2099) {
            year = number;
        } else {
            (word.size() >= 3 ? words : short_words).emplace_back(word);
        }
    }
    return words.empty() ? short_words : words;
}

/// Whether two slugs may name one work: a word in common, and no two years.
bool may_be_one_work(std::string_view former, std::string_view present)
{
    int former_year = 0;
    int present_year = 0;
    const auto former_words = title_words(former, former_year);
    const auto present_words = title_words(present, present_year);
    if (former_year != 0 && present_year != 0 && former_year != present_year) {
        return false;
    }
    return std::ranges::any_of(former_words, [&](const std::string& word) {
        return std::ranges::find(present_words, word) != present_words.end();
    });
}

/// A slug keeps only the letters a to z and the digits: it tells a title that has no others.
bool slug_spells_whole_name(const CatalogItem& title)
{
    return text::is_ascii(normalize_text(title.title.view())) && !slugify(title.title.view(), "").empty();
}

/// The titles of one kind by the slug of their identifier.
class TitlesBySlug {
public:
    static TitlesBySlug of(const ItemList& titles)
    {
        TitlesBySlug found;
        found.by_slug_.reserve(titles.size());
        std::uint32_t place = 0;
        for (const CatalogItem& title : titles) {
            if (const auto key = renaming_key(title.id.view())) {
                found.by_slug_.emplace_back(key->slug, place);
            }
            ++place;
        }
        std::ranges::sort(found.by_slug_);
        return found;
    }

    /// The one title of the list that carries `slug`.
    std::optional<std::uint32_t> sole(std::string_view slug) const
    {
        const auto [first, last] = std::ranges::equal_range(by_slug_, slug, {}, &Slug::first);
        return last - first == 1 ? std::optional(first->second) : std::nullopt;
    }

    template <typename Visit>
    void for_each_shared(Visit visit) const
    {
        for (auto slug = by_slug_.begin(); slug != by_slug_.end();) {
            const auto next = std::ranges::find_if(
                slug, by_slug_.end(), [&](const Slug& other) { return other.first != slug->first; });
            if (next - slug > 1) {
                visit(slug->first);
            }
            slug = next;
        }
    }

private:
    using Slug = std::pair<std::string_view, std::uint32_t>;
    std::vector<Slug> by_slug_; ///< views the titles' identifiers
};

std::uint64_t hash_of(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

bool holds(const std::vector<std::uint64_t>& sorted, std::string_view text)
{
    return std::ranges::binary_search(sorted, hash_of(text));
}

void sort_unique(std::vector<std::uint64_t>& hashes)
{
    std::ranges::sort(hashes);
    hashes.erase(std::ranges::unique(hashes).begin(), hashes.end());
}

/// The kind and identity of the title that a progress key is stored for.
std::optional<std::pair<ItemKind, std::string_view>> title_of_progress_key(std::string_view key)
{
    if (const auto movie = movie_of_progress_key(key)) {
        return std::pair(ItemKind::Movie, *movie);
    }
    if (const auto series = series_of_progress_key(key)) {
        return std::pair(ItemKind::Series, *series);
    }
    return std::nullopt;
}

std::optional<ItemKind> kind_of_type(std::string_view type)
{
    const auto kind = std::ranges::find(ITEM_KINDS, type, type_word);
    return kind != ITEM_KINDS.end() ? std::optional(*kind) : std::nullopt;
}

} // namespace

std::shared_ptr<const ListIdentities>
ListIdentities::of(const Catalog& catalog, const IdentityMaps& identities, const ListIdentities* earlier,
                   const ProgressRecords& progress, const Favorites& favorites)
{
    auto made = std::make_shared<ListIdentities>();
    for (const ItemKind kind : ITEM_KINDS) {
        const auto index = static_cast<std::size_t>(kind);
        for (const CatalogItem& title : catalog.list(kind)) {
            if (title.loose_identity) {
                made->places_[index].push_back(hash_of(title.id.view()));
            }
        }
        sort_unique(made->places_[index]);
        TitlesBySlug::of(catalog.list(kind)).for_each_shared([&](std::string_view slug) {
            made->shared_slugs_[index].push_back(hash_of(slug));
        });
        sort_unique(made->shared_slugs_[index]);
    }
    // What the list itself does not tell. Each kind's identifiers have a prefix of their own, so all kinds
    // may hold them.
    const ListIdentities own_list = *made;
    const auto keep_place = [&](std::string_view identifier) {
        for (auto& places : made->places_) {
            places.push_back(hash_of(identifier));
        }
        made->former_places_.emplace_back(identifier);
    };
    const auto keep_namesake = [&](std::string_view identifier) {
        if (const auto key = renaming_key(identifier)) {
            for (auto& slugs : made->shared_slugs_) {
                slugs.push_back(hash_of(key->slug));
            }
            made->former_namesakes_.emplace_back(identifier);
        }
    };
    std::ranges::for_each(catalog.former_places, keep_place);
    std::ranges::for_each(catalog.former_namesakes, keep_namesake);
    if (earlier != nullptr) {
        const auto kept = [](const std::vector<std::string>& list, std::string_view entry) {
            return std::ranges::find(list, entry) != list.end();
        };
        const auto keep = [&](ItemKind kind, std::string_view identifier) {
            if (earlier->was_place(kind, identifier) && !own_list.was_place(kind, identifier)
                && !kept(made->former_places_, identifier)) {
                keep_place(identifier);
            }
            // A name that several titles carried names none of them, until a list holds the entry's own
            // title.
            const auto key = renaming_key(identifier);
            if (key && earlier->slug_shared(kind, key->slug) && !identities.find(kind, identifier)
                && !kept(made->former_namesakes_, identifier)) {
                keep_namesake(identifier);
            }
        };
        for (const auto& [key, record] : progress) {
            if (const auto title = title_of_progress_key(key)) {
                keep(title->first, title->second);
            }
        }
        for (const Favorite& favorite : favorites) {
            if (const auto kind = kind_of_type(favorite.type)) {
                keep(*kind, favorite.id);
            }
        }
    }
    for (auto& places : made->places_) {
        sort_unique(places);
    }
    for (auto& slugs : made->shared_slugs_) {
        sort_unique(slugs);
    }
    return made;
}

bool ListIdentities::was_place(ItemKind kind, std::string_view identifier) const
{
    return holds(places_[static_cast<std::size_t>(kind)], identifier);
}

bool ListIdentities::slug_shared(ItemKind kind, std::string_view slug) const
{
    return holds(shared_slugs_[static_cast<std::size_t>(kind)], slug);
}

/// Each kind is indexed only when an entry has to be looked for there.
struct RenamedTitleFinder::Indexes {
    std::array<std::optional<RenamedTitles>, ITEM_KINDS.size()> by_digest;
    std::array<std::optional<TitlesBySlug>, ITEM_KINDS.size()> by_slug;
    std::shared_ptr<const ListIdentities> own_list;
};

RenamedTitleFinder::RenamedTitleFinder(const Catalog& catalog, const IdentityMaps& identities,
                                       const ListIdentities* former)
    : catalog_(catalog), identities_(identities), indexes_(std::make_unique<Indexes>())
{
    // The first list of a run stands for the one before it, with the places that its snapshot kept.
    if (former == nullptr) {
        indexes_->own_list = ListIdentities::of(catalog, identities, nullptr, {}, {});
    }
    former_ = former != nullptr ? former : indexes_->own_list.get();
}

RenamedTitleFinder::~RenamedTitleFinder() = default;

std::optional<Position> RenamedTitleFinder::title(ItemKind kind, std::string_view identifier)
{
    const ItemList& titles = catalog_.list(kind);
    const auto kind_index = static_cast<std::size_t>(kind);
    const std::optional<Position> holder = identities_.find(kind, identifier);
    const bool was_place = former_->was_place(kind, identifier);
    // An identifier that names its title in both lists is that title, under its name or a new one.
    if (holder && !was_place && !catalog_.item(*holder).loose_identity) {
        return holder;
    }
    const std::optional<RenamingKey> former = renaming_key(identifier);
    if (!former) {
        return std::nullopt;
    }
    if (!holder && !was_place) {
        std::optional<RenamedTitles>& renamed = indexes_->by_digest[kind_index];
        if (!renamed) {
            renamed = RenamedTitles::of(titles, [](const CatalogItem& item) { return item.id.view(); });
        }
        if (const auto index = renamed->find(identifier);
            index && !titles[*index].loose_identity
            && may_be_one_work(former->slug, renaming_key(titles[*index].id.view())->slug)) {
            return Position{kind, *index};
        }
    }
    // A place, or a digest that tells nothing: only a name that one title alone carried, and carries.
    std::optional<TitlesBySlug>& by_slug = indexes_->by_slug[kind_index];
    if (!by_slug) {
        by_slug = TitlesBySlug::of(titles);
    }
    const auto index = by_slug->sole(former->slug);
    if (!index || former_->slug_shared(kind, former->slug) || !slug_spells_whole_name(titles[*index])
        || renaming_key(titles[*index].id.view())->prefix != former->prefix) {
        return std::nullopt;
    }
    return Position{kind, *index};
}

std::optional<std::string> RenamedTitleFinder::present_key(std::string_view key)
{
    if (const auto movie = movie_of_progress_key(key)) {
        const auto found = title(ItemKind::Movie, *movie);
        return found ? std::optional(movie_progress_key(catalog_.item(*found))) : std::nullopt;
    }
    const auto series_identity = series_of_progress_key(key);
    const auto series = series_identity ? title(ItemKind::Series, *series_identity) : std::nullopt;
    if (!series) {
        return std::nullopt;
    }
    const CatalogItem& record = catalog_.item(*series);
    const std::string_view part = key.substr(EPISODE_KEY_PREFIX.size() + series_identity->size() + 1);
    return fmt::format("{}{}:{}", EPISODE_KEY_PREFIX, identity_of(record).view(),
                       present_episode(record, part));
}

RenamedEntries find_renamed_entries(const Catalog& catalog, const IdentityMaps& identities,
                                    const ProgressRecords& progress, const Favorites& favorites,
                                    const ListIdentities* former)
{
    RenamedTitleFinder finder(catalog, identities, former);
    RenamedEntries renamed;
    for (const auto& [key, record] : progress) {
        const auto present = finder.present_key(key);
        if (present && *present != key) {
            renamed.progress.emplace(key, *present);
        } else if (const auto title = present ? std::nullopt : title_of_progress_key(key);
                   title && identities.find(title->first, title->second)) {
            renamed.withheld_progress.push_back(key);
        }
    }
    for (const Favorite& favorite : favorites) {
        const auto kind = kind_of_type(favorite.type);
        if (!kind) {
            continue;
        }
        const auto title = finder.title(*kind, favorite.id);
        if (title && catalog.item(*title).id.view() != favorite.id) {
            renamed.favorites.push_back({.type = favorite.type,
                                         .former_id = favorite.id,
                                         .id = std::string(catalog.item(*title).id)});
        } else if (!title && identities.find(*kind, favorite.id)) {
            renamed.withheld_favorites.push_back(
                {.type = favorite.type, .former_id = favorite.id, .id = favorite.id});
        }
    }
    return renamed;
}

std::optional<std::string> present_progress_key(const Catalog& catalog, const IdentityMaps& identities,
                                                const ListIdentities* former, std::string_view key)
{
    return RenamedTitleFinder(catalog, identities, former).present_key(key);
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
                                   const FavoriteStore& favorites, const ListIdentities* former)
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
    const RenamedEntries found = find_renamed_entries(catalog, identities, records, items, former);
    MovedEntries moved = move_renamed_entries(source_fingerprint, found, progress, favorites);
    // Withheld as found, also where a move failed: withholding writes nothing.
    moved.written.withheld_progress = found.withheld_progress;
    moved.written.withheld_favorites = found.withheld_favorites;
    if (!moved.failure) {
        moved.failure = failure;
    }
    return moved;
}

} // namespace vesko
