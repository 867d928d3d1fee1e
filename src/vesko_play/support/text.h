#pragma once

/// Unicode text held as UTF-8: code points, white space, case, and the comparison folds.

#include <string>
#include <string_view>
#include <vector>

namespace vesko::text {

// Encoding

/// Reads the code point at `offset` and moves past it. A malformed sequence reads as U+FFFD.
char32_t next_code_point(std::string_view text, std::size_t& offset);
void append_code_point(std::string& out, char32_t code_point);
std::u32string code_points(std::string_view text);

/// The number of code points.
std::size_t length(std::string_view text);
/// The first `count` code points.
std::string_view left(std::string_view text, std::size_t count);

bool is_ascii(std::string_view text);
bool is_valid_utf8(std::string_view bytes);
/// Replaces each malformed sequence with U+FFFD.
std::string mend_utf8(std::string_view bytes);
std::string from_latin1(std::string_view bytes);
std::string_view without_bom(std::string_view bytes);

// White space and pieces

/// Unicode white space, the separators U+001C to U+001F included.
bool is_space(char32_t code_point);
/// The value of a decimal digit of any script, or -1.
int digit_value(char32_t code_point);

std::string_view trim(std::string_view text);
std::string_view trim_left(std::string_view text);
std::string_view trim_right(std::string_view text);
/// These remove the code points listed in `set` instead of white space.
std::string_view trim(std::string_view text, std::string_view set);
std::string_view trim_left(std::string_view text, std::string_view set);
std::string_view trim_right(std::string_view text, std::string_view set);
inline bool is_blank(std::string_view text)
{
    return trim_left(text).empty();
}

/// Trims, and turns each run of white space into one blank.
std::string collapse_spaces(std::string_view text);
/// The pieces between runs of white space; none is empty.
std::vector<std::string_view> split_words(std::string_view text);
/// The runs of letters and digits of any script: "Estrela ★ Cadente (1953)" gives "Estrela", "Cadente" and
/// "1953". A mark goes with the letter before it.
std::vector<std::string_view> letter_runs(std::string_view text);
/// The pieces between separators, empty ones too.
std::vector<std::string_view> split(std::string_view text, char separator);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

inline bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

template <typename Texts>
std::string join(const Texts& pieces, std::string_view separator)
{
    std::string out;
    std::string_view before;
    for (const auto& piece : pieces) {
        out.append(before).append(piece);
        before = separator;
    }
    return out;
}

// Case

/// Full case folding: "Straße" gives "strasse".
std::string casefold(std::string_view text);
std::string lower(std::string_view text);
std::string upper(std::string_view text);
/// Lowers A to Z only, for protocol words.
std::string ascii_lower(std::string_view text);

// Folds

/// A recipe for comparing texts: decompose, drop the marks, level the case, then treat the separators.
/// Each use names its own constant, because the recipes look alike and differ on purpose.
struct Fold {
    enum class Form { Canonical, Compatibility };
    enum class Marks {
        NonSpacing, ///< general category Mn
        Combining,  ///< a combining class other than zero
    };
    enum class Case { Folded, Lower };
    enum class Separators {
        Keep,
        CollapseSpaces, ///< each run of white space becomes one blank; trimmed
        AsciiWords,     ///< each run outside a-z and 0-9 becomes one blank; trimmed
    };

    Form form = Form::Canonical;
    Marks marks = Marks::NonSpacing;
    Case letter_case = Case::Folded;
    Separators separators = Separators::Keep;
};

/// Table-driven for Latin text, and safe to call from many threads.
std::string fold(std::string_view text, Fold recipe);

} // namespace vesko::text
