/*
 * Covers the path from a provider's raw category text to the options a user can choose. Texts are
 * tested for adult markers, cleaned into labels and searched for genres; decoration stores the
 * results in the items, and the option builders group and count them. An option keeps its raw
 * value apart from its cleaned label, because the filter works with the value. The last test ties
 * both ends together by running the filter for every option built from an untidy catalogue.
 */
#include "vesko_play/services/catalog/adult_content.h"
#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/catalog/category_label.h"
#include "vesko_play/services/catalog/category_options.h"
#include "vesko_play/services/catalog/genres.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(AdultContent, MarkersCountOnlyAsWordsOrWordBeginnings)
{
    // Case and accents do not matter. "adult" also counts as the beginning of a longer word, as in
    // "Adultério", and blanks may stand between 18 and its plus sign on either side.
    for (const auto* label : {"Filmes Adultos", "ADULT", "Adultério", "xxx-hot", "+18", "+ 18", "Canais 18 +",
                              "Eróticos", "PORNÔ", "Sexo", "sex"}) {
        EXPECT_TRUE(is_adult_category(label)) << label;
    }
    // "sex" and "xxx" must be whole words, which spares "Sexy" and "XXXL", and the underscore in
    // "sexo_" belongs to the word. 18 needs a plus sign and no further digit, so "2018+" and
    // "+180" pass, and full-width letters are not treated as Latin ones.
    for (const auto* label : {"", "nonadult", "XXXL", "2018+", "+180", "18", "Sexta-Feira", "Sexy", "Essex",
                              "sexo_", "ＸＸＸ", "Disney+"}) {
        EXPECT_FALSE(is_adult_category(label)) << label;
    }
}

TEST(AdultContent, AnyMarkerFieldMakesAnItemAdult)
{
    for (const auto* key : {"providerCategory", "category", "genre", "title", "name", "keywords"}) {
        EXPECT_TRUE(is_adult_item(item_from_json({{key, "algo XXX"}}))) << key;
    }
    // The cast is not among the searched fields, so a performer's name cannot mark a film as
    // adult.
    EXPECT_FALSE(is_adult_item({.title = "Filme", .cast = "XXX"}));
}

TEST(CategoryLabel, DecorationsGoOnlyFromTheEnds)
{
    // The star inside "Filmes ★ de Terror" stays, and the line break beside it shrinks to a blank.
    // The bullet is not a decoration, nor is the plus sign, without which "+18" would lose its
    // meaning. A text with nothing left becomes "Geral".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"★ Ação ★", "Ação"},
        {"🎬  Filmes ★\n de Terror 🎬", "Filmes ★ de Terror"},
        {"❤️ Romance®", "Romance"},
        {"• Novos", "• Novos"},
        {"+18", "+18"},
        {"★X★", "X"},
        {"★★★", "Geral"},
        {"  ", "Geral"},
        {"", "Geral"}};
    for (const auto& [raw, label] : cases) {
        EXPECT_EQ(clean_category_label(raw), label);
    }
}

TEST(Genres, ComeFromMetadataThenGenreThenCategoryThenDescription)
{
    // "Action" and "Ação" give one genre, and "Anime" gives none. The plot is left unused when the
    // category names four genres, but it adds Crime and Fantasia to a lone metadata genre. "muita
    // acao." yields nothing, while "ação" in the next case does. A stored contentGenres list
    // overrides all other sources even when it is empty; its blank entry is dropped and its 5
    // becomes text.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"metadataGenres":["Sci-Fi","Anime","Action","Ação"],"genre":"Drama"})",
         "Ficção científica,Ação,Drama"},
        {R"({"genre":"Ação e Aventura"})", "Ação,Aventura"},
        {R"({"genre":"🎬 Kids","providerCategory":"FILMES | TERROR"})", "Família,Terror"},
        {R"({"providerCategory":"Ação/Aventura"})", ""},
        {R"({"providerCategory":"Ação Terror Drama Guerra","plot":"comedia"})", "Ação,Drama,Guerra,Terror"},
        {R"({"metadataGenres":["Drama"],"plot":"Um fantasma, guerra, magia e um detetive"})",
         "Drama,Crime,Fantasia"},
        {R"({"plot":"muita acao.","synopsis":"O humorista","keywords":"vampiros"})", "Comédia,Terror"},
        {R"({"plot":"Uma história real de ação"})", "Ação,Documentário,História"},
        {R"({"contentGenres":["Drama"," ",5],"genre":"Terror"})", "Drama,5"},
        {R"({"contentGenres":[],"genre":"Terror"})", ""},
    };
    for (const auto& [item, genres] : cases) {
        EXPECT_EQ(text::join(content_item_genres(item_from_json(Json::parse(item))), ","), genres) << item;
    }
}

TEST(Genres, DecorationFillsTheCategoryAndReplacesStoredGenres)
{
    std::vector<CatalogItem> items{{.genre = " Drama", .content_genres = {"Terror"}}, {}};
    decorate_content_genres(items);

    // The genre is copied into the category with its leading blank, while the genre list receives
    // the recognised name. Unlike content_item_genres, this step does not settle for the stored
    // "Terror".
    EXPECT_EQ(items[0],
              (CatalogItem{.genre = " Drama", .provider_category = " Drama", .content_genres = {"Drama"}}));
    EXPECT_EQ(dump_json(item_to_json(items[1])), R"({"providerCategory":"Geral","contentGenres":[]})");
}

// Puts an option on one line as value=count. The group name appears only on the option that opens
// the group, so the expected lists also show where groups begin.
std::vector<std::string> summaries(const std::vector<CategoryOption>& options)
{
    std::vector<std::string> lines;
    for (const CategoryOption& option : options) {
        lines.push_back(fmt::format("{}{}={}{}", option.group_start ? option.group + "> " : "", option.value,
                                    option.count, option.adult ? " adult" : ""));
    }
    return lines;
}

// Makes one channel per category text without decorating it, so blanks and symbols reach the
// option builder as given.
ItemList channels_in(std::initializer_list<std::string_view> categories)
{
    std::vector<CatalogItem> channels;
    for (const std::string_view category : categories) {
        channels.push_back({.category = category});
    }
    return ItemList(std::move(channels));
}

TEST(CategoryOptions, AreOrderedByLabelWithAdultOnesLast)
{
    const auto options = build_category_options(
        channels_in({"Adultos", "⚽ Esportes", "Esportes ", " ", "ESPORTES", "Esportes"}),
        &CatalogItem::category);

    // Six channels give a total of 5 because the adult one is left out. "Esportes " and "Esportes"
    // merge after trimming, whereas the capitals and the ball keep their own options even though
    // the label of "⚽ Esportes" reads the same as that of "Esportes".
    EXPECT_THAT(summaries(options), ElementsAre("Todos=5", "Esportes=2", "ESPORTES=1", "⚽ Esportes=1",
                                                "Geral=1", "Adultos=1 adult"));
    EXPECT_EQ(dump_json(category_options_to_json(options)[3]),
              R"({"value":"⚽ Esportes","label":"Esportes","count":1,"adult":false})");
}

TEST(CategoryOptions, AreOrderedAsAReaderOfPortugueseLooksThemUp)
{
    // By the letters, then the accents: by code point, every accented initial came after "Z".
    const auto options = build_category_options(
        channels_in({"Zumbis", "Urgente", "Séries", "Oscar", "Novelas", "Esportes", "Abertos", "Últimos",
                     "Órfãos", "Ética", "Ébano", "Ação", "Serie"}),
        &CatalogItem::category);

    // Compared without accents, "Órfãos" reads as "orfaos" and comes before "Oscar", and "Ébano"
    // and "Ética" enclose "Esportes". "Serie" precedes "Séries" because it is shorter.
    EXPECT_THAT(summaries(options), ElementsAre("Todos=13", "Abertos=1", "Ação=1", "Ébano=1", "Esportes=1",
                                                "Ética=1", "Novelas=1", "Órfãos=1", "Oscar=1", "Serie=1",
                                                "Séries=1", "Últimos=1", "Urgente=1", "Zumbis=1"));
}

TEST(CategoryOptions, NumbersInLabelsGoByTheirValue)
{
    const std::initializer_list<std::string_view> labels = {
        "Ação 104",    "Ação 14", "Animação 2", "Ação 30", "Animação 101", "Ação 15",
        "Animação 19", "Canal 7", "Canal 07",   "2024",    "Animação 119", "300"};
    // A run of digits compares as one number, so 300 precedes 2024 and 14 precedes 104, the
    // reverse of comparing character by character. "Canal 07" and "Canal 7" are equal in value but
    // remain two options, and their order here is not that of the input.
    const auto expected = {"300=1",          "2024=1",         "Ação 14=1",    "Ação 15=1",
                           "Ação 30=1",      "Ação 104=1",     "Animação 2=1", "Animação 19=1",
                           "Animação 101=1", "Animação 119=1", "Canal 07=1",   "Canal 7=1"};

    // Ao vivo, and the collections of Categorias.
    std::vector<std::string> live =
        summaries(build_category_options(channels_in(labels), &CatalogItem::category));
    // The first entry is the total, which is not part of the comparison.
    live.erase(live.begin());
    EXPECT_THAT(live, ElementsAreArray(expected));

    std::vector<CatalogItem> films;
    for (const std::string_view label : labels) {
        films.push_back({.provider_category = label});
    }
    std::vector<std::string> collections =
        summaries(build_content_category_options(decorate_catalog({.movies = films}).movies));
    // The total and any genre options come first, so only as many entries as expected are kept
    // from the end. The first collection still carries its group name, which is cut off next; both
    // lengths are in bytes, so the accented letters do no harm.
    collections.erase(collections.begin(), collections.end() - std::ssize(expected));
    collections.front().erase(0, std::string_view("Coleções> ").size());
    EXPECT_THAT(collections, ElementsAreArray(expected));
}

TEST(CategoryOptions, CanPutGenresFirstAndPlatformsLast)
{
    const ItemList items = channels_in({"Maximus", "Terror+", "Netflix Ação", "Dramas", "Sci-Fi & Fantasy"});
    // With the last argument true, labels that name a genre come first and do not follow the
    // alphabet: "Sci-Fi & Fantasy" stands before "Dramas". "Netflix Ação" ranks by its genre
    // despite the service's name, and "Maximus", which names none, closes the list.
    EXPECT_THAT(
        summaries(build_category_options(items, &CatalogItem::category, true)),
        ElementsAre("Todos=5", "Netflix Ação=1", "Sci-Fi & Fantasy=1", "Dramas=1", "Terror+=1", "Maximus=1"));
}

TEST(CategoryOptions, EachOptionOfAMessyCatalogueCountsExactlyWhatItsFilterSelects)
{
    const ItemList films =
        decorate_catalog({.movies =
                              {
                                  {.genre = "Comedy"},
                                  {.genre = "Lançamentos ", .plot = "Muita ação e humor"},
                                  {.genre = "Lançamentos"},
                                  {.title = "Sexo Selvagem", .genre = "Lançamentos", .plot = "Um drama"},
                                  {.genre = "Erótico", .provider_category = "Lançamentos"},
                                  {.genre = "XXX"},
                                  {.genre = "  "},
                                  {.provider_category = "Cult", .content_genres = {"cult", "Comédia"}},
                              }})
            .movies;
    const auto options = build_content_category_options(films);

    // Three of the eight films are adult and missing from the total. Only the one whose own
    // category is adult gets an option; the two filed under "Lançamentos" are counted nowhere,
    // which leaves 2 there. "Comedy" adds to genre:Comédia and does not become a collection.
    EXPECT_THAT(summaries(options),
                ElementsAre("Todos=5", "Gêneros> genre:Ação=1", "genre:Comédia=3", "genre:cult=1",
                            "Coleções> Geral=1", "Lançamentos=2", "XXX=1 adult"));
    // Options and filters reach their numbers separately, so a rule changed on one side only shows
    // up here as a count that differs from what is selected.
    for (const CategoryOption& option : options) {
        const CategoryFilter filter(option.value);
        std::int64_t selected = 0;
        for (ItemIndex index = 0; index < films.size(); ++index) {
            selected += filter.matches(films, index) ? 1 : 0;
        }
        EXPECT_EQ(selected, option.count) << option.value;
    }
    // This film does belong to "Lançamentos" and genre:Ação, so the refusals come from the lower
    // case alone.
    for (const auto* category : {"todos", "lançamentos", "genre:ação"}) {
        EXPECT_FALSE(item_matches_category(films[1], category)) << category;
    }
}

} // namespace
} // namespace vesko::test
