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
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = recipe.form == Fold::Form::Canonical ? icu::Normalizer2::getNFDInstance(status)
                                                                  : icu::Normalizer2::getNFKDInstance(status);
    if (normalizer == nullptr) {
        throw std::runtime_error("The Unicode normalisation data is missing.");
    }
    icu::UnicodeString pieces;
    if (normalizer->getDecomposition(static_cast<UChar32>(code_point), pieces) == 0) {
        pieces.setTo(static_cast<UChar32>(code_point));
    }

    icu::UnicodeString kept;
    for (int32_t index = 0; index < pieces.length(); index = pieces.moveIndex32(index, 1)) {
        const UChar32 piece = pieces.char32At(index);
        const bool is_mark = recipe.marks == Fold::Marks::NonSpacing ? u_charType(piece) == U_NON_SPACING_MARK
                                                                     : u_getCombiningClass(piece) != 0;
        if (!is_mark) {
            kept.append(piece);
        }
    }
    return from_icu(recipe.letter_case == Fold::Case::Folded ? kept.foldCase()
                                                             : kept.toLower(icu::Locale::getRoot()));
}

const FoldTable& table_for(Fold recipe)
{
    static std::array<FoldTable, 8> tables;
    static std::array<std::once_flag, 8> built;
    const auto index = static_cast<std::size_t>(recipe.form) * 4 + static_cast<std::size_t>(recipe.marks) * 2
                       + static_cast<std::size_t>(recipe.letter_case);
    std::call_once(built[index], [&] {
        for (char32_t code_point = 0; code_point < TABLE_SIZE; ++code_point) {
            tables[index][code_point] = fold_code_point(code_point, recipe);
        }
    });
    return tables[index];
}

/// Turns each run of separators into one blank and trims, in place. `skip` moves past one character and
/// says whether it was a separator.
template <typename Skip>
void collapse_separators(std::string& text, Skip skip)
{
    std::size_t size = 0;
    bool gap = false;
    for (std::size_t offset = 0; offset < text.size();) {
        std::size_t start = offset;
        if (skip(text, offset)) {
            gap = size > 0;
            continue;
        }
        if (gap) {
            text[size++] = ' ';
            gap = false;
        }
        while (start < offset) {
            text[size++] = text[start++];
        }
    }
    text.resize(size);
}

} // namespace

std::string casefold(std::string_view text)
{
    return is_ascii(text) ? ascii_lower(text) : from_icu(to_icu(text).foldCase());
}

std::string lower(std::string_view text)
{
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
    const FoldTable& table = table_for(recipe);
    std::string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        if (static_cast<unsigned char>(text[offset]) < 0x80) {
            out.push_back(lower_byte(text[offset++]));
        } else if (const char32_t code_point = next_code_point(text, offset); code_point < TABLE_SIZE) {
            out.append(table[code_point]);
        } else {
            out.append(fold_code_point(code_point, recipe));
        }
    }

    if (recipe.separators == Fold::Separators::CollapseSpaces) {
        collapse_separators(out, [](std::string_view folded, std::size_t& offset) {
            const auto byte = static_cast<unsigned char>(folded[offset]);
            if (byte > ' ' && byte < 0x80) {
                ++offset;
                return false;
            }
            return is_space(next_code_point(folded, offset));
        });
    } else if (recipe.separators == Fold::Separators::AsciiWords) {
        collapse_separators(out, [](std::string_view folded, std::size_t& offset) {
            const char byte = folded[offset++];
            return (byte < 'a' || byte > 'z') && (byte < '0' || byte > '9');
        });
    }
    return out;
}

} // namespace vesko::text
