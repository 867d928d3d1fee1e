/*
 * Keeps one row of begun films and one of begun series, both derived from the watch history and
 * cut to the row size. rebuild makes them anew from all records, while update touches just the
 * title whose progress changed, so it counts on rows that are already in order. A series is
 * represented by one entry, which series_entry chooses from its episodes. The public lists are
 * drawn on demand from pointers into the rows, and versions of one work are grouped at that point.
 */
#include "vesko_play/controllers/catalog/continue_watching.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/library/watch_progress.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <set>
#include <utility>

namespace vesko {
namespace {

constexpr std::size_t ROW_SIZE = 24;

/// By the record alone: a duration that only the catalogue knows is not used.
double progress_from_record(const ProgressRecord& record)
{
    // An unknown duration gives 0.0, which is_begun rejects. Otherwise 30000 of 120000 gives 0.25,
    // and a position past the end is held at 1.0, which is_begun rejects as well.
    if (record.duration_ms <= 0) {
        return 0.0;
    }
    return std::min(1.0, static_cast<double>(record.position_ms) / static_cast<double>(record.duration_ms));
}

bool is_begun(double progress)
{
    return progress > 0.0 && progress < 1.0;
}

template <typename Row>
void keep_head(Row& row)
{
    // Cuts from the back, so the row must already have its latest entries first.
    if (row.size() > ROW_SIZE) {
        row.erase(row.begin() + ROW_SIZE, row.end());
    }
}

QVariantMap find_episode(const QVariantMap& series, const QString& progress_key)
{
    const QVariantList episodes = series.value("episodeItems").toList();
    const auto found = std::ranges::find(episodes, progress_key, [](const QVariant& episode) {
        return episode.toMap().value("progressKey").toString();
    });
    return found != episodes.end() ? found->toMap() : QVariantMap();
}

} // namespace

bool ContinueWatching::Entry::operator==(const Entry& other) const
{
    // updated_at is left out: saving the same position again is no change to show.
    return key == other.key && record.position_ms == other.record.position_ms
           && record.duration_ms == other.record.duration_ms;
}

bool ContinueWatching::rebuild()
{
    const Row former_movies = std::exchange(movies_, {});
    const Row former_series = std::exchange(series_, {});
    std::optional<Position> last_series; // the keys of one series stand together
    // series_entry looks through the episodes of a series itself, so it is called just for the
    // first of a run of keys. With keys for series A, A, B it runs twice; the exchange stores the
    // new series while comparing the old one.
    for (const auto& [key, record] : history_.records()) {
        if (const auto movie = listable(ItemKind::Movie, movie_of_progress_key(key))) {
            if (is_begun(history_.card_progress(key, state_.item(*movie).duration_seconds).progress)) {
                movies_.push_back({ShownCard(*movie), key, record});
            }
        } else if (const auto series = listable(ItemKind::Series, series_of_progress_key(key));
                   series && std::exchange(last_series, series) != series) {
            if (auto entry = series_entry(*series, {})) {
                series_.push_back(std::move(*entry));
            }
        }
    }
    for (Row* row : {&movies_, &series_}) {
        // Negating the time puts the latest first: 200 and 100 sort as -200, -100. Equal times
        // fall back to catalogue order, and sorting must come before the cut.
        std::ranges::sort(*row, {}, [](const Entry& entry) {
            return std::pair(-entry.record.updated_at, entry.position().index);
        });
        keep_head(*row);
    }
    return movies_ != former_movies || series_ != former_series;
}

bool ContinueWatching::update(std::string_view key)
{
    if (const auto movie = listable(ItemKind::Movie, movie_of_progress_key(key))) {
        const ProgressRecord record = history_.record(key);
        // Stays empty for a film that is finished or not begun, which makes move_to_head take it
        // out of the row.
        std::optional<Entry> entry;
        if (!record.completed && is_begun(progress_from_record(record))) {
            entry = Entry{ShownCard(*movie), std::string(key), record};
        }
        return move_to_head(movies_, *movie, std::move(entry));
    }
    const auto series = listable(ItemKind::Series, series_of_progress_key(key));
    // A key of no listable title changes nothing; a series with no episode to go on with is
    // removed.
    return series && move_to_head(series_, *series, series_entry(*series, key));
}

QVariantList ContinueWatching::movies() const
{
    return draw(by_work(view_of(movies_)).joined());
}

QVariantList ContinueWatching::series() const
{
    return draw(one_series_per_work());
}

QVariantList ContinueWatching::all() const
{
    return draw(all_entries());
}

std::vector<Position> ContinueWatching::positions() const
{
    std::vector<Position> titles;
    for (const Entry* entry : all_entries()) {
        titles.push_back(entry->position());
    }
    return titles;
}

std::optional<Position> ContinueWatching::listable(ItemKind kind,
                                                   std::optional<std::string_view> identity) const
{
    const auto title = identity ? state_.find(kind, *identity) : std::nullopt;
    return title && !state_.is_adult(*title) ? title : std::nullopt;
}

/// A series goes on with its last watched episode, however little of it was seen, unless that one is
/// finished. Once its episodes are listed, a record under a key that names none of them goes on with none:
/// its episode was not found among them.
std::optional<ContinueWatching::Entry> ContinueWatching::series_entry(Position series,
                                                                      std::string_view preferred_key) const
{
    const CatalogItem& record = state_.item(series);
    std::set<std::string, std::less<>> listed;
    for (const EpisodeItem& episode : record.episode_items) {
        listed.insert(episode_progress_key(record, episode));
    }
    const auto names_an_episode = [&](std::string_view key) {
        // While no episodes are listed there is nothing to check against, so each key passes.
        return record.episode_items.empty() || listed.contains(key);
    };
    const WatchHistory::Range episodes = history_.episodes_of(identity_of(record));
    auto last = episodes.end();
    for (auto episode = episodes.begin(); episode != episodes.end(); ++episode) {
        // The time decides and the preferred key only breaks ties: of two episodes both at 500,
        // the one just updated wins. The strict comparison below keeps the one met first when the
        // pairs are equal.
        const auto order = [&](const auto& held) {
            return std::pair(held->second.updated_at, held->first == preferred_key);
        };
        if (names_an_episode(episode->first) && (last == episodes.end() || order(last) < order(episode))) {
            last = episode;
        }
    }
    // There is no step back to an earlier episode: with episode 3 completed at 900 and episode 2
    // half seen at 800, the series is not listed.
    if (last == episodes.end() || last->second.completed) {
        return std::nullopt;
    }
    return Entry{ShownCard(series), last->first, last->second};
}

bool ContinueWatching::move_to_head(Row& row, Position title, std::optional<Entry> entry)
{
    if (entry && !row.empty() && row.front() == *entry) {
        return false;
    }
    // Erased wherever it stands before being inserted again, so a title holds one place at most.
    const bool removed = std::erase_if(row, [&](const Entry& held) { return held.position() == title; }) > 0;
    if (!entry) {
        return removed;
    }
    row.insert(row.begin(), std::move(*entry));
    keep_head(row);
    return true;
}

OrganizedVersions<const ContinueWatching::Entry*> ContinueWatching::by_work(const View& entries) const
{
    return organize_versions(
        entries, [&](const Entry* entry) { return state_.catalog().facts(entry->position()).version; },
        KeepVersion::First);
}

ContinueWatching::View ContinueWatching::one_series_per_work() const
{
    return by_work(view_of(series_)).representatives;
}

ContinueWatching::View ContinueWatching::all_entries() const
{
    View entries = view_of(movies_);
    std::ranges::copy(one_series_per_work(), std::back_inserter(entries));
    return by_work(entries).joined();
}

ContinueWatching::View ContinueWatching::view_of(const Row& row)
{
    View entries;
    for (const Entry& entry : row) {
        // Points into the row itself, so a view is good only until that row changes.
        entries.push_back(&entry);
    }
    return entries;
}

QVariantList ContinueWatching::draw(const View& entries) const
{
    QVariantList cards;
    for (const Entry* entry : entries) {
        cards.append(draw(*entry));
    }
    return cards;
}

QVariantMap ContinueWatching::draw(const Entry& entry) const
{
    QVariantMap card = presenter_.draw(entry.card);
    if (entry.card.kind() == ItemKind::Movie) {
        card["subtitle"] = to_qstring(state_.item(entry.position()).meta.or_else("Retomar reprodução"));
    } else {
        // The card's progress becomes that of the episode to go on with. The episode is looked up
        // in the card just drawn, and resumeEpisode is an empty map when the card does not list
        // it.
        const QString key = to_qstring(entry.key);
        card["progress"] = progress_from_record(entry.record);
        card["resumeEpisodeKey"] = key;
        card["resumeEpisode"] = find_episode(card, key);
        card["subtitle"] = to_qstring("Retomar episódio");
    }
    return card;
}

} // namespace vesko
