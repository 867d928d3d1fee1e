/*
 * Checks the way from M3U text to a catalog. The scanner pairs each address with the information
 * lines before it, classify sorts the entry into channel, movie or series, episode_identity splits
 * a title into show, season and episode, and build_catalog joins these into records with stable
 * ids. The early tests take these steps one at a time, and the later ones look at whole catalogs:
 * ids among namesakes, addresses that point into this computer, and long lists read in pieces.
 */
#include "services/providers/provider_testing.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/providers/m3u_catalog.h"
#include "vesko_play/support/crypto.h"

#include <fmt/format.h>

#include <set>

namespace vesko::test {
namespace {

using m3u::EntryKind;
using testing::ElementsAre;

// Treats the content as downloaded unless told otherwise, so the stricter rule for addresses
// applies by default.
CatalogBundle catalog_of(std::string_view content, m3u::Origin origin = m3u::Origin::Download)
{
    return m3u::build_catalog(content, "lista", origin);
}

TEST(M3uScanner, PairsEachAddressWithTheLinesBeforeIt)
{
    m3u::Scanner scanner(
        "\uFEFFhttp://orphan\r\n#EXTGRP:Lost\n#EXTINF:-1,Replaced\n"
        "\uFEFF#extinf:-1,Um\r\n\r\n#EXTVLCOPT:x=y\n#ExtGrp: Grupo \n http://1 \r\nhttp://second\n"
        "#EXTINF:-1,Dois\numa nota\n"
        "#EXTINF:-1 group-title=\"Próprio\",Três\n#EXTGRP:Outro\nhttp://3\n#EXTINF:-1,Sem endereço");
    std::vector<std::string> entries;
    while (const auto entry = scanner.next()) {
        entries.push_back(fmt::format("{}|{}|{}", entry->title, entry->group, entry->url));
    }
    EXPECT_THAT(entries, ElementsAre("Um|Grupo|http://1", "Dois|Geral|uma nota", "Três|Próprio|http://3"));
}

TEST(M3uScanner, PartsTheTitleFromTheAttributesWithoutCuttingIt)
{
    // The title begins at the first comma that is neither inside a quoted value nor followed by
    // another attribute, and later commas belong to it. An apostrophe within a title opens no
    // quotation. When an attribute is repeated, the last value counts, trimmed. An empty title
    // falls back to tvg-name and then to "Canal sem nome".
    const std::pair<std::string, std::string> cases[] = {
        {"-1,Eu, Robô", "Eu, Robô|"},
        {"-1,D'Ávila, parte 2", "D'Ávila, parte 2|"},
        {"-1 tvg-name='A, B' group-title='X',Título", "Título|A, B"},
        {R"(-1,tvg-id="x", TVG-NAME = "N",Um, Dois)", "Um, Dois|N"},
        {"-1 tvg-name=N,E=MC2", "E=MC2|N"},
        {R"(-1 tvg-name="A" tvg-name=" B ")", "B|B"},
        {R"(-1 tvg-name="",)", "Canal sem nome|"},
        // Would take hours were the scan quadratic.
        {"-1 " + std::string(2'000'000, 'a') + " tvg-name=N,Longo", "Longo|N"},
    };
    for (const auto& [info, expected] : cases) {
        const std::string content = "#EXTINF:" + info + "\nhttp://h/1";
        const m3u::M3UEntry entry = m3u::Scanner(content).next().value();
        EXPECT_EQ(fmt::format("{}|{}", entry.title, entry.tvg_name), expected);
    }
}

TEST(M3uClassifier, TypeBeatsMarkerAndMarkerBeatsGroupAndAddress)
{
    // The order of proof is media-type, then type, then an episode marker in the title, then the
    // group, then the address. So type=live makes a channel of "Show S01E02", and a marker makes a
    // series of an entry in "Filmes". 24x7 and 24/7 mean round the clock and are no marker, but a
    // real one after them, as in "24x7 2x07", still counts.
    const std::tuple<std::string, std::string, EntryKind> cases[] = {
        {"media-type=SÉRIE group-title=Filmes,Um", "/movie/1", EntryKind::Series},
        {"type=live,Show S01E02", "/1", EntryKind::Channel},
        {"type=vod,Show S01E02", "/1", EntryKind::Movie},
        {"media-type=radio type=movie,Um", "/1", EntryKind::Channel},
        {"group-title=Filmes,Show S01E02", "/live/1", EntryKind::Series},
        {"group-title=Filmes/Séries,Um", "/1", EntryKind::Series},
        {"group-title=Filmes,Um", "/serie/1", EntryKind::Series},
        {"group-title='TOP Lançamentos',Um", "/1", EntryKind::Movie},
        {",Um", "/VOD/1", EntryKind::Movie},
        {"group-title=Filmes:,Um", "/movies/1?type=movie", EntryKind::Channel},
        {"group-title=Notícias,NDTV 24x7", "/1", EntryKind::Channel},
        {"group-title=Notícias,Canal 24 X 7 HD", "/1", EntryKind::Channel},
        {"group-title=Notícias,Canal 24/7", "/1", EntryKind::Channel},
        {"group-title=Notícias,Canal 24x7 2x07", "/1", EntryKind::Series},
    };
    for (const auto& [info, path, kind] : cases) {
        // The host contains "series" in each case, yet some entries must come out as channels or
        // movies: the host name may not take part in the decision.
        const std::string content = fmt::format("#EXTINF:-1 {}\nhttp://series.test{}", info, path);
        EXPECT_EQ(m3u::classify(m3u::Scanner(content).next().value()), kind) << content;
    }
}

TEST(M3uClassifier, ReadsSeriesSeasonAndEpisodeFromATitle)
{
    // The expected values are show, season and episode; a title without a marker keeps its full
    // text and gets 1 and 1. "24x07" is read as season 24, episode 7, while "24x7" is not a
    // marker. "AçãoS02E05" has its marker glued to a letter, so it does not count either. If
    // nothing but the marker is there, the title itself serves as the name.
    const std::pair<std::string, m3u::EpisodeIdentity> cases[] = {
        {"Show – S02E05", {"Show", 2, 5}},       {"Show 01 X 5", {"Show", 1, 5}},
        {"Show |: t2-e10", {"Show", 2, 10}},     {"4x4 s1.e2 - Piloto", {"4x4", 1, 2}},
        {"S02E05 - Piloto", {"- Piloto", 2, 5}}, {"S02E05", {"S02E05", 2, 5}},
        {"AçãoS02E05", {"AçãoS02E05", 1, 1}},    {"NDTV 24x7", {"NDTV 24x7", 1, 1}},
        {"Show 24x07", {"Show", 24, 7}},         {"Show 24x7 1x02", {"Show 24x7", 1, 2}},
    };
    for (const auto& [title, identity] : cases) {
        EXPECT_EQ(m3u::episode_identity(title), identity) << title;
    }
}

TEST(M3uCatalog, BuildsTheRecordsOfEachKind)
{
    const CatalogBundle bundle = catalog_of(R"(#EXTM3U
#EXTINF:-1 tvg-id="123" tvg-name="N" tvg-logo="http://h/l.png" group-title="Filmes 2020",Um
http://h/1.mp4
#EXTINF:-1 tvg-id="123" group-title="Séries",Show S03E01
http://h/2.mp4
#EXTINF:-1 group-title="SERIES",show s01e02
http://h/3.mp4
#EXTINF:-1,Canal
rtmp://h/4)");
    // Written out in full so that a change in how the id is derived fails here. The movie and the
    // first episode share the tvg-id, but the series record carries no provider id.
    const std::string provider_id = "m3u:" + crypto::sha256_hex("kadel-pls-hx:w8:123");
    // The year comes from the group "Filmes 2020", since the title has none.
    expect_record(bundle.movies.at(0),
                  R"({"id":"movie-um-40bd0015","providerId":")" + provider_id + R"(","title":"Um",
        "meta":"2020 • Filmes 2020","badge":"FILME","genre":"Filmes 2020","year":2020,"rating":0.0,"accent":"#841426",
        "shade":"#22080D","keywords":"Filmes 2020 N","logoUrl":"http://h/l.png","streamUrl":"http://h/1.mp4"})");
    // "Show" and "show" are one series, named and grouped after its first entry. Episodes are
    // sorted by season, not by their place in the list. The seasons present are 1 and 3, so the
    // count and the badge say 2, not 3.
    expect_record(bundle.series.at(0), R"j({"id":"series-show-40bd0015","providerId":"","title":"Show",
        "meta":"2 temporada(s) • 2 episódio(s)","badge":"T2","genre":"Séries","status":"Disponível","year":0,
        "rating":0.0,"accent":"#841426","shade":"#22080D","keywords":"Séries ","logoUrl":"","episodeItems":[
        {"number":2,"season":1,"title":"show s01e02","duration":"","streamUrl":"http://h/3.mp4"},
        {"number":1,"season":3,"title":"Show S03E01","duration":"","streamUrl":"http://h/2.mp4"}],
        "seasonNumbers":[1,3],"seasons":2,"episodes":2,"detailsLoaded":true})j");
    EXPECT_EQ(bundle.channels.at(0).id, stable_identifier("channel", "rtmp://h/4", "Canal"));
    EXPECT_EQ(bundle.channels.at(0).category, "Geral");
}

TEST(M3uCatalog, NamesakesGetIdsOfTheirOwnAndTheFirstKeepsItsOwn)
{
    // The two shows differ only in their group, which is enough to keep them apart as two series
    // with the same title.
    std::string content = "#EXTINF:-1 group-title=Dublado,Show S01E01\nhttp://h/1\n"
                          "#EXTINF:-1 group-title=Legendado,Show S01E01\nhttp://h/2\n";
    // Four channels share guide id and title, and the last three share their address too, so even
    // the address cannot tell those apart.
    for (const int address : {1, 2, 2, 2}) {
        content += fmt::format("#EXTINF:-1 tvg-id=x,Canal\nhttp://h/{}\n", address);
    }
    const CatalogBundle bundle = catalog_of(content);
    EXPECT_EQ(bundle.series.at(0).id, stable_identifier("series", "Show", "Show"));
    EXPECT_NE(bundle.series.at(1).id, bundle.series.at(0).id);

    const auto ids = texts_of(bundle.channels, &CatalogItem::id);
    EXPECT_EQ(ids.at(0), stable_identifier("channel", "x", "Canal"));
    EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), 4U);
    EXPECT_THAT(texts_of(bundle.channels, &CatalogItem::provider_id),
                testing::Each(m3u::sync_provider_id("x")));
    // A guide id or a title that several entries share, or a number among equals, names no title; with the
    // address beside it, it does.
    const auto loose = [](const std::vector<CatalogItem>& items) {
        std::vector<bool> flags;
        for (const CatalogItem& item : items) {
            flags.push_back(item.loose_identity);
        }
        return flags;
    };
    // The first id rests on the shared guide id, so it is loose. The second includes the address,
    // which makes it firm. The third and fourth repeat that address and differ by a number alone,
    // so they are loose again.
    EXPECT_THAT(loose(bundle.channels), testing::ElementsAre(true, false, true, true));
    EXPECT_THAT(loose(bundle.series), testing::ElementsAre(true, false));
    const CatalogBundle own =
        catalog_of("#EXTINF:-1 tvg-id=a,Canal\nhttp://h/1\n#EXTINF:-1 tvg-id=b,Canal\nhttp://h/2\n"
                   "#EXTINF:-1 tvg-id=a,Outro\nhttp://h/3\n#EXTINF:-1,Solo\nhttp://h/4\n");
    // "Canal" and "Outro" have different titles but share the guide id "a", so both are loose. The
    // second "Canal" has "b" to itself, and "Solo" a title of its own.
    EXPECT_THAT(loose(own.channels), testing::ElementsAre(true, false, true, false));
}

TEST(M3uCatalog, OnlyALocalListMayPointIntoThisComputer)
{
    std::string content;
    for (const char* address : {"/etc/passwd", "file:///etc/passwd", "av://v4l2:/dev/video0", "rtmp:file",
                                "udp://@239.0.0.1:1234", "MMSH://h/1"}) {
        // The same address serves as logo and as stream, so one list tests both rules.
        content += fmt::format("#EXTINF:-1 tvg-logo=\"{0}\",Canal\n{0}\n", address);
    }
    content += "#EXTINF:-1,Show S01E01\n/home/ana/video.mkv\n";
    const CatalogBundle downloaded = catalog_of(content);
    const CatalogBundle local = catalog_of(content, m3u::Origin::LocalFile);

    // The entry stays in the catalog and only its address is emptied. The stream may use network
    // schemes such as udp and MMSH in any case, but the logo may not, so its list is blank
    // throughout.
    EXPECT_THAT(texts_of(downloaded.channels, &CatalogItem::stream_url),
                ElementsAre("", "", "", "", "udp://@239.0.0.1:1234", "MMSH://h/1"));
    EXPECT_THAT(texts_of(downloaded.channels, &CatalogItem::logo_url), testing::Each(""));
    EXPECT_EQ(downloaded.series.at(0).episode_items[0].stream_url, "");
    // Ids are the same for both origins, so they must be derived from the address as written,
    // before it is emptied.
    EXPECT_EQ(texts_of(downloaded.channels, &CatalogItem::id), texts_of(local.channels, &CatalogItem::id));
    EXPECT_EQ(local.channels.at(0).stream_url, "/etc/passwd");
    EXPECT_EQ(local.channels.at(0).logo_url, "/etc/passwd");
}

TEST(M3uCatalog, AListReadInPiecesGivesWhatOnePassGives)
{
    // Lower-case directives are never cut at.
    const auto playlist = [](std::string_view directive, std::string_view line_end = "\n") {
        std::string content;
        for (int index = 0; index < 900; ++index) {
            // The show number runs from 0 to 8, since index % 7 gives at most 6 and index / 400 at
            // most 2; hence nine series, whose episodes lie far apart in the text. Episode numbers
            // fall as the index grows and repeat within each run of 20, so sorting and ties are
            // tested too. The dashed line of 2000 characters brings the list to well over a
            // million bytes.
            content += fmt::format("{0}-1 tvg-logo=\"http://h/{1}\",Show {2} "
                                   "S01E{3}{5}#{4}{5}http://h/{1}{5}{0}-1 tvg-id=x,Canal{5}http://h/c{1}{5}",
                                   directive, index, index % 7 + index / 400, 900 - index / 20,
                                   std::string(2000, '-'), line_end);
        }
        return content;
    };
    const CatalogBundle pieced = catalog_of(playlist("#EXTINF:"));
    EXPECT_EQ(pieced.series.size(), 9U);
    // The channels share guide id and title, so their ids and loose flags depend on the whole list
    // and have to be settled across the pieces.
    EXPECT_EQ(pieced.channels.size(), 900U);
    // The lower-case list is read in one pass and serves as the yardstick. The comparison covers
    // the whole bundle, so order, ids and flags must agree as well; the next line asks the same of
    // a list with bare carriage returns.
    EXPECT_TRUE(pieced == catalog_of(playlist("#extinf:")));
    EXPECT_TRUE(pieced == catalog_of(playlist("#EXTINF:", "\r")));
}

} // namespace
} // namespace vesko::test
