/*
 * Fills the fake server with a catalogue, a matching playlist, pictures and streams. `serve_demo`
 * either takes the reference catalogue or builds a `SmallCatalog` from titles.json. Its records
 * hold picture addresses rather than pictures, and `answer_art` paints one when it is requested.
 * What ties the two together is `Subjects`, keyed by stream id: it is filled while the catalogue
 * is built and then shared by the handlers for art and streams.
 */
#include "demo_catalog.h"

#include "artwork.h"
#include "fakes/invented_text.h"
#include "fakes/media_library.h"
#include "fakes/reference_catalog.h"
#include "testing/paths.h"

#include "vesko_play/support/clock.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <set>

namespace vesko::demo {
namespace {

using test::Reply;
using test::XtreamCatalog;

// Used both for the clips served and for the length the episodes claim, so that the two agree.
constexpr std::chrono::seconds CLIP_LENGTH = std::chrono::minutes(5);
// Has to match a channel's name in titles.json exactly; otherwise no stream is marked dead.
constexpr std::string_view DEAD_CHANNEL = "Fora do Ar";

constexpr std::string_view SCENES[] = {"mountains", "city", "sea", "forest", "desert", "space"};
constexpr std::string_view FIRST_NAMES[] = {"Alice", "Bento", "Cecília", "Davi",  "Elisa",  "Fábio", "Helena",
                                            "Ícaro", "Joana", "Lauro",   "Maíra", "Otávio", "Rita",  "Téo"};
constexpr std::string_view SURNAMES[] = {"Alvarim", "Brandel", "Carvalhal", "Dornel", "Esteval", "Fontoura",
                                         "Lumiar",  "Mourel",  "Quintal",   "Serpa",  "Valadim"};
// There are 13 titles and 5 plots. As these share no factor, a pair comes back only after 65
// episodes, more than a series can have here.
constexpr std::string_view EPISODE_TITLES[] = {
    "A Chegada",      "Portas Fechadas", "O Combinado",    "Noite Longa", "Visita Inesperada",
    "Meias Verdades", "O Outro Lado",    "Contas a Pagar", "Sem Volta",   "A Promessa",
    "Dia de Festa",   "Ponto Final",     "Recomeço"};
constexpr std::string_view EPISODE_PLOTS[] = {
    "Uma notícia inesperada muda os planos de todos, e ninguém concorda sobre o que fazer.",
    "Um velho conhecido reaparece com uma proposta boa demais para ser recusada.",
    "O que parecia resolvido volta à tona na pior hora possível.",
    "Com o tempo se esgotando, uma aliança improvável é a única saída.",
    "Uma descoberta no lugar errado coloca uma amizade antiga à prova.",
};

/// What each stream id shows.
using Subjects = std::map<std::string, Subject>;

// The path must fit the pattern in `answer_art`. For a logo with id 3002 it ends in
// /art/logo/3002.png.
std::string art_url(std::string_view kind, int id)
{
    return fmt::format("{}/art/{}/{}.{}", test::SERVER_PLACEHOLDER, kind, id, kind == "logo" ? "png" : "jpg");
}

/// One entry of the playlist.
struct Listing {
    std::string name;
    std::string group;
    std::string logo;
    // Also the folder of the stream's address: `movie`, `series` or `live`.
    std::string_view kind;
    int stream_id = 0;
    std::string_view extension = "mp4";
};

/// Fills in, at random but the same on every run, what titles.json leaves out.
class SmallCatalog {
public:
    // Ids are raised before use, so films start at 1001, series at 2001 and channels at 3001. All
    // of them draw from one random sequence in this order, so a title added to the films changes
    // what is invented for everything after it.
    SmallCatalog()
    {
        const Json titles =
            parse_json(files::read(test::source_dir() / "tools/demo_provider/titles.json")).value();
        for (int id = 1000; const Json& title : titles["movies"]) {
            add_movie(++id, title);
        }
        for (int id = 2000; const Json& title : titles["series"]) {
            add_series(++id, title);
        }
        for (int id = 3000; const Json& title : titles["channels"]) {
            add_channel(++id, title);
        }
    }

    XtreamCatalog catalog;
    /// The titles and channels of `catalog`, as a list that knows only their names, categories and pictures.
    std::string playlist = "#EXTM3U\n";
    std::vector<std::pair<std::string, int>> series_years;
    Subjects subjects;
    std::set<std::string> dead_streams;

private:
    // The returned reference stays valid while more subjects are added, because a `std::map`
    // doesn't move its entries; `add_series` relies on that. A scene is drawn even when the title
    // names its own, so adding one to titles.json leaves the later draws as they were.
    const Subject& add_subject(int id, const Json& title)
    {
        return subjects[std::to_string(id)] = {text_or(title["name"]),
                                               text_or(field(title, "scene"), random_.one_of(SCENES)),
                                               static_cast<unsigned>(id)};
    }

    std::string people(int count)
    {
        std::vector<std::string> names;
        while (std::ssize(names) < count) {
            // Drawn in a statement of its own, since the order in which a call's arguments are
            // evaluated is not fixed and the names could differ between compilers.
            const std::string_view first_name = random_.one_of(FIRST_NAMES);
            names.push_back(fmt::format("{} {}", first_name, random_.one_of(SURNAMES)));
        }
        return text::join(names, ", ");
    }

    Json description(int id, const Json& title)
    {
        constexpr int HOUR_SECONDS = 3600;
        // Braced values are evaluated from left to right, so moving a line that draws changes the
        // results. The rating is drawn in tenths, 62 for 6.2, and `added` goes back by up to 1440
        // hours, which is 60 days.
        return {{"plot", title["plot"]},
                {"genre", title["category"]},
                {"cast", people(4)},
                {"director", people(1)},
                {"year", this_year_ - random_.between(0, 7)},
                {"rating", random_.between(62, 93) / 10.0},
                {"added", std::to_string(now_ - random_.between(1, 60 * 24) * HOUR_SECONDS)},
                {"cover", art_url("poster", id)},
                {"backdrop_path", Json::array({art_url("backdrop", id)})}};
    }

    void add_movie(int id, const Json& title)
    {
        // The description is drawn before the subject here, but after it in `add_series`. Swapping
        // the two would give every later title other details.
        Json record = description(id, title);
        record["duration_secs"] = random_.between(84, 138) * 60;
        if (random_.chance(25)) {
            record["quality"] = "4K";
        }
        const std::string& name = add_subject(id, title).name;
        const std::string category = text_or(title["category"]);
        catalog.add_movie(id, name, category, record, record);
        list_in_playlist({name, category, art_url("poster", id), "movie", id});
    }

    /// Each title under its own category, as the panel's own list puts it. `type` is said of channels alone:
    /// a group such as "Filmes e Séries" would make a series of them.
    void list_in_playlist(const Listing& listing)
    {
        const std::string type = listing.kind == "live" ? " type=\"live\"" : "";
        // The stream id serves as both the guide id and the file name, so film 1001 ends in
        // 1001.mp4. The password is encoded because it becomes part of the path.
        fmt::format_to(std::back_inserter(playlist),
                       "#EXTINF:-1 tvg-id=\"{0}\"{1} tvg-logo=\"{2}\" group-title=\"{3}\",{4}\n"
                       "{5}/{6}/{7}/{8}/{0}.{9}\n",
                       listing.stream_id, type, listing.logo, listing.group, listing.name,
                       test::SERVER_PLACEHOLDER, listing.kind, test::XtreamServer::USERNAME,
                       url::encode(test::XtreamServer::PASSWORD), listing.extension);
    }

    void add_series(int id, const Json& title)
    {
        const Subject& series = add_subject(id, title);
        // At most four seasons of at most eight episodes.
        std::vector<int> episode_counts(static_cast<std::size_t>(random_.between(1, 4)));
        for (int& count : episode_counts) {
            count = random_.between(5, 8);
        }
        auto episodes = XtreamCatalog::seasons(episode_counts);
        // Starting from the id lets each series begin elsewhere in the lists. Series 2001 opens
        // with turn 2002: 2002 % 13 = 0 is "A Chegada", and 2002 % 5 = 2 is the third plot.
        for (auto turn = static_cast<std::size_t>(id); XtreamCatalog::Episode & episode : episodes) {
            const int stream_id = XtreamCatalog::episode_id(id, episode.season, episode.number);
            // An episode keeps the name and scene of its series but has its own id as seed, and so
            // a still of its own.
            subjects[std::to_string(stream_id)] = {series.name, series.scene,
                                                   static_cast<unsigned>(stream_id)};
            ++turn;
            episode.title = EPISODE_TITLES[turn % std::size(EPISODE_TITLES)];
            episode.info = {{"plot", EPISODE_PLOTS[turn % std::size(EPISODE_PLOTS)]},
                            {"duration_secs", CLIP_LENGTH.count()},
                            {"movie_image", art_url("still", stream_id)}};
        }
        Json record = description(id, title);
        record["seasons"] = episode_counts.size();
        record["status"] = random_.chance(50) ? "Em exibição" : "Finalizada";
        const std::string category = text_or(title["category"]);
        catalog.add_series(id, series.name, category, episodes, record);
        // The ids are worked out as in the loop above, so playlist and catalogue lead to the same
        // streams. Names come out like "S01E02" after the series name.
        for (const XtreamCatalog::Episode& episode : episodes) {
            list_in_playlist({fmt::format("{} S{:02}E{:02}", series.name, episode.season, episode.number),
                              category, art_url("poster", id), "series",
                              XtreamCatalog::episode_id(id, episode.season, episode.number)});
        }
        // Taken from the finished record, so that the metadata source is given the same year as
        // the catalogue.
        series_years.emplace_back(series.name, record["year"].get<int>());
    }

    void add_channel(int id, const Json& title)
    {
        const Subject& channel = add_subject(id, title);
        // The channel is still listed like the others; only its id is noted, for `serve_media` to
        // treat as dead.
        if (channel.name == DEAD_CHANNEL) {
            dead_streams.insert(std::to_string(id));
        }
        const std::string category = text_or(title["category"]);
        // Even ids get `m3u8` and odd ones `ts`, so both kinds of stream occur. Catalogue and
        // playlist must name the same one.
        const std::string_view extension = id % 2 == 0 ? "m3u8" : "ts";
        catalog.add_channel(id, channel.name, category,
                            {{"stream_icon", art_url("logo", id)}, {"container_extension", extension}});
        list_in_playlist({channel.name, category, art_url("logo", id), "live", id, extension});
    }

    test::InventedText random_{7};
    // Read once, so that all titles count back from the same moment. Years and `added` therefore
    // move with the date, although the random draws repeat.
    std::int64_t now_ = Clock().unix_seconds();
    int this_year_ = static_cast<int>(Clock().utc_date().year());
};

/// A title of the reference catalogue gets a nameless picture that follows from its id.
Subject subject_of(const Subjects& subjects, const std::string& id)
{
    // Any id that isn't found falls through to an invented picture, so an unknown one is no error.
    if (const auto found = subjects.find(id); found != subjects.end()) {
        return found->second;
    }
    // `std::hash` promises equal results only within one run, so these pictures may differ in
    // another build.
    const auto seed = static_cast<unsigned>(std::hash<std::string>()(id));
    return {.scene = std::string(SCENES[seed % std::size(SCENES)]), .seed = seed};
}

Reply answer_art(const Subjects& subjects, const test::Request& request)
{
    // The pattern lets through just the four kinds that `PAINTERS` holds, so `at` below always
    // finds one. A new kind needs an entry in both.
    static const Pattern ART_PATH(R"(/art/(poster|backdrop|still|logo)/(\w+)\.(jpg|png))");
    static const std::map<std::string_view, std::string (*)(const Subject&)> PAINTERS{
        {"poster", poster_jpeg}, {"backdrop", backdrop_jpeg}, {"still", still_jpeg}, {"logo", logo_png}};
    const auto match = ART_PATH.full_match(request.path);
    if (!match) {
        return Reply::empty(404);
    }
    std::string picture = PAINTERS.at((*match)[1])(subject_of(subjects, std::string((*match)[2])));
    // Nothing is kept on this side, and each request paints anew; the header lets the client reuse
    // a picture for 86400 seconds, one day.
    return Reply::content(std::move(picture), (*match)[3] == "png" ? "image/png" : "image/jpeg")
        .with_header("Cache-Control", "max-age=86400");
}

} // namespace

void serve_demo(test::XtreamServer& server, test::MetadataSources& sources, CatalogSize size)
{
    // Shared, because both handlers keep using it after this function has returned. They read it
    // without a lock, so it must be filled before they are registered and left alone from then on.
    const auto subjects = std::make_shared<Subjects>();
    test::MediaOptions media{.clip_length = CLIP_LENGTH,
                             .picture = [subjects](const test::StreamRequest& stream) {
                                 return backdrop_jpeg(subject_of(*subjects, stream.id));
                             }};
    // `subjects` stays empty in this case, and `subject_of` works out each picture from the id.
    if (size == CatalogSize::Reference) {
        server.serve(test::reference_catalog());
        server.serve_playlist(test::reference_playlist());
    } else {
        SmallCatalog small;
        server.serve(small.catalog);
        server.serve_playlist(small.playlist);
        for (const auto& [name, year] : small.series_years) {
            // Makes the invented series known to the metadata sources too, under the same name and
            // year.
            sources.add_show(name, year);
        }
        *subjects = std::move(small.subjects);
        media.dead = std::move(small.dead_streams);
    }
    server.serve_others([subjects](const test::Request& request) { return answer_art(*subjects, request); });
    test::serve_media(server, std::move(media));
}

} // namespace vesko::demo
