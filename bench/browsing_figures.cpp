/*
 * Times searches, grid pages and card actions on a running catalogue controller and sums the
 * samples up as named figures. The requests go through the program's stopwatch, which gives either
 * the time until a condition holds or the longest single turn of the GUI thread meanwhile. The
 * films come from one sampler that passes over titles with details already loaded, and a measure
 * takes its whole sample before it changes anything. When too many searches find nothing, or a
 * grid stays at one page, the measure throws instead of giving figures that mean little.
 */
#include "bench/browsing_figures.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/catalog/catalog.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace vesko::bench {
namespace {

constexpr int SEARCHES = 200;
constexpr int CARD_ACTIONS = 21;
constexpr int PAGE_SIZE = 24;

/// The first words of a title, with a letter of the longest one dropped, replaced or swapped.
QString mistyped(const QString& title, int variety)
{
    // Cuts the title at its first bracket and keeps at most three words. At least one must remain,
    // because the longest is dereferenced next.
    QStringList words = title.section('(', 0, 0).toLower().split(' ', Qt::SkipEmptyParts).mid(0, 3);
    // A reference into the list, so that the edits below reach the joined result. Of equally long
    // words the first is taken.
    QString& word = *std::ranges::max_element(words, {}, [](const QString& each) { return each.size(); });
    const qsizetype middle = word.size() / 2;
    // Words of up to three letters stay as they are. For "aventura" the middle is 4, which gives
    // "avenura", "avenkura" or "avenutra" as `variety % 3` is 0, 1 or 2.
    if (word.size() > 3 && variety % 3 == 0) {
        word.remove(middle, 1);
    } else if (word.size() > 3 && variety % 3 == 1) {
        word[middle] = 'k';
    } else if (word.size() > 3) {
        // The second index stays inside the word: four letters, the fewest that get here, give 2
        // and 3.
        std::swap(word[middle], word[middle + 1]);
    }
    return words.join(' ');
}

// Gives the longest turn up to the announcement of the details, not the whole wait, so time in
// which the GUI thread is free does not count.
double time_details(MeasuredProgram& program, const QVariantMap& film)
{
    CatalogController& controller = program.catalog();
    const QString id = film["id"].toString();
    // Connected before the request, so that a signal sent during the call itself also ends the
    // wait.
    const QSignalSpy enriched(&controller, &CatalogController::metadadosDoConteudoAlterados);
    return program.longest_turn_of([&] {
        program.time_until([&] { controller.carregar_detalhes_do_filme(film["providerId"].toString(), id); },
                           [&] { return !enriched.isEmpty(); });
    });
}

/// The longest turn from `save` until the recommendations that follow from it are announced: in a large
/// catalogue they are ranked in the background and come in a later turn.
double time_to_recommendations(MeasuredProgram& program, const std::function<void()>& save)
{
    const QSignalSpy announced(&program.catalog(), &CatalogController::recomendacoesAlteradas);
    return program.longest_turn_of([&] { program.time_until(save, [&] { return !announced.isEmpty(); }); });
}

} // namespace

QList<QVariantMap> sample_films(const CatalogController& controller, int count)
{
    const ItemList& movies = controller.catalog().movies;
    QList<QVariantMap> films;
    // Half the even spacing: 200 films out of 20,000 advance by 50 and, with none passed over, end
    // at index 9,950, which leaves the rest as room for those that are. The step is a whole
    // number, so it takes at least `2 * count` films to be above zero.
    for (ItemIndex index = 0; films.size() < count; index += movies.size() / (2 * count)) {
        while (movies.facts(index).adult || movies[index].details_loaded) {
            ++index;
        }
        films.append(controller.resolver_conteudo_atual(to_qstring(movies[index].id), "Filme"));
    }
    return films;
}

QVariantMap halfway_through(const QVariantMap& film)
{
    return {{"progressKey", film["progressKey"]}, {"positionMs", 3'000'000}, {"durationMs", 6'000'000}};
}

double time_search(MeasuredProgram& program, const QString& query)
{
    CatalogController& controller = program.catalog();
    // The condition is tested as soon as the request returns, so the controller must already count
    // as loading by then.
    return program.time_until([&] { controller.buscar(query); },
                              [&] { return !controller.search_loading(); });
}

Figures measure_search(MeasuredProgram& program)
{
    std::vector<double> times;
    int answered = 0;
    for (const QVariantMap& film : sample_films(program.catalog(), SEARCHES)) {
        // The number of samples so far picks the kind of typo, so the three kinds take turns.
        times.push_back(
            time_search(program, mistyped(film["title"].toString(), static_cast<int>(times.size()))));
        answered += program.catalog().search_total() > 0 ? 1 : 0;
    }
    if (answered < SEARCHES / 2) {
        throw std::runtime_error("Most searches found nothing, so their times mean nothing.");
    }
    return {{"search", median(times)}, {"search_95", percentile(times, 0.95)}};
}

Figures measure_grids(MeasuredProgram& program)
{
    CatalogController& controller = program.catalog();
    const auto loaded = [&] { return !controller.movie_page_loading(); };
    const QVariantList options = controller.movie_categories();

    std::vector<double> views;
    std::vector<double> pages;
    for (const QString ordering :
         {"Melhor avaliados", "A–Z", "Mais recentes", "Novidades em alta qualidade"}) {
        // The first two options and one from the middle of the list: with four orderings that
        // makes 12 views and 48 further pages.
        for (const qsizetype option : {qsizetype{0}, qsizetype{1}, options.size() / 2}) {
            const QString category = options[option].toMap()["value"].toString();
            views.push_back(program.time_until(
                [&] { controller.carregar_pagina_de_filmes(0, PAGE_SIZE, category, ordering); }, loaded));
            for (int page = 1; page < 5; ++page) {
                pages.push_back(
                    program.time_until([&] { controller.carregar_mais_da_secao("filmes"); }, loaded));
            }
            // Further pages are added to the one on show, so after four of them there must be more
            // than the first 24 cards.
            if (controller.movie_page().size() <= PAGE_SIZE) {
                throw std::runtime_error("A grid did not grow.");
            }
        }
    }
    return {{"grid", std::ranges::max(views)}, {"next_page", median(pages)}};
}

Figures measure_card_actions(MeasuredProgram& program)
{
    CatalogController& controller = program.catalog();
    std::map<std::string, std::vector<double>> times;
    QVariantList favorites;
    for (const QVariantMap& film : sample_films(controller, CARD_ACTIONS)) {
        // The list grows by one film a round, so the last save carries 21 favourites.
        favorites.append(film);
        times["recommendations"].push_back(
            time_to_recommendations(program, [&] { controller.salvar_favoritos(favorites); }));
        times["related"].push_back(program.turn([&] { controller.relacionados_ao_titulo(film, "Filme"); }));
        times["progress"].push_back(
            time_to_recommendations(program, [&] { controller.salvar_progresso(halfway_through(film)); }));
        times["card"].push_back(time_details(program, film));
    }
    Figures figures;
    for (const auto& [name, samples] : times) {
        figures[name] = median(samples);
    }
    return figures;
}

Figures measure_first_saves(MeasuredProgram& program)
{
    CatalogController& controller = program.catalog();
    std::vector<double> times;
    // One save for each sampled film, as a second save of the same title would no longer time a
    // first one.
    for (const QVariantMap& film : sample_films(controller, CARD_ACTIONS)) {
        times.push_back(
            time_to_recommendations(program, [&] { controller.salvar_progresso(halfway_through(film)); }));
    }
    return {{"progress", median(times)}, {"progress_slowest", std::ranges::max(times)}};
}

} // namespace vesko::bench
