/*
 * Translates between the keys that favourites and progress have on this computer and the
 * identities that the sync protocol uses. Both directions meet at a catalogue position: local keys
 * reach it through the index, identities through locate. Lookups give nothing for entries that are
 * unknown, withheld or not clearly identified. Episodes come from the catalogue and from lists
 * that hydrate_for loads into the index; after it returns true, a failed lookup is worth
 * repeating. The episode maps are cached by series, and take_stock_of_episodes later sorts out
 * which loaded lists the catalogue still lacks.
 */
#include "vesko_play/services/sync/content_matcher.h"

#include "vesko_play/services/catalog/episode_list.h"
#include "vesko_play/support/pattern.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

namespace vesko {
namespace {

/// The protocol's word for each kind of title, in the order of `ITEM_KINDS`.
constexpr std::array<std::string_view, ITEM_KINDS.size()> TYPES{"movie", "series", "channel"};

// The kind's numeric value is the index, so `TYPES` must follow the order of the enumeration.
std::string_view content_type(ItemKind kind)
{
    return TYPES[static_cast<std::size_t>(kind)];
}

/// Takes the protocol's word or the interface's.
std::optional<ItemKind> kind_named(std::string_view word)
{
    for (const ItemKind kind : ITEM_KINDS) {
        if (word == content_type(kind) || word == type_word(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// Accepts 1 to 160 word characters, dots, colons and hyphens: "tt12:a-3" passes, an empty text or
// one with a space does not.
bool is_plain_identifier(std::string_view provider_id)
{
    static const Pattern PLAIN(R"([\w.:-]{1,160})");
    return PLAIN.full_match(provider_id).has_value();
}

// Season 1, episode 2 gives "s1:e2", without padding. stored_key_of compares this text exactly, so
// its form is part of the protocol.
std::string episode_id(std::int64_t season, std::int64_t number)
{
    return fmt::format("s{}:e{}", season, number);
}

// One zero is enough: season 0 episode 3 and season 2 episode 0 both count, and neither gets an
// identity.
bool is_special(EpisodeNumbers numbers)
{
    return numbers.season == 0 || numbers.number == 0;
}

} // namespace

ContentMatcher::ContentMatcher(std::string source, const Catalog& catalog, SyncIndex& index,
                               SeriesLoader load_series, WithheldEntries withheld)
    : source_(std::move(source)),
      catalog_(catalog),
      index_(index),
      load_series_(std::move(load_series)),
      withheld_(std::move(withheld))
{}

std::optional<ContentIdentity> ContentMatcher::identify_favorite(const Favorite& favorite) const
{
    if (withheld_.favorites.contains({favorite.type, favorite.id})) {
        return std::nullopt;
    }
    const std::optional<ItemKind> kind = kind_named(favorite.type);
    // An unknown type gives nothing, and so does a favourite that the index cannot place, since
    // identify accepts an empty position.
    return kind ? identify(index_.find(*kind, favorite.id)) : std::nullopt;
}

std::optional<ContentIdentity> ContentMatcher::identify_progress(std::string_view progress_key)
{
    if (withheld_.progress.contains(progress_key)) {
        return std::nullopt;
    }
    // Films are tried first, because their keys need no episode list.
    if (const auto movie = movie_of_progress_key(progress_key)) {
        return identify(index_.find(ItemKind::Movie, *movie));
    }
    const std::optional<Position> series = series_of(progress_key);
    if (!series) {
        return std::nullopt;
    }
    const auto& known = episodes_of(*series).numbers_by_key;
    const auto found = known.find(progress_key);
    // A key may be missing only because the series' episodes are not loaded yet, which hydrate_for
    // can change. A special is known but never identified.
    if (found == known.end() || is_special(found->second)) {
        return std::nullopt;
    }
    const auto [season, number] = found->second;
    return ContentIdentity{.source_fingerprint = source_,
                           .content_type = std::string(EPISODE_TYPE),
                           .content_id = episode_id(season, number),
                           .series_id = catalog_.item(*series).provider_id.str(),
                           .season_number = season,
                           .episode_number = number};
}

std::optional<Favorite> ContentMatcher::favorite_of(const ContentIdentity& content)
{
    const std::optional<Position> position = locate(content);
    // Requires the title found to give back the very same identity. This turns away an ambiguous
    // title, and an episode, for which locate finds the series. A missing position fails here too,
    // so the access to its value below cannot throw.
    if (identify(position) != content) {
        return std::nullopt;
    }
    const CatalogItem& item = catalog_.item(position.value());
    // Withheld entries are listed by the interface's word for the type and the local identifier,
    // so the check has to wait until the title is found.
    if (withheld_.favorites.contains({std::string(type_word(position->kind)), item.id.str()})) {
        return std::nullopt;
    }
    return Favorite{.id = item.id.str(),
                    .title = std::string(item.title.or_else(item.name)),
                    .type = std::string(type_word(position->kind)),
                    .meta = item.meta.str(),
                    .badge = item.badge.str(),
                    .accent = item.accent.str(),
                    .shade = item.shade.str()};
}

// Adds the check for withheld entries to stored_key_of, which gives the key regardless.
std::optional<std::string> ContentMatcher::progress_key_of(const ContentIdentity& content)
{
    std::optional<std::string> key = stored_key_of(content);
    return key && !withheld_.progress.contains(*key) ? key : std::nullopt;
}

std::optional<std::string> ContentMatcher::stored_key_of(const ContentIdentity& content)
{
    const std::optional<Position> position = locate(content);
    if (!position) {
        return std::nullopt;
    }
    // Apart from episodes only films have a progress key; a series or a channel gives nothing.
    if (content.content_type != EPISODE_TYPE) {
        const bool is_movie = position->kind == ItemKind::Movie && identify(position) == content;
        return is_movie ? std::optional(movie_progress_key(catalog_.item(*position))) : std::nullopt;
    }
    const auto& known = episodes_of(*position).key_by_numbers;
    const auto found = known.find({content.season_number, content.episode_number});
    // The numbers and the identifier must agree: season 1, episode 2 with the identifier "s1:e3"
    // gives nothing.
    if (found == known.end()
        || content.content_id != episode_id(content.season_number, content.episode_number)) {
        return std::nullopt;
    }
    return found->second;
}

// Loads only when the key is not among the known episodes. True means that new episodes arrived,
// not that this key is one of them.
bool ContentMatcher::hydrate_for(std::string_view progress_key)
{
    const std::optional<Position> series = series_of(progress_key);
    return series && !episodes_of(*series).numbers_by_key.contains(progress_key) && hydrate(*series);
}

bool ContentMatcher::hydrate_for(const ContentIdentity& content)
{
    const std::optional<Position> series =
        content.content_type == EPISODE_TYPE ? locate(content) : std::nullopt;
    // Unlike the overload for keys, this one leaves a series alone as soon as the catalogue lists
    // any episodes of it.
    return series && catalog_.item(*series).episode_items.empty() && hydrate(*series);
}

bool ContentMatcher::missed_a_series() const
{
    // Every attempt is noted in `hydrated_`, but only a load that brought episodes enters the
    // index, so the difference is the series that failed or came back empty.
    return std::ranges::any_of(hydrated_,
                               [&](ItemIndex series) { return !index_.loaded_episodes().contains(series); });
}

LoadedEpisodes ContentMatcher::take_stock_of_episodes()
{
    LoadedEpisodes missing;
    for (auto& [index, loaded] : index_.loaded_episodes()) {
        if (loaded.empty()) {
            continue;
        }
        const SeriesItem& series = catalog_.series[index];
        std::set<std::string> held;
        for (const EpisodeItem& episode : series.episode_items) {
            held.insert(episode_progress_key(series, episode));
        }
        // If the catalogue holds episodes 1 and 2, a loaded list of 1 and 2 is emptied, while one
        // of 1 to 3 is returned whole.
        if (std::ranges::all_of(loaded, [&](const EpisodeItem& episode) {
                return held.contains(episode_progress_key(series, episode));
            })) {
            // Emptied, not erased: the entry still marks the series as loaded, so hydrate does not
            // ask for it again and missed_a_series does not report it.
            loaded = {};
        } else {
            missing.emplace(index, loaded);
        }
    }
    return missing;
}

std::optional<ContentIdentity> ContentMatcher::identify(std::optional<Position> position) const
{
    // The checks run in this order because the later ones read the item at the position.
    if (!position || !is_plain_identifier(catalog_.item(*position).provider_id)
        || !index_.names_one_work(catalog_, position->kind, catalog_.item(*position).provider_id)) {
        return std::nullopt;
    }
    return ContentIdentity{.source_fingerprint = source_,
                           .content_type = std::string(content_type(position->kind)),
                           .content_id = catalog_.item(*position).provider_id.str()};
}

// For an episode, its series.
std::optional<Position> ContentMatcher::locate(const ContentIdentity& content)
{
    const bool is_episode = content.content_type == EPISODE_TYPE;
    const std::optional<ItemKind> kind = is_episode ? ItemKind::Series : kind_named(content.content_type);
    const std::string& provider_id = is_episode ? content.series_id : content.content_id;
    // An identity of another source is refused even if its provider identifier also occurs in this
    // catalogue.
    if (content.source_fingerprint != source_ || !kind || provider_id.empty()) {
        return std::nullopt;
    }
    return index_.find_by_provider_id(catalog_, *kind, provider_id);
}

std::optional<Position> ContentMatcher::series_of(std::string_view progress_key) const
{
    const std::optional<std::string_view> identity = series_of_progress_key(progress_key);
    const std::optional<Position> series = identity ? index_.find(ItemKind::Series, *identity) : std::nullopt;
    // Without a provider identifier a series can be neither loaded nor named in an episode's
    // identity.
    return series && !catalog_.item(*series).provider_id.empty() ? series : std::nullopt;
}

const ContentMatcher::Episodes& ContentMatcher::episodes_of(Position series)
{
    // The entry is made even for a series without episodes, so the lists are walked once. The
    // reference returned is valid until hydrate erases the entry.
    const auto [entry, is_new] = episodes_.try_emplace(series.index);
    Episodes& episodes = entry->second;
    if (!is_new) {
        return episodes;
    }
    const SeriesItem& item = catalog_.item(series);
    const auto add = [&](const SharedList<EpisodeItem>& list) {
        for (const EpisodeItem& episode : list) {
            const std::string key = episode_progress_key(item, episode);
            const EpisodeNumbers numbers = episode_numbers(episode);
            // The first variant wins. If keys k1 and k2 both stand for season 1, episode 2, both
            // lead to those numbers, but the numbers lead back to k1. Specials enter only the
            // first map: their keys count as known and cause no load, yet no identity finds them.
            if (episodes.numbers_by_key.try_emplace(key, numbers).second && !is_special(numbers)) {
                episodes.key_by_numbers.try_emplace({numbers.season, numbers.number}, key);
            }
        }
    };
    // The catalogue's own list goes first, so that its variant takes precedence over a loaded one.
    add(item.episode_items);
    if (const auto loaded = index_.loaded_episodes().find(series.index);
        loaded != index_.loaded_episodes().end()) {
        add(loaded->second);
    }
    return episodes;
}

bool ContentMatcher::hydrate(Position series)
{
    // The series is marked before the load, so one that fails or is empty is not tried again by
    // this matcher.
    if (index_.loaded_episodes().contains(series.index) || !hydrated_.insert(series.index).second) {
        return false;
    }
    std::vector<EpisodeItem> episodes;
    try {
        // Normalised as the catalogue will have them, so that progress lands on the variant that is shown.
        episodes =
            normalized_episodes(load_series_(catalog_.item(series).provider_id.str()).episode_items.view());
    } catch (const std::exception&) {
        return false; // its episodes stay unmatched, which harms none of them
    }
    // Not stored, so that missed_a_series counts it as missing.
    if (episodes.empty()) {
        return false;
    }
    index_.loaded_episodes().emplace(series.index, std::move(episodes));
    // The cached maps were built without the new episodes; left in place, they would go on
    // answering that the key is unknown.
    episodes_.erase(series.index);
    return true;
}

} // namespace vesko
