#include "vesko_play/services/providers/xtream_episodes.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/providers/xtream_fields.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

namespace vesko::xtream {
namespace {

/// An episode as it was listed. Its number may wait for the places of the others in its season, and its
/// title and identifier for its number.
struct ListedEpisode {
    EpisodeItem episode;
    ProviderValue id;
    ProviderValue title;
    std::optional<std::int64_t> number;
    /// What the provider wrote for a number, where that is none but looks like one ("1a", 2.5): the name of
    /// an episode without a title.
    std::string written_number;
    bool own_address = false; ///< given by the provider, not made by the server from the id
};

/// A season that the provider wrote: a number that is not negative, without its fraction. A truth value is
/// none, or `false` would make an episode a special.
std::optional<std::int64_t> season_number(ProviderValue value)
{
    if (!value.is_number() && !value.is_text()) {
        return std::nullopt;
    }
    const auto season = whole_number(value);
    return season && *season >= 0 ? season : std::nullopt;
}

/// The first of the keys that a number may be under whose value reads as one; else what the first of them
/// that holds a text or a number beginning with a digit wrote.
std::pair<std::optional<std::int64_t>, std::string> listed_number(ProviderValue record)
{
    const ProviderValue values[] = {record["episode_num"], record["episode_number"], record["num"]};
    for (const ProviderValue value : values) {
        if (const auto number = episode_number(value)) {
            return {number, {}};
        }
    }
    for (const ProviderValue value : values) {
        if ((value.is_number() || value.is_text()) && value.number() != 0.0) {
            const std::string written(text::trim(value.text_form()));
            if (!written.empty() && written.front() >= '0' && written.front() <= '9') {
                return {std::nullopt, written};
            }
        }
    }
    return {};
}

std::optional<ListedEpisode> listed_episode(ProviderValue record, std::int64_t listed_season,
                                            const XtreamSession& access)
{
    const ProviderValue id = record["id"].or_else(record["stream_id"]);
    if (id.is_null() || id.text_form().empty()) {
        return std::nullopt;
    }
    const ProviderValue info = record["info"];
    ListedEpisode listed{.id = id, .title = record.first_present("title", "name").or_else(info["title"])};
    std::tie(listed.number, listed.written_number) = listed_number(record);

    EpisodeItem& episode = listed.episode;
    episode.provider_id = id.text_form();
    episode.season = season_number(record["season"]).value_or(listed_season);
    set_duration(episode, info, record);
    episode.description = info.first_present("plot", "description").or_else(record["plot"]).trimmed_or();
    episode.rating = info["rating"].or_else(record["rating"]).number().value_or(0.0);
    episode.release_date =
        info.first_present("releasedate", "releaseDate").or_else(record["releaseDate"]).text_or();
    // What tells this episode from another of the series beside its id: kept only where given, so that a
    // record of a provider that gives none reads as before.
    std::string added = provider_added_at(record);
    if (added.empty()) {
        added = provider_added_at(info);
    }
    if (!added.empty()) {
        episode.added_at = added;
    }
    episode.logo_url = clean_image_url(info["movie_image"].or_else(record["movie_image"]));
    episode.progress = 0.0;

    const std::string direct_source = record["direct_source"].trimmed_or();
    listed.own_address = url::split(direct_source).is_http();
    episode.stream_url = listed.own_address ? direct_source
                                            : access.stream_url("series", episode.provider_id,
                                                                record["container_extension"].text_or("mp4"));
    return listed;
}

/// Remembers the episodes listed so far, to tell one listed again: one that plays the same address, or that
/// has the same season, id and title (the last two make its identifier). The server makes an address from
/// the id, so an id played there is that episode in any container, and also where another record of it gives
/// an address of the provider's own. Only an id with two addresses of the provider's own, under two titles
/// or in two seasons, may be two episodes, and both stay.
class ListedOnce {
public:
    /// False for an episode listed before.
    bool add(const ListedEpisode& listed)
    {
        const std::string id = listed.episode.provider_id.str();
        const bool new_address = addresses_.insert(listed.episode.stream_url.str()).second;
        const bool new_name = names_
                                  .insert(fmt::format("{}\n{}\n{}", listed.episode.season.value(), id,
                                                      listed.title.trimmed_or()))
                                  .second;
        const bool new_id = listed.own_address ? !server_ids_.contains(id) : !ids_.contains(id);
        ids_.insert(id);
        if (!listed.own_address) {
            server_ids_.insert(id);
        }
        return new_address && new_name && new_id;
    }

private:
    std::unordered_set<std::string> addresses_;
    std::unordered_set<std::string> names_;
    std::unordered_set<std::string> ids_;        ///< of every episode listed
    std::unordered_set<std::string> server_ids_; ///< of the episodes played at the server's address
};

/// Gives each episode without a number its place in its season, or where an episode of the season holds that
/// number, the next number that none holds. The numbers so given grow with the places, so these episodes
/// keep their order among themselves, and none takes the number of another.
void number_by_place(std::vector<ListedEpisode>& listed)
{
    struct Season {
        std::set<std::int64_t> taken;
        std::int64_t places = 0;
        std::int64_t last_given = 0;
    };
    std::map<std::int64_t, Season> seasons;
    for (const ListedEpisode& episode : listed) {
        if (episode.number) {
            seasons[episode.episode.season].taken.insert(*episode.number);
        }
    }
    for (ListedEpisode& episode : listed) {
        Season& season = seasons[episode.episode.season];
        ++season.places;
        if (episode.number) {
            continue;
        }
        // Every number from the place to the last one given is taken already.
        std::int64_t number = std::max(season.places, season.last_given + 1);
        while (season.taken.contains(number)) {
            ++number;
        }
        season.taken.insert(number);
        season.last_given = number;
        episode.number = number;
    }
}

EpisodeItem finished(ListedEpisode listed)
{
    EpisodeItem episode = std::move(listed.episode);
    episode.number = listed.number.value_or(1);
    const std::string shown_number =
        listed.written_number.empty() ? std::to_string(episode.number.value()) : listed.written_number;
    episode.title = listed.title.trimmed_or(fmt::format("Episódio {}", shown_number));
    episode.id = stable_identifier("episode", listed.id.text_or(), episode.title);
    return episode;
}

std::int64_t season_of_key(std::string_view key)
{
    const auto season = truncate_to_integer(parse_double(key).value_or(1.0));
    return season && *season >= 0 ? *season : 1;
}

/// An object keyed by whole numbers alone: a list with gaps, as PHP writes one ("0", "2", ...). No episode
/// record is one, for it has no "id" or "stream_id".
bool is_list_with_gaps(ProviderValue value)
{
    const auto members = value.members();
    return !members.empty() && std::ranges::all_of(members, [](const auto& member) {
        return parse_integer(member.first).has_value();
    });
}

/// The episode records of one season: a list, or an object whose values are taken in the numeric order of
/// their keys (keys that are no number after them, as they came).
std::vector<ProviderValue> season_records(ProviderValue season)
{
    if (!season.is_object()) {
        return season.records();
    }
    auto members = season.members();
    std::ranges::stable_sort(members, [](const auto& left, const auto& right) {
        const auto left_place = parse_integer(left.first);
        const auto right_place = parse_integer(right.first);
        return left_place && (!right_place || *left_place < *right_place);
    });
    std::vector<ProviderValue> records;
    for (const auto& [key, value] : members) {
        if (value.is_object()) {
            records.push_back(value);
        }
    }
    return records;
}

/// The season of the first of a list of seasons. PHP writes the seasons 0, 1, 2... as a list, the specials
/// first, and 1, 2, 3... as an object, but panels that renumber their seasons write those as a list too. So
/// the first is season 1 unless the reply says otherwise: by the seasons that the episodes give as their
/// own, read against the places of their lists, or else by its list of seasons, when that numbers from 0 as
/// many as there are lists.
std::int64_t first_listed_season(const std::vector<std::vector<ProviderValue>>& season_lists,
                                 ProviderValue seasons)
{
    int from_zero = 0;
    int from_one = 0;
    for (std::size_t place = 0; place < season_lists.size(); ++place) {
        for (const ProviderValue record : season_lists[place]) {
            if (const auto own = season_number(record["season"])) {
                if (std::cmp_equal(*own, place)) {
                    ++from_zero;
                } else if (std::cmp_equal(*own, place + 1)) {
                    ++from_one;
                }
            }
        }
    }
    if (from_zero != from_one) {
        return from_zero > from_one ? 0 : 1;
    }
    std::set<std::int64_t> numbers;
    for (const ProviderValue season : seasons.records()) {
        if (const auto number = season_number(season["season_number"])) {
            numbers.insert(*number);
        }
    }
    const bool from_zero_listed = !numbers.empty() && *numbers.begin() == 0
                                  && std::cmp_equal(*numbers.rbegin(), season_lists.size() - 1)
                                  && numbers.size() == season_lists.size();
    return from_zero_listed ? 0 : 1;
}

} // namespace

std::optional<std::int64_t> episode_number(ProviderValue value)
{
    static const Pattern MARKED(
        R"((?:[st]\d{1,3}\s*+[.\-_ ]*+)?(?:e|ep\.?|epis[oó]dio|episode|cap\.?|cap[ií]tulo)\s*+(\d{1,4}))",
        Pattern::Case::Ignore);
    if (value.is_text()) {
        const std::string text = value.text_form();
        if (const auto marked = MARKED.full_match(text::trim(text))) {
            const auto number = parse_integer((*marked)[1]);
            return number && *number >= 1 ? number : std::nullopt;
        }
    } else if (!value.is_number()) {
        return std::nullopt;
    }
    // Episodes count from 1: a 0 is what panels write for an episode that has no number.
    const std::optional<double> number = value.number();
    if (!number || *number < 1 || std::trunc(*number) != *number) {
        return std::nullopt;
    }
    return truncate_to_integer(*number);
}

std::vector<EpisodeItem> episode_items(ProviderValue reply, const XtreamSession& access)
{
    std::vector<ListedEpisode> listed;
    ListedOnce once;
    const auto add = [&](const std::vector<ProviderValue>& records, std::int64_t season) {
        for (const ProviderValue record : records) {
            auto episode = listed_episode(record, season, access);
            if (episode && once.add(*episode)) {
                listed.push_back(std::move(*episode));
            }
        }
    };

    // An object with the episodes of each season under its number; or a list that holds episodes, the first
    // season's, or the seasons themselves in order.
    const ProviderValue listing = reply["episodes"];
    std::vector<std::vector<ProviderValue>> season_lists;
    for (const ProviderValue element : listing.elements()) {
        if (element.is_list() || is_list_with_gaps(element)) {
            season_lists.push_back(season_records(element));
        }
    }
    std::int64_t listed_season = first_listed_season(season_lists, reply["seasons"]);
    auto season_list = season_lists.begin();
    for (const ProviderValue element : listing.elements()) {
        if (element.is_list() || is_list_with_gaps(element)) {
            add(*season_list++, listed_season++);
        } else if (element.is_object()) {
            add({element}, 1);
        }
    }
    for (const auto& [key, season] : listing.members()) {
        add(season_records(season), season_of_key(key));
    }

    number_by_place(listed);
    std::vector<EpisodeItem> episodes;
    episodes.reserve(listed.size());
    for (ListedEpisode& episode : listed) {
        episodes.push_back(finished(std::move(episode)));
    }
    return episodes;
}

} // namespace vesko::xtream
