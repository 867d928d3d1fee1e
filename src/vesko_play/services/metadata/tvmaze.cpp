/*
 * Turns one show search into at most one series match. `search_series` asks the shared JSON
 * client, scores each show both by title and year and by the engine's own relevance, and keeps the
 * better of the two. `choose_candidate` then picks among them against the confidence threshold,
 * and `describe` builds the metadata from the winner, filling gaps with what the caller asked for.
 * Candidates point into the parsed answer, so the answer has to live until the match is built.
 */
#include "vesko_play/services/metadata/tvmaze.h"

#include "vesko_play/services/metadata/answer_fields.h"
#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/services/metadata/html_text.h"
#include "vesko_play/services/metadata/matching.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace vesko::metadata {
namespace {

constexpr const char* TVMAZE_LICENSE = "CC BY-SA";
constexpr double SERIES_CONFIDENCE_THRESHOLD = 0.72;

// Takes the leading four characters of the date, so "2011-04-17" gives 2011. Text that is not a
// number, or a year outside 1900 to 2200, counts as no year at all, which the scoring treats
// differently from a wrong one.
std::optional<int> premiere_year(const Json& show)
{
    const auto year = parse_integer(text::left(trimmed_text(field(show, "premiered")).value_or(""), 4));
    if (!year || *year < 1900 || *year > 2200) {
        return std::nullopt;
    }
    return static_cast<int>(*year);
}

/// The search engine also knows a show's aliases, but its word only suffices when the year agrees.
double score_search_relevance(const Json& raw_relevance, std::optional<int> query_year,
                              std::optional<int> candidate_year)
{
    const auto relevance = parse_double(text_form(raw_relevance));
    // NaN would pass through `std::clamp` unchanged and spoil the comparisons between scores.
    if (!relevance || std::isnan(*relevance)) {
        return 0.0;
    }
    // Relevance alone reaches 0.65 at most, which is below `SERIES_CONFIDENCE_THRESHOLD`. A
    // relevance of 0.9 gives 0.585; the same year lifts it to 0.935, a year next to it only to
    // 0.705.
    double score = std::clamp(*relevance, 0.0, 1.0) * 0.65;
    if (!query_year || !candidate_year) {
        return score;
    }
    const int distance = std::abs(*query_year - *candidate_year);
    if (distance <= 1) {
        score += distance == 0 ? 0.35 : 0.12;
    } else {
        // The penalty grows with the gap: 0.26 for two years, 0.38 for five, and 0.4 from six
        // years on.
        score -= std::min(0.4, 0.18 + 0.04 * distance);
    }
    return std::clamp(score, 0.0, 1.0);
}

std::vector<std::string> genres_of(const Json& show)
{
    std::vector<std::string> genres;
    for (const Json& genre : elements(field(show, "genres"))) {
        if (auto name = trimmed_text(genre)) {
            genres.push_back(std::move(*name));
        }
    }
    return genres;
}

// `titulo` and `ano` stand in only when the show gives no name or no usable premiere year. The
// same page address serves as the TVmaze link and as the source that goes with the licence.
Metadata describe(const Json& show, std::string_view nome_servidor, std::string_view titulo,
                  std::optional<int> ano)
{
    const auto year = premiere_year(show);
    const auto page = trimmed_text(field(show, "url"));
    return {
        .tipo = ContentType::Series,
        .nome_servidor = std::string(nome_servidor),
        .titulo = std::string(text::trim(text_or(field(show, "name"), titulo))),
        .ano = year ? year : ano,
        .sinopse = strip_html(text_or(field(show, "summary"))),
        .generos = genres_of(show),
        .poster_url = trimmed_text(first_present(field(show, "image"), {"original", "medium"})),
        .tvmaze_id = parse_integer(text_form(field(show, "id"))),
        .tvmaze_url = page,
        .fonte = "TVmaze",
        .fonte_url = page,
        .licenca = TVMAZE_LICENSE,
        .status = trimmed_text(field(show, "status")),
    };
}

} // namespace

TVmazeClient::TVmazeClient(ResilientJsonClient& http, const std::string& base_url)
    : http_(http), search_url_(base_url + "/search/shows")
{}

std::optional<MetadataMatch> TVmazeClient::search_series(std::string_view nome_servidor,
                                                         const std::string& titulo,
                                                         std::optional<int> ano) const
{
    const Json answer = http_.get_json(search_url_, {{"q", titulo}});
    if (!answer.is_array()) {
        throw MetadataResponseError("O TVmaze retornou uma busca inválida.");
    }

    std::vector<Candidate> candidates;
    for (const Json& entry : answer) {
        if (const Json& show = field(entry, "show"); show.is_object()) {
            const auto year = premiere_year(show);
            const std::array titles{text_or(field(show, "name"))};
            // The higher score wins, so a show found under an alias can still qualify although its
            // main name resembles `titulo` very little.
            const double score = std::max(score_title_year(titulo, ano, titles, year),
                                          score_search_relevance(field(entry, "score"), ano, year));
            candidates.push_back({score, &show});
        }
    }

    const auto best = choose_candidate(std::move(candidates), SERIES_CONFIDENCE_THRESHOLD, ano.has_value());
    if (!best) {
        return std::nullopt;
    }
    return MetadataMatch{describe(*best->record, nome_servidor, titulo, ano), best->score};
}

} // namespace vesko::metadata
