/*
 * Fills a vocabulary of 65,536 distinct words once, in the constructor, and then composes names,
 * titles and sentences from it. Every random choice goes through `between`, which advances the one
 * engine, so a text depends on the seed and on the calls made before it. Adding, dropping or
 * reordering a draw changes whatever is drawn afterwards.
 */
#include "fakes/invented_text.h"

#include "vesko_play/support/text.h"

#include <string_view>
#include <unordered_set>

namespace vesko::test {
namespace {

constexpr int VOCABULARY_BITS = 16;
constexpr std::size_t VOCABULARY_SIZE = std::size_t{1} << VOCABULARY_BITS;

constexpr std::string_view COMMON_WORDS =
    "de a o da do e em um uma para com que no na os vida amor noite casa mundo homem mulher história família "
    "guerra "
    "cidade último segredo coração sombra caminho irmão missão destino verão céu fogo água ilha rei herói "
    "perigo "
    "vingança mistério viagem lenda sonho crime polícia música magia espaço fantasma comédia aventura paixão";
constexpr std::string_view ONSETS[] = {"b", "c", "d", "f", "g",  "j",  "l",  "m",  "n",  "p",  "r",
                                       "s", "t", "v", "z", "br", "ch", "cr", "fl", "gr", "pr", "tr"};
// `one_of` picks evenly, so a repeated entry is a weight: "a" comes up in 3 of 21 draws, "u" in 1.
constexpr std::string_view VOWELS[] = {"a",  "a",  "a",  "e",  "e",  "e",  "i", "i", "o", "o", "u",
                                       "ei", "ou", "an", "en", "ar", "es", "á", "é", "í", "ô"};
constexpr std::string_view ENDINGS[] = {"",  "",   "",   "",    "",    "s",   "l",
                                        "r", "do", "da", "ção", "nho", "ria", "ça"};

} // namespace

InventedText::InventedText(std::uint64_t seed) : engine_(seed)
{
    // The common words go in first because `word` favours low positions.
    for (const std::string_view common : text::split_words(COMMON_WORDS)) {
        vocabulary_.emplace_back(common);
    }
    // The set only detects duplicates. Its iteration order is never used, since that may differ
    // between libraries.
    std::unordered_set<std::string> known(vocabulary_.begin(), vocabulary_.end());
    while (vocabulary_.size() < VOCABULARY_SIZE) {
        if (const auto [added, is_new] = known.insert(new_word()); is_new) {
            vocabulary_.push_back(*added);
        }
    }
}

int InventedText::between(int low, int high)
{
    // The standard distributions differ between libraries.
    return low + static_cast<int>(engine_() % static_cast<std::uint64_t>(high - low + 1));
}

const std::string& InventedText::word()
{
    // Each doubling of the rank is as likely as the one before, which is Zipf's law.
    const int first_rank = 1 << between(0, VOCABULARY_BITS - 1);
    // Ranks start at 1, hence the final subtraction. A drawn exponent of 3 gives ranks 8 to 15,
    // which are indexes 7 to 14; the largest, 15, ends at index 65,534.
    return vocabulary_[static_cast<std::size_t>(between(first_rank, 2 * first_rank - 1) - 1)];
}

std::string InventedText::title()
{
    std::string title = capitalized_word();
    for (int more = between(1, 4); more > 0; --more) {
        title.append(" ").append(capitalized_word());
    }
    return title;
}

std::string InventedText::synopsis(std::size_t length)
{
    std::string synopsis = capitalized_word();
    while (synopsis.size() < length) {
        // `length` counts bytes and is checked before a word is added, so the last word and the
        // full stop may exceed it.
        synopsis += chance(8) ? ". " + capitalized_word() : " " + word();
    }
    return synopsis + ".";
}

std::string InventedText::people(int count)
{
    std::string people;
    for (int name = 0; name < 2 * count; ++name) {
        // Even positions start a new person: two people come out as "A B, C D".
        people += name == 0 ? "" : name % 2 == 0 ? ", " : " ";
        people += capitalized_word();
    }
    return people;
}

std::string InventedText::token(std::size_t length)
{
    constexpr std::string_view SYMBOLS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string token;
    while (token.size() < length) {
        token += one_of(SYMBOLS);
    }
    return token;
}

std::string InventedText::new_word()
{
    std::string word;
    for (int syllables = between(2, 3); syllables > 0; --syllables) {
        word += one_of(ONSETS);
        word += one_of(VOWELS);
    }
    return word.append(one_of(ENDINGS));
}

std::string InventedText::capitalized_word()
{
    const std::string& plain = word();
    // The rest is cut by the byte size of the initial, since a letter such as "ú" takes two bytes
    // in UTF-8.
    const std::string_view initial = text::left(plain, 1);
    return text::upper(initial) + plain.substr(initial.size());
}

} // namespace vesko::test
