/*
 * Derives genres from text with two tables: aliases, compared with a whole label, and word
 * patterns, searched for inside a text. A derivation takes the metadata genres first, then what
 * the item's labels name or mention, and reads the description only while fewer than three genres
 * are known. Sets travel as masks, while `GenreSequence` also keeps the order of discovery for the
 * list of names. Stored genres win in `content_item_genres`, whereas decoration overwrites them.
 */
#include "vesko_play/services/catalog/genres.h"

#include "vesko_play/services/catalog/category_label.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/support/parallel.h"
#include "vesko_play/support/phrase_matcher.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/text_map.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

namespace vesko {
namespace {

/// The description only tops a list up to this many genres.
constexpr int DESCRIPTION_GENRE_LIMIT = 3;
constexpr std::size_t ITEMS_PER_TASK = 512;

struct GenreWords {
    std::string_view genre;
    std::string_view words; ///< normalised, and separated by "|"
};

/// Found anywhere in a text. The leading blank starts a word; a trailing blank also ends it.
constexpr auto SERIES_GENRE_PATTERNS = std::to_array<GenreWords>({
    {"Ação", " acao | action | agente secreto| batalha| combate| missao perigosa"},
    {"Animação", " animacao| anime | desenho animado"},
    {"Aventura", " aventura| adventure| expedicao| jornada perigosa"},
    {"Comédia", " comedia| comedy | humor| hilari| diversao"},
    {"Crime", " crime| criminos| detetive| mafia| narcotraf"},
    {"Documentário", " documentario| documentary| historia real"},
    {"Drama", " drama| dramatic"},
    {"Família", " familia| familiar| para criancas"},
    {"Fantasia", " fantasia| magia| bruxa| dragao| reino magico"},
    {"Ficção científica", " ficcao cientifica| science fiction| sci-fi| alienigena| viagem no tempo"},
    {"Guerra", " guerra| conflito militar| soldados"},
    {"História", " historia real| historico| epoca "},
    {"Mistério", " misterio| enigma| segredo obscuro"},
    {"Música", " musical| musica | cantor| banda "},
    {"Romance", " romance| romant| se apaixona| historia de amor"},
    {"Suspense", " suspense| thriller| investigacao| desaparecimento"},
    {"Terror", " terror| horror| assombrad| demonio| fantasma| maldicao| sobrenatural| vampir| zumbi"},
    {"Faroeste", " faroeste| western| velho oeste"},
});

/// Compared with a whole label. Each genre's own name is among its aliases.
constexpr auto SERIES_GENRE_ALIASES = std::to_array<GenreWords>({
    {"Ação", "acao|action|action & adventure|acao e aventura"},
    {"Animação", "animation|animacao"},
    {"Aventura", "adventure|aventura"},
    {"Comédia", "comedy|comedia"},
    {"Crime", "crime"},
    {"Documentário", "documentary|documentario"},
    {"Drama", "drama"},
    {"Família", "family|familia|kids|infantil"},
    {"Fantasia", "fantasy|fantasia"},
    {"Ficção científica", "science-fiction|science fiction|sci-fi|ficcao cientifica"},
    {"Guerra", "war|guerra"},
    {"História", "history|historia"},
    {"Mistério", "mystery|misterio"},
    {"Música", "music|musica"},
    {"Romance", "romance"},
    {"Suspense", "thriller|suspense"},
    {"Terror", "horror|terror"},
    {"Faroeste", "western|faroeste"},
});

// Both tables must name exactly the genres of `GENRE_NAMES`, in its order. Without this check a
// misspelt genre would get 0 from `genre_bit`, and its words would silently select nothing.
static_assert(std::ranges::equal(SERIES_GENRE_PATTERNS, GENRE_NAMES, {}, &GenreWords::genre));
static_assert(std::ranges::equal(SERIES_GENRE_ALIASES, GENRE_NAMES, {}, &GenreWords::genre));

// The words of a row all carry the row's bit: "comedy" and "comedia" both give the mask 8, for row
// 3.
std::vector<PhraseMatcher::Phrase> phrases_of(std::span<const GenreWords> table)
{
    std::vector<PhraseMatcher::Phrase> phrases;
    for (const GenreWords& row : table) {
        for (const std::string_view word : text::split(row.words, '|')) {
            phrases.push_back({word, genre_bit(row.genre)});
        }
    }
    return phrases;
}

GenreMask alias_genre(std::string_view label)
{
    static const auto ALIASES = phrases_of(SERIES_GENRE_ALIASES);
    // The whole label has to equal an alias, so "action & adventure" gives Ação alone and not
    // Aventura as well.
    const auto found = std::ranges::find(ALIASES, normalize_text(label), &PhraseMatcher::Phrase::text);
    return found == ALIASES.end() ? 0 : found->bits;
}

GenreMask mentioned_genres(std::string_view words)
{
    static const PhraseMatcher PATTERNS(phrases_of(SERIES_GENRE_PATTERNS));
    // The added blanks let patterns match at both ends of the text. The pattern " acao " has a
    // blank on each side, so a text of just "acao" would be missed without them.
    return PATTERNS.scan(' ' + normalize_text(words) + ' ');
}

// `named` holds at most one bit, for the genre that the whole label stands for; `mentioned` can
// hold several, one for each genre with a pattern in the label.
struct LabelGenres {
    GenreMask named = 0;
    GenreMask mentioned = 0;
};

/// A catalogue has a few hundred labels for all its titles, so each thread remembers those that it has read.
LabelGenres read_label(std::string_view label)
{
    constexpr std::size_t MAX_REMEMBERED = 4096;
    thread_local TextMap<LabelGenres> remembered;

    // The map is keyed by the raw label, so a hit saves the cleaning as well as both searches.
    if (const auto known = remembered.find(label); known != remembered.end()) {
        return known->second;
    }
    // Dropping everything at the limit bounds the memory of a thread without tracking which labels
    // are in use. A dropped label is just read again.
    if (remembered.size() == MAX_REMEMBERED) {
        remembered.clear();
    }
    const std::string clean = clean_category_label(label);
    return remembered[std::string(label)] = {alias_genre(clean), mentioned_genres(clean)};
}

/// Genres in the order in which they were found.
class GenreSequence {
public:
    /// Appends the new ones among `genres`, in the order of the table, while there are fewer than `limit`.
    void add(GenreMask genres, int limit = GENRE_NAMES.size())
    {
        // Removes the genres already held, then takes the lowest bit in each round, which `genres
        // & (genres - 1)` clears. Holding row 0 and given 0b1101, it appends rows 2 and 3.
        for (genres &= ~mask_; genres != 0 && size() < limit; genres &= genres - 1) {
            const int row = std::countr_zero(genres);
            // The row is stored before the mask grows, because `size()` counts the bits of the
            // mask and would otherwise point one slot too far.
            rows_[size()] = static_cast<std::uint8_t>(row);
            mask_ |= GenreMask{1} << row;
        }
    }

    [[nodiscard]] int size() const { return std::popcount(mask_); }
    [[nodiscard]] GenreMask mask() const { return mask_; }

    [[nodiscard]] std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        names.reserve(size());
        for (const std::uint8_t row : std::span(rows_).first(size())) {
            names.emplace_back(GENRE_NAMES[row]);
        }
        return names;
    }

private:
    // Rows of `GENRE_NAMES` in the order found. The entries from `size()` on are unused zeros, not
    // row 0.
    std::array<std::uint8_t, GENRE_NAMES.size()> rows_{};
    GenreMask mask_ = 0;
};

GenreSequence derive_content_item_genres(const CatalogItem& item)
{
    GenreSequence genres;
    for (const std::string& name : item.metadata_genres) {
        genres.add(alias_genre(name));
    }
    genres.add(read_label(item.genre).named);
    // Mentions are sought in the provider's category when there is one, and in `genre` only when
    // it is empty. The line above still reads `genre` as a whole label in both cases.
    genres.add(read_label(item.provider_category.or_else(item.genre)).mentioned);
    if (genres.size() < DESCRIPTION_GENRE_LIMIT) {
        const std::string description =
            fmt::format("{} {} {}", item.plot.view(), item.extra.text("synopsis"), item.keywords.view());
        // The limit counts the genres already found: with two known, the description adds at most
        // one, the first in table order rather than in the text.
        genres.add(mentioned_genres(description), DESCRIPTION_GENRE_LIMIT);
    }
    return genres;
}

} // namespace

std::string_view canonical_series_genre(std::string_view label)
{
    const GenreMask genre = alias_genre(label);
    // An alias gives a single bit, so its trailing zeros are its row. The test for 0 must come
    // first, since the count would then be 32, past the 18 names.
    return genre == 0 ? std::string_view() : GENRE_NAMES[std::countr_zero(genre)];
}

std::vector<std::string> content_item_genres(const CatalogItem& item)
{
    // A list that is present but empty counts as stored, so such an item gets no derived genres.
    if (!item.content_genres.has_value()) {
        return derive_content_item_genres(item).names();
    }
    std::vector<std::string> genres(item.content_genres.begin(), item.content_genres.end());
    std::erase_if(genres, text::is_blank);
    return genres;
}

GenreMask derived_genres(const CatalogItem& item)
{
    return derive_content_item_genres(item).mask();
}

GenreMask label_genres(std::string_view genre)
{
    const LabelGenres genres = read_label(genre);
    return genres.named | genres.mentioned;
}

void decorate_content_genres(CatalogItem& item)
{
    // Done before the derivation, which reads `provider_category`: when both labels are empty, the
    // general category is the text searched for mentions.
    if (item.provider_category.empty()) {
        item.provider_category = item.genre.empty() ? SharedText(GENERAL_CATEGORY) : item.genre;
    }
    item.content_genres = derive_content_item_genres(item).names();
}

void decorate_content_genres(std::span<CatalogItem> items)
{
    parallel_for(items.size(), ITEMS_PER_TASK, [&](std::size_t begin, std::size_t end) {
        for (CatalogItem& item : items.subspan(begin, end - begin)) {
            decorate_content_genres(item);
        }
    });
}

} // namespace vesko
