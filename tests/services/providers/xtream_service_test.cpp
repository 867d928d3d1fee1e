/*
 * Runs CatalogService's Xtream calls against a fake HTTP server and checks catalogues, detail
 * pages, error sentences and the life of the session. The fixture gives each of its tests a fresh
 * server, client, clock and service, so a reply overridden in one test doesn't reach the next. A
 * test scripts replies, calls load or restore, then compares the result or the exception and often
 * the requests that arrived. Details need the session that a load or restore leaves behind. The
 * closing test exercises normalize_server alone, with no server.
 */
#include "fakes/xtream_server.h"
#include "services/providers/provider_testing.h"
#include "testing/fake_clock.h"

#include "vesko_play/services/errors.h"
#include "vesko_play/services/providers/catalog_service.h"

#include <future>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const std::string INVALID_REPLY = "O servidor Xtream retornou uma resposta inválida.";

class XtreamServiceTest : public testing::Test {
protected:
    // Takes the service as an argument so that tests can run the same sign-in on one with other
    // settings or on a detached one.
    CatalogBundle load(CatalogService& loader) const
    {
        return loader.load_xtream(server.url(), XtreamServer::USERNAME, XtreamServer::PASSWORD);
    }
    CatalogBundle load() { return load(service); }
    void restore(CatalogService& target) const
    {
        target.restore_xtream_session(server.url(), XtreamServer::USERNAME, XtreamServer::PASSWORD);
    }

    XtreamServer server;
    // Members are built in this order: http needs the token of stop, and service needs http and
    // clock.
    std::stop_source stop;
    HttpClient http{stop.get_token()};
    FakeClock clock;
    // An hour is far longer than a test runs, so a test that wants a time-out builds its own
    // service with a short limit.
    CatalogService service{http, clock, {.timeout = 1h}};
};

TEST_F(XtreamServiceTest, LoadsACatalogueWhoseStreamsAndDetailsTheServerAccepts)
{
    // The byte \xED is í in Latin-1 and makes the body invalid UTF-8, yet the category must come
    // out as "Notícias". The literal is split because c is a hex digit and would otherwise be read
    // as part of the escape.
    server.override_reply("get_live_categories", Reply::json("[{\"category_id\":1,\"category_name\":\"Not\xED"
                                                             "cias\"}]"));
    const CatalogBundle bundle = load();

    EXPECT_EQ(bundle.source_type, "xtream");
    EXPECT_EQ(bundle.source_name, "provedor.test");
    EXPECT_THAT(texts_of(bundle.movies, &CatalogItem::genre),
                ElementsAre("Drama", "Ação", "Ação", "Ficção Científica", "Adultos +18"));
    EXPECT_THAT(texts_of(bundle.series, &CatalogItem::genre),
                ElementsAre("Séries de Drama", "Séries de Comédia"));
    EXPECT_THAT(texts_of(bundle.channels, &CatalogItem::category), ElementsAre("Notícias", "Geral", "Geral"));
    // A full load is seven requests: the sign-in, then a category list and a title list for
    // movies, series and channels.
    EXPECT_EQ(server.http().requests().size(), 7U);
    EXPECT_EQ(server.http().requests().back().header("User-Agent"), XTREAM_COMPATIBLE_USER_AGENT);

    const SeriesDetails series = service.load_xtream_series_details(bundle.series.at(0).provider_id);
    // Asserted rather than expected, because episode_items[3] is read below and needs at least
    // four of these five episodes.
    ASSERT_EQ(series.meta, "2 temporada(s) • 5 episódio(s)");
    EXPECT_EQ(service.load_xtream_movie_details(bundle.movies[0].provider_id).duration, "175 min");

    // Fetches a stream address through the real client. The body names the kind and id the server
    // was asked for, which proves the address was built correctly.
    const auto play = [&](const SharedText& address) { return http.send({.url = address.str()}).body; };
    EXPECT_EQ(play(bundle.movies[0].stream_url), "movie 101");
    EXPECT_EQ(play(bundle.channels[0].stream_url), "live 301");
    EXPECT_EQ(play(series.episode_items[3].stream_url), "series 2010201");
}

TEST_F(XtreamServiceTest, AcceptsOnlyAnAuthenticatedActiveAccount)
{
    // A missing status is accepted, and "ATIVO" counts as active. These replies describe no
    // server, so the source name falls back to the host of the address.
    for (const char* accepted :
         {R"({"user_info":{"auth":1}})", R"({"user_info":{"auth":true,"status":"ATIVO"}})"}) {
        server.override_reply(XtreamServer::SIGN_IN, Reply::json(accepted));
        EXPECT_EQ(load().source_name, "127.0.0.1") << accepted;
    }
    const std::string not_accepted = "Usuário, senha ou assinatura não foram aceitos.";
    // The edges are narrow: auth 1 passes but 1.0 doesn't, and a status of null is refused
    // although an absent one is fine. The last reply isn't JSON at all, but its marker turns it
    // into a refusal with a sentence of its own.
    const std::pair<std::string, std::string> refusals[] = {
        {"[]", "O servidor não reconheceu esta conta."},
        {R"({"user_info":[]})", "O servidor não reconheceu esta conta."},
        {R"({"user_info":{"auth":0}})", not_accepted},
        {R"({"user_info":{"auth":1.0}})", not_accepted},
        {R"({"user_info":{"auth":"1","status":"Expired"}})", not_accepted},
        {R"({"user_info":{"auth":1,"status":null}})", not_accepted},
        {"\n\n<html>INVALID_CREDENTIALS</html>", "O servidor IPTV recusou o usuário ou a senha da lista."},
    };
    for (const auto& [reply, message] : refusals) {
        server.override_reply(XtreamServer::SIGN_IN, Reply::json(reply));
        EXPECT_THAT([&] { load(); }, fails_with<AuthenticationError>(message)) << reply;
        // A refused sign-in also drops the session left by the accepted loads above.
        EXPECT_FALSE(service.session());
    }
    // Only the two accepted loads got as far as the lists; the seven refusals stopped at the
    // sign-in.
    EXPECT_EQ(server.count("get_series"), 2);
}

TEST_F(XtreamServiceTest, AsksThreeTimesWhileTheReplyIsNotJson)
{
    // The page below carries the refusal marker but not this panel_word, and it ends as an invalid
    // reply instead of an AuthenticationError.
    CatalogService strict(http, clock, {.timeout = 1h, .panel_word = "painel.test"});
    server.override_reply(XtreamServer::SIGN_IN, Reply::text("<html>invalid_credentials</html>"));
    EXPECT_THAT([&] { load(strict); }, fails_with<CatalogConnectionError>(INVALID_REPLY));
    EXPECT_EQ(server.count(XtreamServer::SIGN_IN), 3);
    // Three attempts have two pauses between them. The fake clock records them, so the test
    // doesn't wait.
    EXPECT_THAT(clock.sleeps(), ElementsAre(0.25, 0.25));
}

TEST_F(XtreamServiceTest, TheFirstFailedListDecidesTheErrorAndItsCauseHoldsNoSecret)
{
    server.override_reply("get_series", Reply::json("[1, 2, 3]").cut_short());
    EXPECT_THAT([&] { load(); }, fails_with<CatalogConnectionError>(INVALID_REPLY));
    // A list whose body breaks off isn't asked for again, unlike a sign-in reply that isn't JSON.
    EXPECT_EQ(server.count("get_series"), 1);

    // The cut-short get_series is still in force, so two lists now fail, and the error of the
    // categories is the one reported.
    server.override_reply("get_series_categories", Reply::empty(500));
    try {
        load();
        FAIL();
    } catch (const CatalogConnectionError& error) {
        EXPECT_STREQ(error.what(), "O servidor Xtream respondeu com o código HTTP 500.");
        EXPECT_THAT(error.cause(), testing::AllOf(HasSubstr("500"), Not(HasSubstr("s3gr3do"))));
    }
}

TEST_F(XtreamServiceTest, OneOddListIsEmptyButThreeAreAFailure)
{
    const Reply error = Reply::json(R"({"error":"maintenance"})");
    server.override_reply("get_series", error);
    server.override_reply("get_vod_streams", Reply::json("null"));
    // An object or null in place of a list counts as empty. With series and movies gone, the three
    // channels remain.
    EXPECT_EQ(load().total_items(), 3U);
    server.override_reply("get_live_streams", error);
    EXPECT_THAT([&] { load(); }, fails_with<CatalogConnectionError>(INVALID_REPLY));
}

TEST_F(XtreamServiceTest, EachKindOfRequestHasItsOwnTimeOutSentence)
{
    CatalogService impatient(http, clock, {.timeout = 20ms});
    server.http().stall();
    // Restoring sends no request, so it works on a stalled server and gives the detail calls their
    // session. The full load comes last because it drops that session.
    restore(impatient);
    EXPECT_THAT([&] { impatient.load_xtream_series_details("201"); },
                fails_with<CatalogConnectionError>("O servidor demorou demais para entregar os episódios."));
    EXPECT_THAT(
        [&] { impatient.load_xtream_movie_details("101"); },
        fails_with<CatalogConnectionError>("O servidor demorou demais para entregar os detalhes do filme."));
    EXPECT_THAT([&] { load(impatient); },
                fails_with<CatalogConnectionError>("O servidor Xtream demorou demais para responder."));
}

TEST_F(XtreamServiceTest, FailedDetailsNameTheKindOfTitle)
{
    // The same reply is used for both kinds; an HTTP error, an unreadable body and valid JSON
    // without details each get a different sentence.
    const struct {
        Reply reply;
        std::string series;
        std::string movie;
    } cases[] = {
        {Reply::empty(404), "O servidor respondeu com o código HTTP 404 ao abrir a série.",
         "O servidor respondeu com o código HTTP 404 ao abrir o filme."},
        {Reply::empty(200), "O servidor retornou detalhes de série em um formato inválido.",
         "O servidor retornou detalhes de filme em um formato inválido."},
        {Reply::json("[]"), "O servidor não informou episódios válidos para esta série.",
         "O servidor não informou detalhes válidos para este filme."},
    };
    restore(service);
    for (const auto& expected : cases) {
        server.override_reply("get_series_info", expected.reply);
        server.override_reply("get_vod_info", expected.reply);
        EXPECT_THAT([&] { service.load_xtream_series_details("201"); },
                    fails_with<CatalogConnectionError>(expected.series));
        EXPECT_THAT([&] { service.load_xtream_movie_details("101"); },
                    fails_with<CatalogConnectionError>(expected.movie));
    }
}

TEST_F(XtreamServiceTest, BadSavedCredentialsKeepTheSessionAndAPlaylistEndsIt)
{
    restore(service);
    const auto session = service.session();
    const auto unusable = fails_with<CatalogConnectionError>("As credenciais Xtream salvas são inválidas.");
    EXPECT_THAT([&] { service.restore_xtream_session(server.url(), "  ", "x"); }, unusable);
    EXPECT_THAT([&] { service.restore_xtream_session(server.url(), "ana", ""); }, unusable);
    EXPECT_THROW(service.restore_xtream_session("ftp://host", "ana", "x"), CatalogConnectionError);
    // All three failed restores must leave the earlier session as it was.
    EXPECT_EQ(service.session(), session);

    // The session ends even though the playlist can't be read, so a failed load_m3u still signs
    // the user out.
    EXPECT_THROW(service.load_m3u("missing.m3u"), InvalidPlaylistError);
    EXPECT_THAT([&] { service.load_xtream_series_details("201"); },
                fails_with<CatalogConnectionError>(
                    "A sessão Xtream terminou. Entre novamente para abrir os episódios."));
    EXPECT_THAT(
        [&] { service.load_xtream_movie_details("101"); },
        fails_with<CatalogConnectionError>("A sessão Xtream terminou. Entre novamente para abrir o filme."));
    // Neither restoring nor asking for details without a session reaches the server.
    EXPECT_TRUE(server.http().requests().empty());
}

TEST_F(XtreamServiceTest, AStalledLoadOnADetachedServiceLeavesDetailsWorkingAndEndsAtShutdown)
{
    restore(service);
    const auto loader = service.detached();
    EXPECT_EQ(loader->session(), service.session());
    server.stall("get_vod_streams");
    auto loading = std::async(std::launch::async, [&] { load(*loader); });
    // Once the seventh request has arrived, the loader is known to be in the middle of its load,
    // held by the stalled list.
    EXPECT_TRUE(server.http().wait_for_requests(7));

    // The loader gives up its own copy of the session while it loads; the service it was detached
    // from keeps its session and can still open details.
    EXPECT_FALSE(loader->session());
    EXPECT_NO_THROW(service.load_xtream_series_details("201"));
    // Stopping the shared client ends the stalled request. Without it, get() would wait for the
    // one-hour limit.
    stop.request_stop();
    EXPECT_THROW(loading.get(), CatalogConnectionError);
    EXPECT_TRUE(service.session());
}

TEST(NormalizeServer, KeepsOnlyTheBaseOfAnHttpAddress)
{
    // Spaces, query and player_api.php go and the scheme becomes lower case, but the host keeps
    // its capitals.
    EXPECT_EQ(normalize_server(" HTTP://Host:8080/player_api.php?username=a&password=b "),
              "http://Host:8080");
    EXPECT_EQ(normalize_server("https://u:p@host/tv//PLAYER_API.PHP/"), "https://u:p@host/tv");
    // Only the parameter of the last path segment is cut, so ";y" goes and ";x" stays.
    EXPECT_EQ(normalize_server("http://host/a;x/b;y#z"), "http://host/a;x/b");
    // In turn: nothing, no scheme, a scheme other than HTTP, no host and an unclosed IPv6 bracket.
    for (const char* invalid : {"", "host:8080", "ftp://host", "http://", "http://[::1"}) {
        EXPECT_THAT([&] { normalize_server(invalid); },
                    fails_with<CatalogConnectionError>("O endereço do servidor Xtream é inválido."));
    }
}

} // namespace
} // namespace vesko::test
