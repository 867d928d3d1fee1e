/*
 * Loads playlists by each road the service offers: text given to parse, a path or file URL in a
 * temporary folder, and a download from a local HTTP server. The fixture's two helpers turn
 * content into a path or into a catalogue fetched over HTTP, so one playlist can be compared
 * across roads. Refusals are checked by exception type and exact sentence.
 */
#include "fakes/http_server.h"
#include "services/providers/provider_testing.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/errors.h"
#include "vesko_play/services/providers/m3u_service.h"
#include "vesko_play/support/files.h"

#include <fmt/format.h>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;

// One entry with a byte order mark, CRLF line ends and accented letters together, so a mark or a
// stray carriage return left in a title or address would show up in the comparisons.
const std::string PLAYLIST = "\uFEFF#EXTM3U\r\n#EXTINF:-1 group-title=\"Filmes\",Ação\r\nhttp://h/1.mp4\r\n";
const std::string LIMIT_MESSAGE = "A lista M3U excede o limite de 128 MB.";

class M3uServiceTest : public testing::Test {
protected:
    std::string write(const std::string& name, std::string_view content) const
    {
        files::write_atomically(folder / name, content);
        return (folder / name).string();
    }

    // The load begins at /get.php, which the handler redirects to /lista, so each download crosses
    // one redirect. The handler may hold the reply by reference because the server ends with this
    // call.
    CatalogBundle download(const Reply& reply) const
    {
        const HttpServer server([&](const Request& request) {
            return request.path == "/lista" ? reply : Reply::redirect("/lista");
        });
        return service.load(server.url("/get.php?password=x"));
    }

    TempDir folder;
    HttpClient http;
    // Must stay below http, from which it is built. The hour keeps the time limit out of these
    // tests.
    M3UService service{http, 1h};
};

TEST_F(M3uServiceTest, APathAFileUrlAndARedirectedGzipDownloadGiveTheSameItems)
{
    // The blanks around the path are trimmed. In the name "_" and "-" become blanks and the
    // extension goes, but %20 stays, since a plain path is not percent-decoded.
    const CatalogBundle from_path = service.load(" " + write("minha_lista-%20tv.m3u", PLAYLIST) + " ");
    EXPECT_EQ(from_path.source_name, "minha lista %20tv");
    EXPECT_EQ(from_path.movies.at(0).title, "Ação");

    // %2520 decoded once gives %20, the real file name; decoding twice would look for a blank.
    EXPECT_TRUE(service.load("file://" + folder.path().string() + "/minha_lista-%2520tv.m3u") == from_path);
    const CatalogBundle downloaded = download(Reply::text(PLAYLIST).gzipped());
    EXPECT_EQ(downloaded.source_name, "127.0.0.1");
    EXPECT_TRUE(downloaded.movies == from_path.movies);
}

TEST_F(M3uServiceTest, ReadsEveryKindOfLineEndOnEveryRoad)
{
    for (const std::string line_end : {"\n", "\r\n", "\r"}) {
        // The second entry names two groups: the group-title attribute wins over #EXTGRP, giving
        // Filmes and not X. The first names none and falls into Geral.
        const std::string content = fmt::format("#EXTM3U{0}#EXTINF:-1,Um{0}http://h/1{0}{0}"
                                                "#EXTINF:-1 group-title=Filmes,Dois{0}#EXTGRP:X{0}http://h/2",
                                                line_end);
        const std::vector<m3u::M3UEntry> entries = M3UService::parse(content);
        ASSERT_EQ(entries.size(), 2U) << testing::PrintToString(line_end);
        EXPECT_EQ(fmt::format("{}|{}|{}", entries[0].title, entries[0].group, entries[0].url),
                  "Um|Geral|http://h/1");
        EXPECT_EQ(fmt::format("{}|{}|{}", entries[1].title, entries[1].group, entries[1].url),
                  "Dois|Filmes|http://h/2");
        const CatalogBundle from_file = service.load(write("lista.m3u", content));
        const CatalogBundle downloaded = download(Reply::text(content));
        EXPECT_THAT(texts_of(downloaded.channels, &CatalogItem::stream_url),
                    testing::ElementsAre("http://h/1"));
        EXPECT_THAT(texts_of(downloaded.movies, &CatalogItem::title), testing::ElementsAre("Dois"));
        EXPECT_TRUE(downloaded.movies == from_file.movies && downloaded.channels == from_file.channels);
    }
}

TEST_F(M3uServiceTest, DecodesTheDeclaredCharacterSetAndMendsTheRest)
{
    // The lone byte E9 is é in windows-1252 but broken UTF-8, so without a usable charset it
    // becomes U+FFFD.
    const std::string latin1 = "#EXTINF:-1,P\xE9 \nhttp://h/1";
    const auto title = [](const CatalogBundle& bundle) { return bundle.channels.at(0).title; };
    EXPECT_EQ(title(download(Reply::content(latin1, "audio/x-mpegurl; charset=windows-1252"))), "Pé");
    EXPECT_EQ(title(download(Reply::content(latin1, "audio/x-mpegurl; charset=../unknown"))), "P\uFFFD");
    EXPECT_EQ(title(service.load(write("sem-extensao", "#EXTINF:-1,P\xE9\rhttp://h/1\r"))), "P\uFFFD");
}

TEST_F(M3uServiceTest, RefusesAnOriginThatIsNoPlaylist)
{
    const std::string huge = write("enorme.m3u", PLAYLIST);
    // One byte over the limit, behind a valid start, so the size alone causes the refusal.
    std::filesystem::resize_file(huge, MAX_PLAYLIST_BYTES + 1);
    const std::string missing = "O arquivo M3U selecionado não existe.";
    const std::string unusable = "Informe uma URL HTTP/HTTPS ou selecione um arquivo M3U.";
    const std::pair<std::string, std::string> cases[] = {
        {huge, LIMIT_MESSAGE},
        {write("pagina.m3u", "<html>Erro</html>"), "A lista não contém nenhuma entrada reproduzível."},
        {folder.path().string(), missing},
        {(folder / "ausente.M3U8").string(), missing},
        {(folder / "ausente.txt").string(), unusable},
        {"http:///lista.m3u", unusable},
        {"ftp://host/lista", unusable},
        {"", unusable},
    };
    for (const auto& refused : cases) {
        EXPECT_THAT([&] { service.load(refused.first); }, fails_with<InvalidPlaylistError>(refused.second))
            << refused.first;
    }
    // An address without #EXTINF and an #EXTINF without address make no entry.
    EXPECT_THAT([] { M3UService::parse("#EXTM3U\nhttp://h/1\n#EXTINF:-1,Sem endereço"); },
                fails_with<InvalidPlaylistError>("A lista não contém nenhuma entrada reproduzível."));
}

TEST_F(M3uServiceTest, AFailedDownloadGivesItsSentenceAndNoPartialCatalogue)
{
    const auto not_downloaded = fails_with<CatalogConnectionError>("Não foi possível baixar a lista M3U.");
    EXPECT_THAT([&] { download(Reply::text(PLAYLIST, 403)); }, not_downloaded);
    EXPECT_THAT([&] { download(Reply::text(PLAYLIST + PLAYLIST).cut_short()); }, not_downloaded);

    // The loop ends when send reports failure, so the limit has to act while the body is still
    // arriving.
    const Reply endless{.stream = [](const Reply::Write& send) {
        const std::string megabyte(std::size_t{1024} * 1024, '\n');
        while (send(megabyte)) {
        }
    }};
    EXPECT_THAT([&] { download(endless); }, fails_with<InvalidPlaylistError>(LIMIT_MESSAGE));

    HttpServer silent([](const Request&) { return Reply::text(PLAYLIST); });
    silent.stall();
    EXPECT_THAT([&] { M3UService(http, 20ms).load(silent.url()); },
                fails_with<CatalogConnectionError>("A lista M3U demorou demais para responder."));
}

} // namespace
} // namespace vesko::test
