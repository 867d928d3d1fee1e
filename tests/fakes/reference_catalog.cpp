/*
 * Generates a large provider catalogue, either as the JSON replies of the Xtream API or as one M3U
 * playlist. Both come from a generator that holds one random source, the film names used so far
 * and a running stream id. Since each value is drawn from that shared source, the order of the
 * steps is part of the result: moving one changes everything drawn after it. Record counts follow
 * the scale in the options; category counts don't.
 */
#include "fakes/reference_catalog.h"

#include "fakes/invented_text.h"
#include "fakes/xtream_server.h"

#include "vesko_play/support/json.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <iterator>
#include <span>
#include <vector>

namespace vesko::test {
namespace {

// These counts size the category lists and also bound the category ids drawn for the records, so
// that each record points to a category that exists.
constexpr int MOVIE_CATEGORIES = 120;
constexpr int SERIES_CATEGORIES = 60;
constexpr int CHANNEL_CATEGORIES = 120;
/// One category in so many is an adult one.
constexpr int ADULT_CATEGORY_EVERY = 50;

constexpr std::string_view GENRES[] = {"Ação",      "Comédia",           "Drama",       "Terror",
                                       "Animação",  "Suspense",          "Romance",     "Documentários",
                                       "Aventura",  "Ficção Científica", "Lançamentos", "Nacionais",
                                       "Clássicos", "Infantil"};
constexpr std::string_view VERSION_TAGS[] = {"[L]", "[4K]", "[DUBLADO]", "[1080P]", "[LEG]", "[CAM]"};
constexpr std::string_view CHANNEL_TAGS[] = {"SD", "HD", "FHD", "4K", "H265"};
constexpr std::string_view STATUSES[] = {"Em exibição", "Finalizada", "Cancelada", ""};

/// As panels write it, with everything outside ASCII escaped.
std::string json_text(std::string_view text)
{
    std::string out;
    append_json_string(out, text, true);
    return out;
}

/// Draws everything at random. No call takes two draws as arguments, whose order the compiler would choose.
class Generator {
public:
    explicit Generator(ReferenceOptions options) : scale_(options.scale), random_(options.seed) {}

    XtreamReplies catalog()
    {
        // The base catalogue supplies one detailed series with two seasons of ten episodes.
        XtreamReplies replies =
            XtreamCatalog().add_series(1, "", "", XtreamCatalog::seasons({10, 10})).replies();
        // The same details are also stored under the action without an id, and so aren't tied to
        // series 1.
        replies["get_series_info"] = replies["get_series_info/1"];
        replies["get_vod_info"] =
            dump_json({{"info", {{"plot", random_.synopsis(300)}, {"duration", "01:40:00"}}}});
        replies["get_vod_categories"] = category_list(categories("Filmes", MOVIE_CATEGORIES));
        replies["get_series_categories"] = category_list(categories("Séries", SERIES_CATEGORIES));
        replies["get_live_categories"] = category_list(categories("Canais", CHANNEL_CATEGORIES));
        // The counts are those at scale 1; a scale of 0.01 leaves 1,000 films, 200 series and 300
        // channels. Films, series and channels are numbered from 1 independently, so an id is
        // unique only within its kind.
        replies["get_vod_streams"] = list(100'000, &Generator::movie_record);
        replies["get_series"] = list(20'000, &Generator::series_record);
        replies["get_live_streams"] = list(30'000, &Generator::channel_record);
        return replies;
    }

    std::string playlist()
    {
        // The groups are drawn before any entry, because entries pick their group from these
        // lists.
        const auto channel_groups = categories("Canais", CHANNEL_CATEGORIES);
        const auto movie_groups = categories("Filmes", MOVIE_CATEGORIES);
        const auto series_groups = categories("Séries", SERIES_CATEGORIES);
        std::string out = "#EXTM3U\n";
        for (int left = scaled(25'000); left > 0; --left) {
            // Members in braces are initialized from left to right, so these draws have a fixed
            // order, which function arguments wouldn't have.
            const Entry entry{channel_name(), random_.one_of(channel_groups), cover(), random_.token(8)};
            append_entry(out, entry, "live", "ts");
        }
        for (int left = scaled(100'000); left > 0; --left) {
            // The fourth member is left out, so films, and likewise episodes, have an empty
            // tvg-id.
            append_entry(out, {movie_name(), random_.one_of(movie_groups), cover()}, "movie", "mp4");
        }
        // Counts episodes, not series. A series is always written whole, so the total may exceed
        // the target by up to 55, as the longest has 4 seasons of 14.
        for (int left = scaled(375'000); left > 0;) {
            const Entry series{random_.title(), random_.one_of(series_groups), cover()};
            left -= append_episodes(out, series);
        }
        return out;
    }

private:
    struct Entry {
        std::string title;
        std::string group;
        std::string logo;
        std::string tvg_id;
    };

    // Rounds towards zero, so a tiny scale can leave a kind with no records; `list` then gives
    // "[]".
    int scaled(int count) const { return static_cast<int>(count * scale_); }

    std::vector<std::string> categories(std::string_view section, int count)
    {
        std::vector<std::string> names;
        for (int id = 1; id <= count; ++id) {
            // Of 120 categories, numbers 50 and 100 are adult ones; of 60, only number 50. They
            // take no draw.
            const std::string_view genre =
                id % ADULT_CATEGORY_EVERY == 0 ? "Adultos +18" : random_.one_of(GENRES);
            // The number at the end keeps names distinct when a genre repeats, as in "Filmes |
            // Drama 7".
            names.push_back(fmt::format("{} | {} {}", section, genre, id));
        }
        return names;
    }

    static std::string category_list(std::span<const std::string> names)
    {
        Json records = Json::array();
        for (const std::string& name : names) {
            // The id is the position counted from 1, which equals the number at the end of the
            // name.
            records.push_back({{"category_id", std::to_string(records.size() + 1)}, {"category_name", name}});
        }
        return dump_json(records);
    }

    // Calls the given member function for each id in ascending order. The records are joined as
    // text, without building a JSON tree for the whole list.
    std::string list(int count, std::string (Generator::*record)(int))
    {
        std::string out = "[";
        for (int id = 1; id <= scaled(count); ++id) {
            out.append(id == 1 ? "" : ",").append((this->*record)(id));
        }
        out += ']';
        return out;
    }

    std::string cover() { return fmt::format("{}/art/poster/{}.jpg", SERVER_PLACEHOLDER, random_.token(8)); }

    std::string movie_name()
    {
        // About a quarter of the films are another version of an earlier one, such as "Amor Noite
        // (1999) [4K]". The first film can't be, and skips the chance draw.
        if (!works_.empty() && random_.chance(25)) {
            const std::string& work = random_.one_of(works_);
            return fmt::format("{} {}", work, random_.one_of(VERSION_TAGS));
        }
        const std::string title = random_.title();
        // Only the untagged name is remembered, so a later version never collects two tags.
        return works_.emplace_back(fmt::format("{} ({})", title, random_.between(1960, 2025)));
    }

    std::string channel_name()
    {
        const std::string title = random_.title();
        return fmt::format("{} {}", title, random_.one_of(CHANNEL_TAGS));
    }

    /// The members that every kind of record has.
    std::string common_members(int id, std::string_view name, int category_count)
    {
        const int category = random_.between(1, category_count);
        const int added = random_.between(1'600'000'000, 1'760'000'000);
        // `json_text` already adds the quotes around the name. The category appears twice, as a
        // string and as a number in a list.
        return fmt::format(R"("num":{0},"name":{1},"added":"{2}","category_id":"{3}","category_ids":[{3}])",
                           id, json_text(name), added, category);
    }

    std::string rating_members()
    {
        // Drawn in tenths, from 0.0 to 9.8: a draw of 74 gives the string "7.4" and, on the scale
        // of five, the number 3.7.
        const double rating = random_.between(0, 98) / 10.0;
        return fmt::format(R"("rating":"{:.1f}","rating_5based":{:.1f})", rating, rating / 2);
    }

    std::string movie_record(int id)
    {
        const std::string common = common_members(id, movie_name(), MOVIE_CATEGORIES);
        const std::string rating = rating_members();
        // About 30 in 100 films have a plot. The rest get a bare null, which is why the quotes
        // come from `json_text` and not from the template.
        const std::string plot = random_.chance(30) ? json_text(random_.synopsis(300)) : "null";
        // `cover` is the only draw left among the arguments; the others were stored beforehand to
        // fix their order. Doubled braces in the template print as single ones.
        return fmt::format(
            R"({{{},"stream_type":"movie","stream_id":{},"stream_icon":"{}",{},"plot":{},"is_adult":"0","trailer":"",)"
            R"("container_extension":"mp4","custom_sid":null,"direct_source":""}})",
            common, id, cover(), rating, plot);
    }

    std::string series_record(int id)
    {
        // Series take a fresh title each time and don't go through `works_`, so they have no
        // tagged versions.
        const std::string common = common_members(id, random_.title(), SERIES_CATEGORIES);
        const std::string rating = rating_members();
        const std::string plot = json_text(random_.synopsis(400));
        const std::string cast = json_text(random_.people(6));
        const std::string director = json_text(random_.people(1));
        const std::string status = json_text(random_.one_of(STATUSES));
        const int year = random_.between(1990, 2025);
        return fmt::format(
            R"({{{0},"series_id":{1},"cover":"{2}","plot":{3},"cast":{4},"director":{5},"status":{6},)"
            R"("releaseDate":"{7}-03-15",{8},"backdrop_path":["{9}/art/backdrop/{1}.jpg"],)"
            R"("youtube_trailer":"","episode_run_time":"45"}})",
            common, id, cover(), plot, cast, director, status, year, rating, SERVER_PLACEHOLDER);
    }

    std::string channel_record(int id)
    {
        const std::string common = common_members(id, channel_name(), CHANNEL_CATEGORIES);
        // The logo and guide id are derived from the stream id and need no draw: channel 7 has
        // "canal7.br".
        return fmt::format(
            R"({{{0},"stream_type":"live","stream_id":{1},"stream_icon":"{2}/art/logo/{1}.png",)"
            R"("epg_channel_id":"canal{1}.br","is_adult":"0","custom_sid":null,"tv_archive":0,)"
            R"("direct_source":"","tv_archive_duration":0}})",
            common, id, SERVER_PLACEHOLDER);
    }

    void append_entry(std::string& out, const Entry& entry, std::string_view kind, std::string_view extension)
    {
        // The title goes into the quoted attribute and after the comma as it is, without escaping,
        // so it must hold no quotation mark or line break. The stream id rises across channels,
        // films and episodes, which makes every address in the playlist different.
        fmt::format_to(std::back_inserter(out),
                       "#EXTINF:-1 tvg-id=\"{0}\" tvg-name=\"{1}\" tvg-logo=\"{2}\" "
                       "group-title=\"{3}\",{1}\n{4}/{5}/{6}/{7}/{8}.{9}\n",
                       entry.tvg_id, entry.title, entry.logo, entry.group, SERVER_PLACEHOLDER, kind,
                       XtreamServer::USERNAME, password_, ++last_stream_id_, extension);
    }

    /// Gives the number of entries.
    int append_episodes(std::string& out, const Entry& series)
    {
        const int seasons = random_.between(1, 4);
        // Drawn once per series, so its seasons are equally long.
        const int episodes = random_.between(6, 14);
        // The copy keeps the group and the cover, which the episodes share; only the title
        // changes.
        Entry entry = series;
        for (int index = 0; index < seasons * episodes; ++index) {
            // With 10 episodes a season, index 23 becomes S03E04.
            entry.title =
                fmt::format("{} S{:02}E{:02}", series.title, index / episodes + 1, index % episodes + 1);
            append_entry(out, entry, "series", "mp4");
        }
        return seasons * episodes;
    }

    double scale_;
    InventedText random_;
    std::vector<std::string> works_;
    // Encoded once, since it is written into the path of every address, where a reserved character
    // would break it.
    std::string password_ = url::encode(XtreamServer::PASSWORD);
    int last_stream_id_ = 0;
};

} // namespace

XtreamReplies reference_catalog(ReferenceOptions options)
{
    // A new generator for every call makes the result depend on the options alone, not on earlier
    // calls. The catalogue and the playlist draw in different orders, so the same seed doesn't
    // give them the same titles.
    return Generator(options).catalog();
}

std::string reference_playlist(ReferenceOptions options)
{
    return Generator(options).playlist();
}

} // namespace vesko::test
