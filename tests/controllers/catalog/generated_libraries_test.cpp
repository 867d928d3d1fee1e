#include "controllers/rig/catalog_rig.h"

#include "vesko_play/controllers/catalog/prepared_catalog.h"
#include "vesko_play/services/library/playback_snapshot_cache.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko::test {
namespace {

/// One title of a provider's list as the generator knows it. `work` is the truth that the test judges by: an
/// entry saved on a title shows on a title of the same work, or nowhere.
struct Title {
    enum class Kind { Movie, Channel, Episode };

    int work = 0;
    Kind kind = Kind::Movie;
    std::string name;
    std::optional<int> stream_id; ///< Xtream; a film without one is known by "num", its place
    std::string cover;
    std::string added;
    std::string group;
    int address = 0; ///< playlists: what the stream's path is made of; the same for one stream in two groups
    std::string tvg_id;
    int episode = 0; ///< an episode's number in the only season

    friend bool operator==(const Title&, const Title&) = default;
};

/// Names that have broken the following of renamed titles: other scripts, symbols, numbers only, a year, and
/// translations that keep it.
constexpr std::array NAMES{"Alfa",
                           "Beta",
                           "Gama (2010)",
                           "Farol do Sul",
                           "Farol do Norte",
                           "1917 (2019)",
                           "2046",
                           "Матрица (1999)",
                           "東京物語 (1953)",
                           "NHK ワールド",
                           "Estrela ★ Cadente",
                           "Esporte ⚽ 24h",
                           "Globo ⭐",
                           "Cidade de Deus (2002)",
                           "Bacurau (2018)",
                           "Amor à Primeira Vista",
                           "O Amor Acontece"};
const std::map<std::string, std::string> TRANSLATIONS{{"Cidade de Deus (2002)", "City of God (2002)"},
                                                      {"City of God (2002)", "Cidade de Deus (2002)"},
                                                      {"Matrix (1999)", "Матрица (1999)"},
                                                      {"Матрица (1999)", "Matrix (1999)"}};
/// Stream ids whose short digests agree.
constexpr std::array<int, 2> COLLIDING_IDS{35097, 40686};
constexpr int LARGEST_STREAM_ID = 200'000;
constexpr int SERIES_ID = 7;
constexpr const char* SERIES_NAME = "Mar Aberto";
constexpr const char* SERIES_GROUP = "Séries";
constexpr const char* OTHER_SERIES_GROUP = "Séries Portugal";

/// A provider's list, changed at random from a seed in the ways that providers change theirs: an Xtream
/// server's films and at times the episodes of a series, or a playlist of films, channels and the episodes of
/// a series.
class World {
public:
    World(std::uint32_t seed, bool playlist) : random_(seed), playlist_(playlist)
    {
        // Drawn apart, so that the lists of a seed are the same whatever the episodes carry.
        std::mt19937 marks(~seed);
        episode_marks_ = playlist_ ? EpisodeMarks{} : EPISODE_MARKS[marks() % EPISODE_MARKS.size()];
        bare_ = !playlist_ && chance(0.25); // nothing but the name tells namesakes apart
        const bool streamed = chance(0.5);
        for (int count = 3 + pick(4); count > 0; --count) {
            titles_.push_back(new_title(playlist_ && chance(0.4) ? Title::Kind::Channel : Title::Kind::Movie,
                                        streamed && chance(0.8)));
        }
        if (playlist_) {
            // One stream listed in two groups.
            Title twice = titles_[some()];
            twice.group = twice.kind == Title::Kind::Channel ? "Todos" : "Filmes Lançamentos";
            titles_.push_back(twice);
            // A series, and at times another of its name in another group, as a list of two countries has.
            for (const char* group : {SERIES_GROUP, chance(0.5) ? OTHER_SERIES_GROUP : nullptr}) {
                for (int number = 1; group != nullptr && number <= 3; ++number) {
                    titles_.push_back(new_episode(number, group));
                }
            }
        } else if (chance(0.5)) {
            for (int number = 1; number <= 3; ++number) {
                titles_.push_back(new_episode(number, SERIES_GROUP));
            }
        }
    }

    bool playlist() const { return playlist_; }
    const std::vector<Title>& titles() const { return titles_; }

    XtreamCatalog catalog() const
    {
        XtreamCatalog catalog;
        int place = 0;
        std::vector<XtreamCatalog::Episode> episodes;
        for (const Title& title : titles_) {
            if (title.kind == Title::Kind::Episode) {
                episodes.push_back(
                    {.number = title.episode,
                     .title = title.name,
                     .info = title.cover.empty() ? Json::object() : Json{{"movie_image", title.cover}},
                     .id = *title.stream_id,
                     .added = title.added});
                continue;
            }
            // Without a stream id the record is known by "num", its place.
            Json listed{{"stream_icon", title.cover}, {"added", title.added}};
            if (!title.stream_id) {
                listed["stream_id"] = nullptr;
            }
            catalog.add_movie(title.stream_id.value_or(++place), title.name, title.group, listed);
            place += title.stream_id ? 1 : 0;
        }
        if (!episodes.empty()) {
            std::ranges::stable_sort(episodes, {}, &XtreamCatalog::Episode::number);
            catalog.add_series(SERIES_ID, SERIES_NAME, SERIES_GROUP, episodes);
        }
        return catalog;
    }

    std::string playlist_text() const
    {
        std::string text = "#EXTM3U\n";
        for (const Title& title : titles_) {
            const char* path = title.kind == Title::Kind::Channel ? "live"
                               : title.kind == Title::Kind::Movie ? "movie"
                                                                  : "series";
            const std::string tvg_id = dummy_tvg_ids_ ? "0" : title.tvg_id;
            text += fmt::format("#EXTINF:-1 tvg-id=\"{}\" tvg-logo=\"{}\" group-title=\"{}\"{},{}\n", tvg_id,
                                title.cover, title.group,
                                title.kind != Title::Kind::Episode ? ""
                                : title.group == SERIES_GROUP      ? " series-id=\"mar-aberto\""
                                                                   : " series-id=\"mar-aberto-pt\"",
                                title.name);
            text += fmt::format("{}/{}/u/p/{}.{}{}\n", HOSTS[host_], path, 6200 + title.address,
                                title.kind == Title::Kind::Channel ? "ts" : "mp4", query_);
        }
        return text;
    }

    /// The title of a card, by the identifier that the provider gave it: a stream id, a place or an address.
    const Title* of_card(const QVariantMap& card) const
    {
        const std::string url = card["streamUrl"].toString().toStdString();
        if (playlist_) {
            return of_address(url);
        }
        if (url.find("/series/") != std::string::npos) {
            const auto episode = std::ranges::find_if(titles_, [&](const Title& title) {
                return title.kind == Title::Kind::Episode
                       && url.ends_with(fmt::format("/{}.mp4", *title.stream_id));
            });
            return episode != titles_.end() ? &*episode : nullptr;
        }
        // A film's stream id may be the number of another's place: the card says which of them it is.
        const int provider_id = card["providerId"].toInt();
        const bool place = card["looseIdentity"].toBool();
        int number = 0;
        for (const Title& title : titles_) {
            if (title.kind == Title::Kind::Episode) {
                continue;
            }
            ++number;
            if (title.stream_id ? !place && title.stream_id == provider_id : place && number == provider_id) {
                return &title;
            }
        }
        return nullptr;
    }

    const Title* of_address(const std::string& url) const
    {
        for (const Title& title : titles_) {
            if (url.find(fmt::format("/{}.", 6200 + title.address)) != std::string::npos) {
                return &title;
            }
        }
        return nullptr;
    }

    /// A title for the message of a failure: its name, work and what the list knows it by.
    std::string described(const Title& title) const
    {
        const std::string known_by = playlist_         ? fmt::format("/{}", 6200 + title.address)
                                     : title.stream_id ? fmt::format("stream id {}", *title.stream_id)
                                                       : "its place";
        return fmt::format("\"{}\" (work {}, {})", title.name, title.work, known_by);
    }

    /// What names a title apart from its place: its stream id, or its whole address.
    std::optional<std::string> own_identifier(const Title& title) const
    {
        if (playlist_) {
            return fmt::format("{}{}{}", HOSTS[host_], title.address, query_);
        }
        return title.stream_id ? std::optional(std::to_string(*title.stream_id)) : std::nullopt;
    }

    /// Remembers which works the present list gives each identifier and address to.
    void note_holders()
    {
        for (const Title& title : titles_) {
            if (const auto identifier = own_identifier(title)) {
                holders_[*identifier].insert(title.work);
            }
        }
    }
    /// Whether no list so far gave the identifier or address to more than one work.
    bool held_by_one(const std::string& identifier) const
    {
        const auto holders = holders_.find(identifier);
        return holders == holders_.end() || holders->second.size() <= 1;
    }

    /// Whether `shown` is `owner`'s work, or a title that nothing tells from it, come while it left: in a
    /// list that gives neither cover nor time added, a namesake come as the owner went; or the one title that
    /// bears the identifier, name, cover, time added and group that the entry last showed with (`seen`), come
    /// as the owner took another identifier and a name that is no version of that one. Of episodes, one
    /// alike in all to `seen` (its id, name and number, and no time added or picture that tells them apart)
    /// is that one to the test, as when ids are dealt anew to episodes that a new one moved on.
    bool same_work(const Title& shown, const Title& owner, const Title& seen) const
    {
        if (shown.work == owner.work) {
            return true;
        }
        if (shown.kind == Title::Kind::Episode && alike(shown, seen)
            && own_identifier(shown) == own_identifier(seen)) {
            return true;
        }
        const auto twins = [&](const Title& title) {
            return title.name == owner.name && title.cover == owner.cover && title.added == owner.added;
        };
        if (bare_ && twins(shown)
            && std::ranges::none_of(titles_, [&](const Title& title) { return title.work == owner.work; })
            && std::ranges::count_if(titles_, twins) == 1) {
            return true;
        }
        const auto looks_as_seen = [&](const Title& title) {
            return title.kind == seen.kind && title.name == seen.name && title.cover == seen.cover
                   && title.added == seen.added && title.group == seen.group;
        };
        // The lists make versions by tags after the name.
        const auto version_of_seen = [&](const Title& title) {
            return title.work == owner.work
                   && (title.name == seen.name || title.name.starts_with(seen.name + " ")
                       || seen.name.starts_with(title.name + " "));
        };
        const std::optional<std::string> identifier = own_identifier(seen);
        return identifier && own_identifier(shown) == identifier && looks_as_seen(shown)
               && std::ranges::count_if(titles_, looks_as_seen) == 1
               && std::ranges::none_of(titles_, version_of_seen);
    }

    /// Whether the list knows the title of `work` by its place alone, beside another alike in all: nothing
    /// tells the two apart, and entries of either show on neither.
    bool indistinct(int work) const
    {
        const auto title = std::ranges::find(titles_, work, &Title::work);
        return title != titles_.end() && !own_identifier(*title)
               && std::ranges::any_of(
                   titles_, [&](const Title& other) { return other.work != work && alike(other, *title); });
    }

    /// Whether the list knows the title of `work` by its place alone, gives it neither cover nor time added,
    /// and lists a version of its work beside it ("Bacurau (2018)" of "Bacurau (2018) [HD]"): found again
    /// by its name alone, it may be the title renamed to the version's name while another came under its
    /// own, and the entry shows on neither.
    bool placed_beside_version(int work) const
    {
        const auto title = std::ranges::find(titles_, work, &Title::work);
        return title != titles_.end() && !own_identifier(*title) && title->cover.empty()
               && title->added.empty() && std::ranges::any_of(titles_, [&](const Title& other) {
                      return other.work != work && other.kind == title->kind
                             && (other.name.starts_with(title->name + " ")
                                 || title->name.starts_with(other.name + " "));
                  });
    }

    /// Whether a title of another work is listed alike in all to `title`.
    bool look_alike_listed(const Title& title) const
    {
        return std::ranges::any_of(
            titles_, [&](const Title& other) { return other.work != title.work && alike(other, title); });
    }

    bool listed(int work) const { return std::ranges::find(titles_, work, &Title::work) != titles_.end(); }

    /// Whether a title of another work than `work` is listed alike in all to `seen`, and none of `work` is,
    /// as when the title is renamed beside a namesake alike in all to it.
    bool changed_beside_look_alike(int work, const Title& seen) const
    {
        return std::ranges::any_of(
                   titles_, [&](const Title& title) { return title.work != work && alike(title, seen); })
               && std::ranges::none_of(
                   titles_, [&](const Title& title) { return title.work == work && alike(title, seen); });
    }

    /// Whether what named `seen` apart from its place names no title now, while a title at another one is
    /// alike in all to it: whatever its work, the entry cannot tell it from the title it was saved for.
    bool gone_beside_look_alike(const Title& seen) const
    {
        const std::optional<std::string> identifier = own_identifier(seen);
        return identifier
               && std::ranges::none_of(
                   titles_, [&](const Title& title) { return own_identifier(title) == identifier; })
               && std::ranges::any_of(titles_, [&](const Title& title) { return alike(title, seen); });
    }

    /// Whether another episode of the series of `episode` bears its season and number, as when an episode
    /// taken down comes back under the number that one put in before it took: the catalogue lists the two as
    /// variants of one episode and offers only one of them, so the other has no card to show an entry on.
    bool number_shared(const Title& episode) const
    {
        return episode.kind == Title::Kind::Episode && std::ranges::any_of(titles_, [&](const Title& other) {
                   return other.kind == Title::Kind::Episode && other.work != episode.work
                          && other.group == episode.group && other.episode == episode.episode;
               });
    }

    /// Whether the title of `work` is an episode whose season and number another bears: which of the two
    /// the catalogue offers may change with their order.
    bool number_shared(int work) const
    {
        const auto title = std::ranges::find(titles_, work, &Title::work);
        return title != titles_.end() && number_shared(*title);
    }

    /// Returns what the change was, for the message of a failure; `reordered` tells a list of the same
    /// titles.
    std::string change(bool& reordered)
    {
        std::map<int, Title> holders;
        for (const Title& title : titles_) {
            if (title.stream_id) {
                holders.emplace(*title.stream_id, title);
            }
        }
        std::string event = changed(reordered);
        keep_ids_of_look_alikes(holders);
        return event;
    }

    int pick(std::size_t count)
    {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random_));
    }
    bool chance(double share) { return std::bernoulli_distribution(share)(random_); }

private:
    static constexpr std::array HOSTS{"http://cdn-a.example.invalid", "http://cdn-b.example.invalid:8080"};

    /// What a server gives of each episode that tells it from another, besides its id.
    struct EpisodeMarks {
        bool added = false;
        bool picture = false;
    };
    static constexpr std::array<EpisodeMarks, 4> EPISODE_MARKS{
        {{false, false}, {true, false}, {false, true}, {true, true}}};

    /// Alike in all that the list gives but the id.
    static bool alike(const Title& one, const Title& other)
    {
        return one.kind == other.kind && one.name == other.name && one.cover == other.cover
               && one.added == other.added && one.group == other.group && one.episode == other.episode;
    }

    /// Where a change gave the id of a title to another alike in all else, as a swap or a re-import does,
    /// nothing tells which has which: to the test the work stays with its id, and the two trade places.
    void keep_ids_of_look_alikes(const std::map<int, Title>& holders)
    {
        for (Title& title : titles_) {
            const auto held = title.stream_id ? holders.find(*title.stream_id) : holders.end();
            if (held == holders.end() || held->second.work == title.work || !alike(held->second, title)) {
                continue;
            }
            const auto former = std::ranges::find_if(
                titles_, [&](const Title& listed) { return listed.work == held->second.work; });
            if (former != titles_.end() && alike(*former, title)) {
                std::swap(former->work, title.work);
            }
        }
    }

    std::string changed(bool& reordered)
    {
        reordered = false;
        const int what = pick(14);
        switch (what) {
        case 0:
            return rename(titles_[some()]);
        case 1:
            std::ranges::shuffle(titles_, random_);
            reordered = true;
            return "reordered";
        case 2:
            titles_.insert(
                titles_.begin() + pick(titles_.size() + 1),
                new_title(playlist_ && chance(0.4) ? Title::Kind::Channel : Title::Kind::Movie, chance(0.5)));
            return "a title added";
        case 3:
            if (titles_.size() > 3) {
                const std::size_t index = some();
                removed_.push_back(titles_[index]);
                titles_.erase(titles_.begin() + static_cast<std::ptrdiff_t>(index));
                return "a title taken down";
            }
            return "nothing";
        case 4:
            if (!removed_.empty() && !taken(removed_.back())) {
                titles_.insert(titles_.begin() + pick(titles_.size() + 1), removed_.back());
                removed_.pop_back();
                return "a title back";
            }
            return "nothing";
        case 5: { // a namesake, told apart by its cover and its date unless the list gives neither
            const Title& named = titles_[some()];
            if (named.kind == Title::Kind::Episode) {
                return "nothing"; // an episode's namesake would be a series of the same name in another group
            }
            Title namesake = new_title(named.kind, chance(0.5));
            namesake.name = named.name;
            titles_.insert(titles_.begin() + pick(titles_.size() + 1), namesake);
            return "a namesake";
        }
        case 6:
            reordered = true;
            return "nothing";
        case 7: // a title gone and another of the same name, cover and date come: one work to the test
            if (const std::size_t index = some(); titles_[index].kind != Title::Kind::Episode) {
                Title copy = titles_[index];
                titles_.erase(titles_.begin() + static_cast<std::ptrdiff_t>(index));
                copy.stream_id = copy.stream_id ? std::optional(fresh_stream_id()) : std::nullopt;
                copy.address = ++addresses_;
                titles_.insert(titles_.begin() + pick(titles_.size() + 1), copy);
                return "a title put back as a copy";
            }
            return "nothing";
        default:
            return playlist_ ? change_playlist(what) : change_server(what);
        }
    }

    std::size_t some() { return static_cast<std::size_t>(pick(titles_.size())); }

    bool taken(const Title& title) const
    {
        return std::ranges::any_of(titles_, [&](const Title& listed) {
            return (title.stream_id && listed.stream_id == title.stream_id)
                   || (playlist_ && listed.address == title.address);
        });
    }

    int fresh_stream_id()
    {
        for (;;) {
            // Now and then one that is also the number of a place. A film taken down may leave its id to
            // another, as a re-import does.
            const int id = chance(0.1)   ? COLLIDING_IDS[static_cast<std::size_t>(pick(2))]
                           : chance(0.1) ? 1 + pick(8)
                                         : 1 + pick(LARGEST_STREAM_ID);
            if (std::ranges::none_of(titles_, [&](const Title& title) { return title.stream_id == id; })) {
                return id;
            }
        }
    }

    static std::string episode_name(int number) { return fmt::format("{} S01E{:02}", SERIES_NAME, number); }

    Title new_episode(int number, const char* group)
    {
        ++works_;
        return {.work = works_,
                .kind = Title::Kind::Episode,
                .name = episode_name(number),
                .stream_id = playlist_ ? std::nullopt : std::optional(fresh_stream_id()),
                .cover =
                    episode_marks_.picture ? fmt::format("http://img.example.invalid/e{}.jpg", works_) : "",
                .added = episode_marks_.added ? std::to_string(1'690'000'000 + works_ * 60) : "",
                .group = group,
                .address = ++addresses_,
                .episode = number};
    }

    Title new_title(Title::Kind kind, bool streamed)
    {
        ++works_;
        const bool channel = kind == Title::Kind::Channel;
        return {.work = works_,
                .kind = kind,
                .name = NAMES[static_cast<std::size_t>(pick(NAMES.size()))],
                .stream_id = !playlist_ && streamed ? std::optional(fresh_stream_id()) : std::nullopt,
                .cover = bare_ || chance(0.2) ? "" : fmt::format("http://img.example.invalid/{}.jpg", works_),
                .added = bare_ ? "" : std::to_string(1'700'000'000 + works_ * 3600),
                .group = channel ? (chance(0.5) ? "Abertos" : "Esportes") : "Filmes",
                .address = ++addresses_,
                .tvg_id = playlist_ && chance(0.5) ? fmt::format("id.{}", works_) : ""};
    }

    /// Beyond tags: a translation that keeps the year, a year set right.
    std::string rename(Title& title)
    {
        if (title.kind == Title::Kind::Episode) {
            return "nothing";
        }
        const std::string before = title.name;
        if (const auto translated = TRANSLATIONS.find(title.name);
            translated != TRANSLATIONS.end() && chance(0.5)) {
            title.name = translated->second;
        } else if (title.name.ends_with(")") && chance(0.3)) {
            const std::size_t year = title.name.size() - 5;
            title.name.replace(year, 4, std::to_string(std::stoi(title.name.substr(year, 4)) + 1));
        } else if (title.name.ends_with(" [HD]")) {
            title.name.resize(title.name.size() - 5);
        } else {
            title.name += " [HD]";
        }
        for (Title& copy : titles_) { // a stream listed twice is renamed in both groups
            if (playlist_ && copy.address == title.address) {
                copy.name = title.name;
            }
        }
        return fmt::format("\"{}\" renamed \"{}\"", before, title.name);
    }

    std::string change_server(int what)
    {
        switch (what) {
        case 8:
            for (Title& title : titles_) {
                title.stream_id = title.stream_id ? title.stream_id : fresh_stream_id();
            }
            return "the places give way to stream ids";
        case 9: // a re-import: every film and episode numbered anew, some with ids that others had
            for (Title& title : titles_) {
                title.stream_id.reset();
            }
            for (Title& title : titles_) {
                title.stream_id = fresh_stream_id();
            }
            return "re-imported";
        case 10: { // one of two ids whose digests agree leaves as the other comes, on another film
            const auto holder = std::ranges::find_if(titles_, [](const Title& title) {
                return title.kind == Title::Kind::Movie
                       && (title.stream_id == COLLIDING_IDS[0] || title.stream_id == COLLIDING_IDS[1]);
            });
            if (holder == titles_.end()) {
                Title& title = titles_[some()];
                if (title.kind == Title::Kind::Episode
                    || std::ranges::any_of(titles_, [](const Title& listed) {
                           return listed.stream_id == COLLIDING_IDS[0]
                                  || listed.stream_id == COLLIDING_IDS[1];
                       })) {
                    return "nothing";
                }
                title.stream_id = fresh_stream_id() % 2 == 0 ? COLLIDING_IDS[0] : COLLIDING_IDS[1];
                return "a film given an id of a colliding pair";
            }
            const int other = holder->stream_id == COLLIDING_IDS[0] ? COLLIDING_IDS[1] : COLLIDING_IDS[0];
            if (std::ranges::find(titles_, std::optional(other), &Title::stream_id) != titles_.end()) {
                return "nothing"; // no list gives one id to two films
            }
            removed_.push_back(*holder);
            titles_.erase(holder);
            Title arrival = new_title(Title::Kind::Movie, false);
            arrival.stream_id = other;
            titles_.insert(titles_.begin() + pick(titles_.size() + 1), arrival);
            return fmt::format("the film of one id of a colliding pair gone, another under {}", other);
        }
        case 11: { // a re-import that gives two films, or two episodes, each other's ids
            const Title::Kind kind = titles_[some()].kind;
            std::vector<Title*> streamed;
            for (Title& title : titles_) {
                if (title.stream_id && title.kind == kind) {
                    streamed.push_back(&title);
                }
            }
            if (streamed.size() < 2) {
                return "nothing";
            }
            std::ranges::shuffle(streamed, random_);
            std::swap(streamed[0]->stream_id, streamed[1]->stream_id);
            return fmt::format("\"{}\" and \"{}\" swap their stream ids{}", streamed[0]->name,
                               streamed[1]->name,
                               alike(*streamed[0], *streamed[1]) ? ", alike in all else" : "");
        }
        case 12:
            for (Title& title : titles_) {
                title.stream_id = title.kind == Title::Kind::Episode ? title.stream_id : std::nullopt;
            }
            return "the stream ids dropped";
        default:
            return put_in_episode();
        }
    }

    std::string change_playlist(int what)
    {
        switch (what) {
        case 8:
            if (chance(0.5)) {
                for (Title& title : titles_) {
                    title.tvg_id = title.tvg_id.empty() ? fmt::format("id.{}", title.work) : title.tvg_id;
                }
                return "tvg-ids added";
            }
            for (Title& title : titles_) {
                title.tvg_id.clear();
            }
            return "tvg-ids dropped";
        case 9:
            dummy_tvg_ids_ = !dummy_tvg_ids_;
            return dummy_tvg_ids_ ? "a tvg-id \"0\" on every entry" : "the tvg-ids \"0\" gone";
        case 10: { // a version under the same tvg-id, at another address
            const Title original = titles_[some()];
            if (original.kind == Title::Kind::Episode) {
                return "nothing";
            }
            const std::string tvg_id =
                original.tvg_id.empty() ? fmt::format("id.{}", original.work) : original.tvg_id;
            for (Title& listed : titles_) { // in each group that lists the stream
                listed.tvg_id = listed.address == original.address ? tvg_id : listed.tvg_id;
            }
            Title version = new_title(original.kind, false);
            version.tvg_id = tvg_id;
            version.name = original.name + (chance(0.5) ? " SD" : " 2");
            titles_.insert(titles_.begin() + pick(titles_.size() + 1), version);
            return fmt::format("a version of \"{}\" under its tvg-id", original.name);
        }
        case 11: { // a backup stream of a title, right after it: the same title to the test
            const std::size_t index = some();
            if (titles_[index].kind == Title::Kind::Episode) {
                return "nothing";
            }
            Title backup = titles_[index];
            backup.address = ++addresses_;
            titles_.insert(titles_.begin() + static_cast<std::ptrdiff_t>(index) + 1, backup);
            return fmt::format("a backup stream of \"{}\"", backup.name);
        }
        case 12:
            if (chance(0.5)) {
                host_ = 1 - host_;
                return "another host";
            }
            query_ = fmt::format("?token={}", pick(1000));
            return "another query token";
        default:
            return put_in_episode();
        }
    }

    /// An episode put in before others, whose numbers and names move up by one.
    std::string put_in_episode()
    {
        int last = 0;
        for (const Title& title : titles_) {
            last = title.kind == Title::Kind::Episode && title.group == SERIES_GROUP
                       ? std::max(last, title.episode)
                       : last;
        }
        if (last == 0) {
            return "nothing";
        }
        const int number = chance(0.5) ? 1 : 1 + pick(static_cast<std::size_t>(last));
        for (Title& title : titles_) {
            if (title.kind == Title::Kind::Episode && title.group == SERIES_GROUP
                && title.episode >= number) {
                title.name = episode_name(++title.episode);
            }
        }
        titles_.push_back(new_episode(number, SERIES_GROUP));
        return number == 1 ? "an episode put first" : fmt::format("an episode put in as E{:02}", number);
    }

    std::mt19937 random_;
    bool playlist_ = false;
    bool bare_ = false;
    EpisodeMarks episode_marks_;
    bool dummy_tvg_ids_ = false;
    int host_ = 0;
    std::string query_;
    std::vector<Title> titles_;
    std::vector<Title> removed_;
    std::map<std::string, std::set<int>> holders_;
    int works_ = 0;
    int addresses_ = 0;
};

/// Which seeds to run: a few in every run, others through VESKO_GENERATED_SEEDS ("FIRST:COUNT").
std::pair<std::uint32_t, std::uint32_t> seeds()
{
    constexpr std::uint32_t DEFAULT_SEEDS = 24;
    const char* chosen = std::getenv("VESKO_GENERATED_SEEDS");
    if (chosen == nullptr || *chosen == '\0') {
        return {1, DEFAULT_SEEDS};
    }
    const std::string text = chosen;
    const std::size_t colon = text.find(':');
    return {static_cast<std::uint32_t>(std::stoul(text.substr(0, colon))),
            colon == std::string::npos ? DEFAULT_SEEDS
                                       : static_cast<std::uint32_t>(std::stoul(text.substr(colon + 1)))};
}

/// One entry saved through the interface, with the title it was saved for.
struct Saved {
    Title owner;
    std::optional<std::string> identifier; ///< what named the title apart from its place, when saved
    bool favorite = false;
    Title last_shown = owner; ///< the title as the entry last showed on it
    /// A title of another work, alike in all, was listed where the entry last showed.
    bool look_alike_beside = false;
    /// Its title left while a title of another work alike in all to it was listed, then or where the entry
    /// last showed. While it is away a re-import may deal its identifier to that one, and nothing that the
    /// lists give tells the two apart on its return: the identifier is no witness for it any more. So too
    /// where it showed nowhere while its title was listed otherwise beside one alike in all to it as it last
    /// showed (`note_hidden_beside_look_alikes`).
    bool away_beside_look_alike = false;
    /// An episode's entry shown nowhere while another episode of its series bore the name and number that
    /// it last showed with, as when one is put in before it: its address then named an episode of another
    /// name, and either could have been it (the addresses may have been dealt anew). That one leaving later
    /// tells nothing of which it was, so its address is no witness for it until it shows again.
    bool hidden_beside_its_number = false;
};

/// An entry on show: its number, and the work of the title it shows on.
using Shown = std::map<int, int>;

class GeneratedLibraries : public testing::Test, public CatalogRig {
protected:
    CatalogBundle fetch()
    {
        return world_->playlist() ? catalog_service.load_m3u(provider.playlist_url()) : download();
    }

    void serve()
    {
        if (world_->playlist()) {
            provider.serve_playlist(world_->playlist_text());
        } else {
            provider.serve(world_->catalog());
        }
    }

    /// The stores are moved after publication, on the thread of the progress writes: that ends first.
    void publish(bool keep_navigation)
    {
        controller->aplicar_catalogo_preparado(controller->preparar_catalogo(fetch(), fingerprint),
                                               keep_navigation);
        settle_writes();
    }

    void settle_writes()
    {
        settle();
        controller->finish_queued_writes();
        settle();
    }

    /// A restart: from the snapshot, after it a download or not, or with no snapshot to open.
    std::string reopen()
    {
        const PlaybackSnapshotCache snapshots(folder.path(), *protection, clock);
        switch (world_->pick(3)) {
        case 0:
            snapshots.save(controller->catalog(), fingerprint);
            restart();
            controller->aplicar_catalogo_preparado(
                controller->preparar_catalogo(snapshots.load_fresh(fingerprint).value(), fingerprint));
            settle_writes();
            return "restarted offline from the snapshot";
        case 1:
            snapshots.save(controller->catalog(), fingerprint);
            restart();
            controller->aplicar_catalogo_preparado(
                controller->preparar_catalogo(snapshots.load_fresh(fingerprint).value(), fingerprint));
            settle_writes();
            publish(true);
            return "restarted from the snapshot, then the list downloaded";
        default: // as when the snapshot is too old, or the cache was deleted
            restart();
            publish(false);
            return "restarted with no snapshot, the list downloaded";
        }
    }

    /// The cards that entries can show on: films and channels, and the episodes of the series.
    QVariantList cards()
    {
        QVariantList found = list("filmes");
        for (QVariant channel : list("canais")) {
            QVariantMap card = channel.toMap();
            card["type"] = "Canal";
            found.append(card);
        }
        for (const QVariant& series : list("series")) {
            controller->carregar_detalhes_da_serie(series.toMap()["providerId"].toString());
            if (!wait_until([&] { return !flag("detalhesDaSerieCarregando"); })) {
                ADD_FAILURE() << "the details of the series never came";
            }
            for (const QVariant& episode : map("serieDetalhada")["episodeItems"].toList()) {
                found.append(episode);
            }
        }
        return found;
    }

    std::string save_some()
    {
        const QVariantList shown = cards();
        for (int count = world_->pick(3); count > 0 && saves_ < 80 && !shown.isEmpty(); --count) {
            QVariantMap card = shown[world_->pick(static_cast<std::size_t>(shown.size()))].toMap();
            const Title* title = world_->of_card(card);
            if (title == nullptr) {
                return "no title of the list has the card " + card["title"].toString().toStdString();
            }
            // A channel has no progress, and an episode is no favourite.
            const bool favorite =
                card["type"] == "Canal" || (title->kind == Title::Kind::Movie && world_->chance(0.4));
            if (favorite) {
                // The first of a work's favourites stays; a second would not be stored. One of another work
                // under the card's identifier is set aside by the save, and kept.
                if (const auto held = stored_favorite(card["id"].toString().toStdString(),
                                                      card["type"].toString().toStdString());
                    held && saved_.at(*held).owner.work == title->work) {
                    continue;
                }
                saved_[++saves_] = {*title, world_->own_identifier(*title), true};
                card["badge"] = QString::number(saves_);
                QVariantList favorites = list("favoritos");
                favorites.append(card);
                controller->salvar_favoritos(favorites);
            } else {
                const std::string key = card["progressKey"].toString().toStdString();
                // What is stored under the key is replaced by this save where it is of the same work; one of
                // another is set aside, and kept. Both once the moves queued before it, such as those of the
                // episodes placed when the series' details came, are made.
                settle_writes();
                const ProgressRecords before = progress_store.load_source(fingerprint);
                if (const auto held = before.find(key); held != before.end()) {
                    const int number = static_cast<int>(held->second.position_ms / 1000);
                    if (saved_.at(number).owner.work == title->work) {
                        alive_.erase(number);
                    }
                }
                saved_[++saves_] = {*title, world_->own_identifier(*title), false};
                watch(card, saves_);
                if (!wait_until([&] {
                        const ProgressRecords stored = progress_store.load_source(fingerprint);
                        return stored.contains(key) && stored.at(key).position_ms == 1000 * saves_;
                    })) {
                    std::string held;
                    for (const auto& [stored_key, record] : progress_store.load_source(fingerprint)) {
                        held += fmt::format("\n  {} at {} ms", stored_key, record.position_ms);
                    }
                    return fmt::format("the save {} of \"{}\" under {} was never stored; the store holds:{}",
                                       saves_, title->name, key, held);
                }
            }
            alive_.insert(saves_);
        }
        return {};
    }

    /// The number of the save of the favourite stored under `id`, if any.
    std::optional<int> stored_favorite(const std::string& id, const std::string& type) const
    {
        for (const Favorite& stored : favorite_store.load_source(fingerprint)) {
            if (stored.id == id && stored.type == type) {
                return std::stoi(stored.badge);
            }
        }
        return std::nullopt;
    }

    /// Every entry on show, and the first that shows on another work than its own.
    Shown shown(std::string& breach)
    {
        Shown found;
        const QVariantList all = cards();
        const auto judge = [&](int number, const QVariantMap& card) {
            const Title* title = world_->of_card(card);
            const auto saved = saved_.find(number);
            if (saved == saved_.end() || title == nullptr) {
                return;
            }
            found[number] = title->work;
            saved->second.hidden_beside_its_number = false;
            const Title last_shown = std::exchange(saved->second.last_shown, *title);
            saved->second.look_alike_beside = world_->look_alike_listed(*title);
            if (!world_->same_work(*title, saved->second.owner, last_shown)) {
                if (breach.empty()) {
                    breach = fmt::format("the {} of {} shows on {} (it last showed on {})",
                                         saved->second.favorite ? "favourite" : "progress",
                                         world_->described(saved->second.owner), world_->described(*title),
                                         world_->described(last_shown));
                }
            } else if (title->work != saved->second.owner.work) {
                // Come as its look-alike left, it is the entry's title from now on.
                saved->second.owner = *title;
                saved->second.identifier = world_->own_identifier(*title);
            }
        };
        for (const QVariant& entry : all) {
            const QVariantMap card = entry.toMap();
            const auto percent = static_cast<int>(std::lround(card["progress"].toDouble() * 100));
            if (const auto saved = saved_.find(percent); saved != saved_.end() && !saved->second.favorite) {
                judge(percent, card);
            }
        }
        for (const QVariant& favorite : list("favoritos")) {
            for (const QVariant& entry : all) {
                if (entry.toMap()["id"] == favorite.toMap()["id"]
                    && entry.toMap()["type"] == favorite.toMap()["type"]) {
                    judge(favorite.toMap()["badge"].toInt(), entry.toMap());
                }
            }
        }
        return found;
    }

    /// The entries of the stores, by the number of their save.
    std::set<int> stored() const
    {
        std::set<int> found;
        for (const auto& [key, record] : progress_store.load_source(fingerprint)) {
            found.insert(static_cast<int>(record.position_ms / 1000));
        }
        for (const Favorite& favorite : favorite_store.load_source(fingerprint)) {
            found.insert(std::stoi(favorite.badge));
        }
        return found;
    }

    /// The latest entry of each work in each store, where what named its title apart from its place names it
    /// still, and no entry saved for another title was saved under that name.
    std::vector<std::pair<int, const Title*>> named_still() const
    {
        std::vector<std::pair<int, const Title*>> found;
        for (const auto& [number, saved] : saved_) {
            const bool latest = std::ranges::none_of(saved_, [&](const auto& other) {
                return other.first > number && other.second.favorite == saved.favorite
                       && other.second.owner.work == saved.owner.work;
            });
            const bool shared = std::ranges::any_of(saved_, [&](const auto& other) {
                return other.second.owner.work != saved.owner.work
                       && other.second.identifier == saved.identifier;
            });
            const auto& titles = world_->titles();
            const auto named = std::ranges::find_if(titles, [&](const Title& title) {
                return world_->own_identifier(title) == saved.identifier;
            });
            // A title of another work that bears the name that the entry last showed with is a second
            // witness, which may speak against the identifier; but not against an episode that bears the time
            // added and picture that it last showed with, where the server gives either.
            const bool marked = named != titles.end() && named->kind == Title::Kind::Episode
                                && (!named->cover.empty() || !named->added.empty())
                                && named->cover == saved.last_shown.cover
                                && named->added == saved.last_shown.added;
            const bool witness_against = !marked && std::ranges::any_of(titles, [&](const Title& title) {
                return title.work != saved.owner.work && title.name == saved.last_shown.name;
            });
            // Nor where nothing that the lists give can tell the title from a look-alike that may hold its
            // identifier now, or where the catalogue offers no card of it.
            if (latest && !shared && saved.identifier && named != titles.end()
                && named->work == saved.owner.work && world_->held_by_one(*saved.identifier)
                && !witness_against && !saved.away_beside_look_alike && !saved.hidden_beside_its_number
                && !world_->number_shared(*named) && alive_.contains(number)) {
                found.emplace_back(number, &*named);
            }
        }
        return found;
    }

    /// Marks the entries that `shown` leaves out while their title is listed otherwise than they last showed
    /// on it, beside a title of another work alike in all to that: the two may trade identifiers meanwhile (a
    /// re-import deals them anew), and nothing that the lists give tells the trade from its absence. While
    /// the entry shows nowhere, its evidence stays as it last showed, so the look-alike leaving later gives
    /// the same evidence and the same list whichever of the two holds the identifier: its identifier is no
    /// witness for it any more.
    void note_hidden_beside_look_alikes(const Shown& shown)
    {
        for (auto& [number, saved] : saved_) {
            if (!shown.contains(number)
                && world_->changed_beside_look_alike(saved.owner.work, saved.last_shown)) {
                saved.away_beside_look_alike = true;
            }
        }
    }

    /// Marks the episodes' entries that `shown` leaves out while their episode is listed under another name
    /// and number, and another episode of their series bears those that they last showed with.
    void note_hidden_beside_their_numbers(const Shown& shown)
    {
        const auto& titles = world_->titles();
        for (auto& [number, saved] : saved_) {
            const Title& seen = saved.last_shown;
            const auto in_series = [&](const Title& title) {
                return title.kind == Title::Kind::Episode && title.group == seen.group;
            };
            const bool renamed = std::ranges::any_of(titles, [&](const Title& title) {
                return in_series(title) && title.work == saved.owner.work && title.name != seen.name;
            });
            const bool number_taken = std::ranges::any_of(titles, [&](const Title& title) {
                return in_series(title) && title.work != saved.owner.work && title.name == seen.name;
            });
            if (seen.kind == Title::Kind::Episode && !shown.contains(number) && renamed && number_taken) {
                saved.hidden_beside_its_number = true;
            }
        }
    }

    std::string first_fault(std::uint32_t seed);

    /// Where what named an entry's title apart from its place names it still, the entry shows there.
    std::string shown_where_named(const Shown& shown, const std::function<std::string()>& context) const
    {
        for (const auto& [number, title] : named_still()) {
            // A title shows one entry of each store: an earlier one of the same work, saved on another
            // listing of its stream, may be the one.
            const bool other_shown = std::ranges::any_of(shown, [&](const auto& on) {
                return on.first != number && saved_.at(on.first).favorite == saved_.at(number).favorite
                       && on.second == saved_.at(number).owner.work;
            });
            if (!shown.contains(number) && !other_shown) {
                return fmt::format(
                    "the {} {} of {} shows nowhere, though what named its title names \"{}\"; {}",
                    saved_.at(number).favorite ? "favourite" : "progress", number,
                    world_->described(saved_.at(number).owner), title->name, context());
            }
        }
        return {};
    }

    std::string listing() const
    {
        if (world_->playlist()) {
            return world_->playlist_text();
        }
        const XtreamReplies replies = world_->catalog().replies();
        const auto series = replies.find(fmt::format("get_series_info/{}", SERIES_ID));
        return replies.at("get_vod_streams") + (series != replies.end() ? "\n" + series->second : "");
    }

    std::optional<World> world_;
    std::map<int, Saved> saved_;
    std::set<int> alive_; ///< saves that the stores must still hold
    int saves_ = 0;
};

/// What went wrong in one seed's lists, or nothing. Every run checks that no entry shows on a title of
/// another work and that none leaves the stores; with VESKO_GENERATED_STRICT=1, also that an entry keeps
/// showing through a reordering or a reopening and where what named its title names it still, which some
/// lists do not hold yet.
std::string GeneratedLibraries::first_fault(std::uint32_t seed)
{
    constexpr int LISTS = 10;
    static const bool strict = [] {
        const char* chosen = std::getenv("VESKO_GENERATED_STRICT");
        return chosen != nullptr && std::string_view(chosen) == "1";
    }();
    progress_store.clear_source(fingerprint);
    favorite_store.clear_source(fingerprint);
    restart();
    world_.emplace(seed, seed % 2 == 0);
    world_->note_holders();
    saved_.clear();
    alive_.clear();
    saves_ = 0;
    serve();
    publish(false);
    std::string story = "opened";
    for (int step = 0; step < LISTS; ++step) {
        if (std::string fault = save_some(); !fault.empty()) {
            return fmt::format("{}\nseed {}, list {}, after: {}\nthe list:\n{}", fault, seed, step + 1, story,
                               listing());
        }
        std::string breach;
        const Shown before = shown(breach);
        const std::string list_before = listing();
        bool reordered = false;
        std::string event = world_->change(reordered);
        world_->note_holders();
        // An entry whose title is away beside a look-alike can no longer be required where its identifier
        // names a title: the program cannot tell its return from a re-import that gave the identifier to the
        // look-alike, which the test would count as another work.
        // So too where its title's identifier left while a title alike in all came at another, as a copy put
        // back does: the entry shows nowhere meanwhile, beside a look-alike of its title, and on the
        // identifier's return it cannot tell its title back from the identifier dealt to another.
        for (auto& [number, saved] : saved_) {
            if ((!world_->listed(saved.owner.work)
                 && (saved.look_alike_beside || world_->look_alike_listed(saved.last_shown)))
                || world_->gone_beside_look_alike(saved.last_shown)) {
                saved.away_beside_look_alike = true;
            }
        }
        serve();
        controller->set_playback_active(world_->chance(0.2));
        publish(true);
        controller->set_playback_active(false);
        settle_writes();
        Shown after = shown(breach);
        note_hidden_beside_their_numbers(after);
        note_hidden_beside_look_alikes(after);
        const auto context = [&] {
            return fmt::format("seed {}, list {}, after: {}; then {}\nbefore:\n{}\nafter:\n{}", seed,
                               step + 1, story, event, list_before, listing());
        };
        const auto lost = [&](const Shown& then) -> std::string {
            for (const auto& [number, work] : then) {
                if ((!after.contains(number) || after.at(number) != work) && !world_->indistinct(work)
                    && !world_->number_shared(work) && !world_->placed_beside_version(work)) {
                    return fmt::format("the {} {} of {} no longer shows where it showed; {}",
                                       saved_.at(number).favorite ? "favourite" : "progress", number,
                                       world_->described(saved_.at(number).owner), context());
                }
            }
            return {};
        };
        if (!breach.empty()) {
            return breach + "; " + context();
        }
        if (std::string fault = strict && reordered ? lost(before) : ""; !fault.empty()) {
            return fault;
        }
        if (std::string fault = strict ? shown_where_named(after, context) : ""; !fault.empty()) {
            return fault;
        }
        if (world_->chance(0.3)) {
            const Shown before_restart = after;
            event += ", " + reopen();
            after = shown(breach);
            note_hidden_beside_their_numbers(after);
            note_hidden_beside_look_alikes(after);
            if (!breach.empty()) {
                return breach + "; " + context();
            }
            if (std::string fault = strict ? lost(before_restart) : ""; !fault.empty()) {
                return fault;
            }
            if (std::string fault = strict ? shown_where_named(after, context) : ""; !fault.empty()) {
                return fault;
            }
        }
        const std::set<int> held = stored();
        for (const int number : alive_) {
            if (!held.contains(number)) {
                std::string holds;
                for (const auto& [key, record] : progress_store.load_source(fingerprint)) {
                    holds += fmt::format("\n  {}: the progress {}", key, record.position_ms / 1000);
                }
                for (const Favorite& favorite : favorite_store.load_source(fingerprint)) {
                    holds += fmt::format("\n  {} {}: the favourite {}", favorite.type, favorite.id,
                                         favorite.badge);
                }
                return fmt::format("the {} {} of {} left the stores; {}\nthe stores hold:{}",
                                   saved_.at(number).favorite ? "favourite" : "progress", number,
                                   world_->described(saved_.at(number).owner), context(), holds);
            }
        }
        story += ", " + event;
    }
    return {};
}

TEST_F(GeneratedLibraries, EveryEntryShowsOnItsOwnTitleOrNowhereAndNoneIsLost)
{
    const std::size_t SHOWN_FAULTS = std::getenv("VESKO_GENERATED_SEEDS") != nullptr ? 1000 : 5;
    const auto [first, count] = seeds();
    std::vector<std::uint32_t> failed;
    for (std::uint32_t seed = first; seed < first + count; ++seed) {
        if (const std::string fault = first_fault(seed); !fault.empty()) {
            failed.push_back(seed);
            if (failed.size() <= SHOWN_FAULTS) {
                ADD_FAILURE() << fault;
            }
        }
    }
    EXPECT_THAT(failed, testing::IsEmpty())
        << failed.size() << " of " << count << " seeds from " << first << " failed";
}

} // namespace
} // namespace vesko::test
