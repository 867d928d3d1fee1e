#include "vesko_play/services/rankings/top_ten_matching.h"

#include "vesko_play/services/catalog/search_text.h"
#include "vesko_play/services/metadata/parser.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/text_map.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace vesko {
namespace {

constexpr std::size_t MAX_ROWS = 10;
constexpr double AMBIGUITY_MARGIN = 0.08;

/// What a translation must show. Without a year to check, it takes more.
struct Evidence {
    std::size_t min_tokens;
    double min_coverage;
};
constexpr Evidence WITH_YEAR{2, 0.84};
constexpr Evidence WITHOUT_YEAR{3, 0.92};

constexpr auto TITLE_MATCH_STOP_WORDS =
    std::to_array<std::string_view>({"a", "an", "as", "da", "das", "de", "do", "dos", "e", "for", "o", "of",
                                     "os", "t", "the", "to", "um", "uma"});

const TextMap<std::string_view> TITLE_TOKEN_EQUIVALENTS{
    {"between", "entre"},
    {"two", "dois"},
    {"world", "mundo"},
    {"worlds", "mundo"},
    {"mundos", "mundo"},
    {"movie", "filme"},
    {"movies", "filme"},
    {"film", "filme"},
    {"filmes", "filme"},
    {"hour", "hora"},
    {"hours", "hora"},
    {"horas", "hora"},
    {"child", "crianca"},
    {"children", "crianca"},
    {"filho", "crianca"},
    {"filha", "crianca"},
    {"my", "meu"},
    {"minha", "meu"},
    {"own", "proprio"},
    {"propria", "proprio"},
    {"last", "ultimo"},
    {"ultima", "ultimo"},
    {"house", "casa"},
    {"wave", "onda"},
    {"good", "bom"},
    {"boa", "bom"},
    {"luck", "sorte"},
    {"don", "nao"},
    {"say", "deseje"},
    {"freefall", "queda"},
    {"reckoning", "consequencia"},
    {"consequences", "consequencia"},
    {"consequencias", "consequencia"},
};

using Words = std::set<std::string>;

Words tokens_semanticos(std::string_view key)
{
    Words tokens;
    for (const std::string_view word : text::split_words(key)) {
        if (std::ranges::count(TITLE_MATCH_STOP_WORDS, word) == 0) {
            const auto equivalent = TITLE_TOKEN_EQUIVALENTS.find(word);
            tokens.emplace(equivalent == TITLE_TOKEN_EQUIVALENTS.end() ? word : equivalent->second);
        }
    }
    return tokens;
}

/// The titles under which one film goes, and its year.
struct TitleGroup {
    TitleGroup(std::string_view title, std::span<const std::string> aliases, std::optional<int> known_year)
        : keys{normalize_search_text(title)}, year(known_year)
    {
        for (const std::string& alias : aliases) {
            keys.insert(normalize_search_text(alias));
        }
        keys.erase("");
        for (const std::string& key : keys) {
            semantic.push_back(tokens_semanticos(key));
        }
    }

    /// A regional premiere may be a year apart.
    [[nodiscard]] bool year_agrees_with(const TitleGroup& other) const
    {
        return !year || !other.year || std::abs(*year - *other.year) <= 1;
    }

    Words keys;
    std::vector<Words> semantic; ///< The tokens of each key.
    std::optional<int> year;
};

/// The greatest share of the tokens of a wanted title that one title of the film holds.
double coverage(const TitleGroup& wanted, const TitleGroup& film, std::size_t min_tokens)
{
    double best = 0.0;
    for (const Words& query : wanted.semantic) {
        for (const Words& held : film.semantic) {
            if (std::min(query.size(), held.size()) >= min_tokens) {
                const auto common =
                    std::ranges::count_if(query, [&](const auto& token) { return held.contains(token); });
                best = std::max(best, static_cast<double>(common) / static_cast<double>(query.size()));
            }
        }
    }
    return best;
}

metadata::ParsedTitle parsed_title(const CatalogItem& film, const Clock& clock)
{
    return metadata::extrair_titulo_ano(film.title.or_else(film.name), clock);
}

class FilmIndex {
public:
    FilmIndex(const ItemList& items, const Clock& clock) : items_(items)
    {
        for (const ItemIndex index :
             items.indexes_where([&](ItemIndex at) { return !items.facts(at).adult; })) {
            const CatalogItem& item = items[index];
            const metadata::ParsedTitle parsed = parsed_title(item, clock);
            const std::optional<int> year = metadata::plausible_year(item.year.value());
            const std::array originals{item.original_title.str(), item.extra.text("tituloOriginal")};
            films_.push_back({index, TitleGroup(parsed.titulo, originals, year ? year : parsed.ano)});
            for (const std::string& key : films_.back().titles.keys) {
                by_title_[key].push_back(films_.size() - 1);
            }
        }
    }

    [[nodiscard]] std::optional<ItemIndex> find(const TitleGroup& wanted) const
    {
        const auto exact = find_exact(wanted);
        return exact ? exact : find_translated(wanted);
    }

private:
    struct Film {
        ItemIndex index;
        TitleGroup titles;
    };

    /// Among duplicates, a playable one wins, then one with a cover.
    [[nodiscard]] std::optional<ItemIndex> find_exact(const TitleGroup& wanted) const
    {
        std::vector<ItemIndex> matches;
        std::set<std::string_view> ids;
        for (const std::string& key : wanted.keys) {
            const auto found = by_title_.find(key);
            if (found == by_title_.end()) {
                continue;
            }
            for (const std::size_t place : found->second) {
                const Film& film = films_[place];
                const std::string_view id = items_[film.index].id;
                if (wanted.year_agrees_with(film.titles) && (id.empty() || ids.insert(id).second)) {
                    matches.push_back(film.index);
                }
            }
        }
        const auto best = std::ranges::max_element(matches, {}, [&](ItemIndex index) {
            return std::pair(!items_[index].stream_url.empty(), !items_[index].logo_url.empty());
        });
        return best == matches.end() ? std::nullopt : std::optional(*best);
    }

    /// Nothing when a film of another title comes close to the best one.
    [[nodiscard]] std::optional<ItemIndex> find_translated(const TitleGroup& wanted) const
    {
        struct Scored {
            double score;
            ItemIndex index;
            std::string title;
        };

        const Evidence needed = wanted.year ? WITH_YEAR : WITHOUT_YEAR;
        std::vector<Scored> scored;
        for (const Film& film : films_) {
            const double score =
                wanted.year_agrees_with(film.titles) ? coverage(wanted, film.titles, needed.min_tokens) : 0.0;
            if (score >= needed.min_coverage) {
                const CatalogItem& item = items_[film.index];
                scored.push_back({score, film.index, normalize_search_text(item.title.or_else(item.name))});
            }
        }
        if (scored.empty()) {
            return std::nullopt;
        }
        const Scored& best = *std::ranges::max_element(scored, {}, &Scored::score);
        const bool ambiguous = std::ranges::any_of(scored, [&](const Scored& rival) {
            return rival.title != best.title && best.score - rival.score < AMBIGUITY_MARGIN;
        });
        return ambiguous ? std::nullopt : std::optional(best.index);
    }

    const ItemList& items_;
    std::vector<Film> films_;
    TextMap<std::vector<std::size_t>> by_title_;
};

/// Candidates are tried one by one, so that the year of each can tell films of one title apart.
std::optional<ItemIndex> find_film(const FilmIndex& films, const WeeklyTopTenRecord& record)
{
    std::vector<LocalizedCandidate> candidates = record.localized_candidates;
    candidates.push_back(
        {.aliases = record.aliases.value_or(std::vector<std::string>()), .year = record.year});
    for (const LocalizedCandidate& candidate : candidates) {
        if (const auto film =
                films.find({record.title, candidate.aliases, metadata::plausible_year(candidate.year)})) {
            return film;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<GlobalRankingRow> cruzar_top_10_com_catalogo(std::span<const WeeklyTopTenRecord> ranking,
                                                         const ItemList& filmes, const Clock& clock)
{
    const FilmIndex films(filmes, clock);
    std::vector<GlobalRankingRow> rows;
    for (const WeeklyTopTenRecord& record : ranking.first(std::min(ranking.size(), TOP_TEN_RESERVE_SIZE))) {
        if (const auto film = find_film(films, record)) {
            const std::string title = parsed_title(filmes[*film], clock).titulo;
            rows.push_back(
                {static_cast<int>(rows.size()) + 1, record, *film, title.empty() ? record.title : title});
        }
        if (rows.size() == MAX_ROWS) {
            break;
        }
    }
    return rows;
}

} // namespace vesko
