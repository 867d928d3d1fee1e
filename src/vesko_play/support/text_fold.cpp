/*
 * Changes the case of UTF-8 text and folds it for comparison, with ICU for what lies beyond ASCII.
 * A fold first maps each character by itself, from a table built at the first use of its recipe
 * or, past the table's end, by computing it. Then, unless separators are kept, each run of them
 * becomes one blank. That second pass sees single bytes, so it relies on the first for lowered
 * letters and for blanks in place of wider white space.
 */
#include "vesko_play/support/text.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <mutex>
#include <stdexcept>

namespace vesko::text {
namespace {

/// Everything up to the end of Latin Extended-B is folded by table.
constexpr char32_t TABLE_SIZE = 0x250;
using FoldTable = std::array<std::string, TABLE_SIZE>;

char lower_byte(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

icu::UnicodeString to_icu(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string from_icu(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string fold_code_point(char32_t code_point, Fold recipe)
{
    // White space beyond ASCII must become a blank here, as the later pass would not know the
    // bytes of U+00A0.
    if (recipe.separators == Fold::Separators::CollapseSpaces && is_space(code_point)) {
        return " ";
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = recipe.form == Fold::Form::Canonical ? icu::Normalizer2::getNFDInstance(status)
                                                                  : icu::Normalizer2::getNFKDInstance(status);
    if (normalizer == nullptr) {
        throw std::runtime_error("The Unicode normalisation data is missing.");
    }
    icu::UnicodeString pieces;
    // Without a decomposition the character stands for itself.
    if (normalizer->getDecomposition(static_cast<UChar32>(code_point), pieces) == 0) {
        pieces.setTo(static_cast<UChar32>(code_point));
    }

    icu::UnicodeString kept;
    for (int32_t index = 0; index < pieces.length(); index = pieces.moveIndex32(index, 1)) {
        const UChar32 piece = pieces.char32At(index);
        // The two tests differ: U+FE0F is a nonspacing mark of combining class zero, so NonSpacing
        // drops it and Combining keeps it.
        const bool is_mark = recipe.marks == Fold::Marks::NonSpacing ? u_charType(piece) == U_NON_SPACING_MARK
                                                                     : u_getCombiningClass(piece) != 0;
        if (!is_mark) {
            kept.append(piece);
        }
    }
    return from_icu(recipe.letter_case == Fold::Case::Folded ? kept.foldCase()
                                                             : kept.toLower(icu::Locale::getRoot()));
}

// AsciiWords shares the tables of Keep, because only CollapseSpaces changes what a single
// character gives. The highest index is 8 + 4 + 2 + 1 = 15.
const FoldTable& table_for(Fold recipe)
{
    static std::array<FoldTable, 16> tables;
    static std::array<std::once_flag, 16> built;
    const auto index = (recipe.separators == Fold::Separators::CollapseSpaces ? 8U : 0U)
                       + static_cast<std::size_t>(recipe.form) * 4
                       + static_cast<std::size_t>(recipe.marks) * 2
                       + static_cast<std::size_t>(recipe.letter_case);
    // Threads that arrive during the build wait for it; if it throws, the next call tries again.
    std::call_once(built[index], [&] {
        for (char32_t code_point = 0; code_point < TABLE_SIZE; ++code_point) {
            tables[index][code_point] = fold_code_point(code_point, recipe);
        }
    });
    return tables[index];
}

/// Folds each character by itself. Whole catalogues pass through here, hence the bare pointers.
std::string fold_characters(std::string_view text, Fold recipe)
{
    const FoldTable& table = table_for(recipe);
    std::string out(text.size(), '\0'); // always with room for the rest of `text` as it stands
    char* end = out.data();
    std::string rare;
    for (std::size_t offset = 0; offset < text.size();) {
        // ASCII has no marks to drop, so lowering is enough; its separators wait for the next
        // pass.
        if (static_cast<unsigned char>(text[offset]) < 0x80) {
            *end++ = lower_byte(text[offset++]);
            continue;
        }
        std::size_t next = offset;
        const char32_t code_point = next_code_point(text, next);
        const std::string& folded =
            code_point < TABLE_SIZE ? table[code_point] : rare = fold_code_point(code_point, recipe);
        // A compatibility fold turns "½", two bytes, into "1⁄2", five. Resizing may move the
        // buffer, so `end` is worked out anew.
        if (folded.size() > next - offset) {
            const auto size = end - out.data();
            out.resize(out.size() + folded.size());
            end = out.data() + size;
        }
        for (const char byte : folded) {
            *end++ = byte;
        }
        offset = next;
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

/// What each byte becomes: itself, or a blank when it separates words.
using SeparatorTable = std::array<char, 256>;

template <typename IsSeparator>
constexpr SeparatorTable separator_table(IsSeparator is_separator)
{
    SeparatorTable table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = is_separator(byte) ? ' ' : static_cast<char>(byte);
    }
    return table;
}

constexpr SeparatorTable SPACES = separator_table(
    [](std::size_t byte) { return (byte >= '\t' && byte <= '\r') || (byte >= 0x1C && byte <= ' '); });
// Bytes from 80 up separate too: "ø" has no decomposition, so "smørbrød" ends as "sm rbr d".
constexpr SeparatorTable NON_WORDS = separator_table(
    [](std::size_t byte) { return (byte < 'a' || byte > 'z') && (byte < '0' || byte > '9'); });

/// Turns each run of separators into one blank and trims, in place and without a branch for each word.
void collapse_separators(std::string& text, const SeparatorTable& table)
{
    char* end = text.data();
    unsigned in_word = 0;
    for (const char byte : std::string_view(text)) {
        const char kept = table[static_cast<unsigned char>(byte)];
        const unsigned is_word = kept != ' ' ? 1 : 0;
        *end = kept;
        // A separator is written each time but kept only after a word. In "  a  b ", both leading
        // blanks land on position 0, where "a" overwrites them. `end` never passes the byte being
        // read, which lets the work be done in place.
        end += is_word | in_word;
        in_word = is_word;
    }
    text.resize(static_cast<std::size_t>(end - text.data()));
    // At most one blank can be left at the end.
    if (text.ends_with(' ')) {
        text.pop_back();
    }
}

} // namespace

std::string casefold(std::string_view text)
{
    // For ASCII, folding and lowering are the same, so ICU is not needed.
    return is_ascii(text) ? ascii_lower(text) : from_icu(to_icu(text).foldCase());
}

std::string lower(std::string_view text)
{
    // The root locale keeps the system's language out of the result: Turkish rules would lower "I"
    // to a dotless "ı".
    return is_ascii(text) ? ascii_lower(text) : from_icu(to_icu(text).toLower(icu::Locale::getRoot()));
}

std::string upper(std::string_view text)
{
    return from_icu(to_icu(text).toUpper(icu::Locale::getRoot()));
}

std::string ascii_lower(std::string_view text)
{
    std::string out(text);
    for (char& byte : out) {
        byte = lower_byte(byte);
    }
    return out;
}

std::string fold(std::string_view text, Fold recipe)
{
    std::string out = fold_characters(text, recipe);
    if (recipe.separators != Fold::Separators::Keep) {
        // Needs the lowered text: "Café-Bar 2" arrives as "cafe-bar 2" and leaves as "cafe bar 2".
        collapse_separators(out, recipe.separators == Fold::Separators::CollapseSpaces ? SPACES : NON_WORDS);
    }
    return out;
}

} // namespace vesko::text
