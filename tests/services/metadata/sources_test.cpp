#include "services/metadata/metadata_rig.h"

#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/services/metadata/html_text.h"
#include "vesko_play/support/json.h"

#include <utility>

namespace vesko::test {
namespace {

using namespace metadata;
using namespace testing;

using Sources = MetadataRig;

TEST_F(Sources, AFilmGetsItsWikipediaSynopsisAndLicenceAfterAMaxlagRefusal)
{
    sources.answer_next({maxlag_refusal()});
    // The name given by the server is kept as it came, while the title without number, label, year
    // and tag is what gets searched. The line break in the article text becomes a single space.
    const Metadata expected{.nome_servidor = "01 - Filme: Matrix (1999) [4K]",
                            .titulo = "Matrix",
                            .titulo_original = "The Matrix",
                            .ano = 1999,
                            .sinopse = "Matrix é um filme.",
                            .wikidata_id = "Q83495",
                            .wikipedia_url = "https://wikipedia.invalid/wiki/Matrix",
                            .fonte = "Wikipedia",
                            .fonte_url = "https://wikipedia.invalid/wiki/Matrix",
                            .licenca = "CC BY-SA 4.0"};

    EXPECT_EQ(service->buscar_metadata(expected.nome_servidor, "filme").value().to_dict(),
              expected.to_dict());
    // The refused search is repeated, then come the entity and the article.
    EXPECT_THAT(sources.subjects(), ElementsAre("Matrix", "Matrix", "Q83495", "Matrix"));
    EXPECT_EQ(sources.http().requests().back().parameter("maxlag"), "5");
    // Wikidata and Wikipedia share one pace.
    EXPECT_THAT(clock.sleeps(), ElementsAre(Ge(0.75), DoubleNear(0.25, 1e-6), DoubleNear(0.25, 1e-6)));
}

TEST_F(Sources, ASeriesGetsAPlainSynopsisAndAPosterAfterBeingToldToSlowDown)
{
    sources.answer_next({Reply::empty(429)});
    // The search uses the cleaned Saga, but the name keeps its HD and only has its spaces tidied.
    // The synopsis arrives here without markup.
    const Metadata expected{.tipo = ContentType::Series,
                            .nome_servidor = "Saga HD",
                            .titulo = "Saga",
                            .ano = 2008,
                            .sinopse = "Sobre Saga & cia.",
                            .generos = {"Drama"},
                            .poster_url = "https://tvmaze.invalid/posters/1.jpg",
                            .tvmaze_id = 1,
                            .tvmaze_url = "https://tvmaze.invalid/shows/1",
                            .fonte = "TVmaze",
                            .fonte_url = "https://tvmaze.invalid/shows/1",
                            .licenca = "CC BY-SA",
                            .status = "Ended"};

    EXPECT_EQ(service->buscar_metadata(" Saga  HD", "TV").value().to_dict(), expected.to_dict());
}

TEST_F(Sources, NamesakesAreToldApartOnlyByAYear)
{
    sources.add_show("Saga", 2021);
    sources.add_film({"Q2", "Matrix", "Matrix", 1973, ""});

    // Equal titles score the same, and without a year a tie is refused rather than guessed.
    EXPECT_FALSE(service->buscar_metadata("Saga", "series"));
    EXPECT_FALSE(service->buscar_metadata("Matrix", "movie"));
    EXPECT_EQ(service->buscar_metadata("Saga (2021)", "series").value().tvmaze_id, 2);

    const Metadata without_article = service->buscar_metadata("Matrix (1973)", "movie").value();
    // With no article the credit and the licence go to Wikidata instead of Wikipedia.
    EXPECT_EQ(without_article.fonte_url, config.wikidata_url + "/wiki/Q2");
    EXPECT_EQ(without_article.licenca, "CC0 1.0");
    // An original title equal to the title is left out.
    EXPECT_EQ(without_article.titulo_original, std::nullopt);
}

TEST_F(Sources, AShowKnownByAnAliasNeedsItsYearAndSurvivesOddFields)
{
    // Entries that are no object or hold no show are skipped. In the last one the score is text,
    // the premiere a bare number and the id a fraction: the first two are still usable, the id is
    // dropped. The blank original picture gives way to the medium one.
    const Reply answer = Reply::json(R"([7, {"show": null}, {"score": "0.6", "show": {"name": " Money Heist ",
        "premiered": 2017, "id": 4.5, "genres": [" Crime ", ""], "image": {"original": "", "medium": "m.jpg"},
        "summary": null, "url": " "}}])");
    sources.answer_next({answer, answer, answer});

    // Money Heist does not resemble the wanted title, so only the exact year carries it over the
    // threshold; 2018 is one off and fails.
    EXPECT_FALSE(service->buscar_metadata("A Casa de Papel", "series"));
    EXPECT_FALSE(service->buscar_metadata("A Casa de Papel (2018)", "series"));
    const Metadata show = service->buscar_metadata("A Casa de Papel (2017)", "series").value();
    EXPECT_EQ(show.titulo, "Money Heist");
    EXPECT_THAT(show.generos, ElementsAre("Crime"));
    EXPECT_EQ(show.poster_url, "m.jpg");
    EXPECT_FALSE(show.tvmaze_id || show.sinopse || show.fonte_url || show.status);
}

TEST_F(Sources, OnlyFilmsCountAndTheClassOfFilmsCountsMore)
{
    const auto described = [](const char* words) {
        // Emptying the claims removes the film class and the date, so the description alone must
        // show whether this is a film.
        Json changes = {{"claims", Json::array()}};
        changes["descriptions"]["pt"]["value"] = words;
        return changes;
    };
    sources.add_film({"Q3", "Dune", "Duna", 1965, ""}, {}, described("romance de ficção"));
    sources.add_film({"Q4", "Earth", "Terra", 2007, ""}, {}, described("DOCUMENTÁRIO de 2007"));
    sources.add_film({"Q5", "Sea", "Mar", 0, ""});

    EXPECT_FALSE(service->buscar_metadata("Duna", "movie"));
    // A request without a year adds 0.08, so the perfect title reaches 0.80 and passes.
    EXPECT_TRUE(service->buscar_metadata("Terra", "movie"));
    // Without a date of its own a perfect title scores 0.72, which only the bonus lifts over the threshold.
    EXPECT_FALSE(service->buscar_metadata("Terra (2007)", "movie"));
    // Mar has no date either, but its film class earns the bonus. The year in the answer is the
    // one that was asked for.
    EXPECT_EQ(service->buscar_metadata("Mar (2004)", "movie").value().ano, 2004);
}

TEST_F(Sources, AnAnswerOfTheWrongShapeIsAnErrorAndIsNotCached)
{
    const Reply search = Reply::json(R"({"search": [{"id": "L1"}, {"id": "Q9"}]})");
    Json entities;
    entities["entities"]["Q9"] = film_entity({"Q9", "Up", "Up", 2009, ""});
    // Names an article, so the lookup goes on to Wikipedia and the later cases can fail there.
    entities["entities"]["Q9"]["sitelinks"]["ptwiki"]["title"] = "Up";
    const Reply entity = Reply::json(dump_json(entities));

    // Each case gets one step further before the bad reply: search, entity, then three forms of a
    // broken article answer.
    const std::vector<std::pair<std::vector<Reply>, const char*>> cases = {
        {{Reply::json(R"({"error": "maxlag"})")}, "O Wikidata retornou uma busca inválida."},
        {{search, Reply::json(R"({"entities": []})")}, "O Wikidata retornou entidades inválidas."},
        {{search, entity, Reply::json("[]")}, "A Wikipedia retornou uma resposta inválida."},
        {{search, entity, Reply::json("{}")}, "A Wikipedia não informou o resultado da busca."},
        {{search, entity, Reply::json(R"({"query": {"pages": {}}})")},
         "A Wikipedia não informou páginas válidas."},
    };
    for (const auto& [replies, message] : cases) {
        sources.answer_next(replies);
        // The title is the same in each case. A stored miss would return quietly the next time, so
        // every further throw proves that the failure was not cached.
        EXPECT_THAT([&] { service->buscar_metadata("Up", "movie"); },
                    ThrowsMessage<MetadataResponseError>(StrEq(message)));
    }
    sources.answer_next({Reply::json("null")});
    EXPECT_THAT([&] { service->buscar_metadata("Up", "series"); },
                ThrowsMessage<MetadataResponseError>(StrEq("O TVmaze retornou uma busca inválida.")));

    // A missing article is no error: the credit stays with Wikidata.
    sources.answer_next({search, entity});
    EXPECT_EQ(service->buscar_metadata("Up", "movie").value().fonte, "Wikidata");
}

TEST(HtmlText, KeepsTheTextBetweenMarkupAndDecodesItTwice)
{
    // Each tag becomes a space and runs of space shrink to one, hence the gap before the first
    // full stop. A > inside a quoted attribute does not end the tag. Markup goes before entities
    // are decoded, so an escaped <b> survives as text, and the second decoding turns &amp;eacute;
    // first into &eacute; and then into é.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"<p>Um <i>dia</i>.</p><p>Outro\n dia</p>fim", "Um dia . Outro dia fim"},
        {"<a title=\"a > b\">x</a><!-- <b>y</b> -->", "x"},
        {"1 < 2 &lt;b&gt; &amp;eacute; &#xE7;&nbsp;&lpar;", "1 < 2 <b> é ç ("},
    };
    for (const auto& [html, plain] : cases) {
        EXPECT_EQ(strip_html(html), plain);
    }
    // A non-breaking space counts as blank, and text with nothing else in it gives no synopsis at
    // all.
    EXPECT_EQ(strip_html("<p> &nbsp; </p>"), std::nullopt);
}

} // namespace
} // namespace vesko::test
