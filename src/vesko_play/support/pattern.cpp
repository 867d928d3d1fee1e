/*
 * Compiles each expression twice with PCRE2, once to match anywhere and once to cover the whole
 * subject, and copies the results into Match objects that view the subject. Searching, replacing
 * and splitting all go through run(), which uses scratch memory of the calling thread, so a
 * compiled pattern is only read while matching. Both forms of replace() and split() build on
 * find_all(), which also settles how empty matches advance.
 */
#include "vesko_play/support/pattern.h"

#include "vesko_play/support/text.h"

// pcre2.h needs this defined before it is included; 8 selects the functions for byte strings.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/format.h>
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace vesko {
namespace {

// An empty view may hold a null pointer, which PCRE2 can refuse.
PCRE2_SPTR bytes_of(std::string_view text)
{
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

/// PCRE2 leaves U+001C to U+001F out of `\s`.
std::string widen_white_space(std::string_view expression)
{
    std::string out;
    bool in_class = false;
    for (std::size_t at = 0; at < expression.size(); ++at) {
        // A backslash and the byte after it form one token, so `\[` and `\]` neither open nor
        // close a class.
        const std::string_view token = expression.substr(at, expression[at] == '\\' ? 2 : 1);
        at += token.size() - 1;
        if (token == "\\s") {
            // Within a class the range joins the existing items, `[\s,]` becoming
            // `[\s\x1c-\x1f,]`; elsewhere it needs a class of its own.
            out += in_class ? R"(\s\x1c-\x1f)" : R"([\s\x1c-\x1f])";
        } else if (token == "\\S" && !in_class) {
            out += R"([^\s\x1c-\x1f])";
        } else {
            in_class = token == "[" || (in_class && token != "]");
            out += token;
        }
    }
    return out;
}

// Reused by each match on this thread, so results must be copied out before the next one.
pcre2_match_data* thread_match_data()
{
    thread_local const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> DATA(
        pcre2_match_data_create(Match::MAX_GROUPS, nullptr), pcre2_match_data_free);
    return DATA.get();
}

} // namespace

class Pattern::Program {
public:
    Program(std::string_view expression, Case letter_case)
    {
        const std::string source = widen_white_space(expression);
        // With the invalid-UTF option, malformed bytes in a subject do not fail the call; they
        // just never match.
        const std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF
                                      | (letter_case == Case::Ignore ? PCRE2_CASELESS : 0);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_.reset(pcre2_compile(bytes_of(source), source.size(), options, &error, &offset, nullptr));
        if (!code_) {
            // The offset counts in the widened source, so the message shows that and not the
            // caller's expression.
            throw std::invalid_argument(
                fmt::format("Error {} at {} in the pattern {}", error, offset, source));
        }
        std::uint32_t groups = 0;
        pcre2_pattern_info(code_.get(), PCRE2_INFO_CAPTURECOUNT, &groups);
        // The count leaves out group 0, so at most 11 groups fit beside it in the 12 pairs of
        // offsets.
        if (groups >= Match::MAX_GROUPS) {
            throw std::invalid_argument(fmt::format("Too many groups in the pattern {}", source));
        }
        // The result can be ignored: without compiled machine code, pcre2_match interprets the
        // pattern.
        pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE);
    }

    /// How many groups were set; below one when nothing matched or the engine's work limit was reached.
    int match(std::string_view subject, std::size_t offset, pcre2_match_data* data) const
    {
        const auto attempt = [&](std::uint32_t options) {
            return pcre2_match(code_.get(), bytes_of(subject), subject.size(), offset, options, data,
                               nullptr);
        };
        const int result = attempt(0);
        // The machine code runs on a small fixed stack. The interpreter does not use it, so a deep
        // match gets a second try there.
        return result == PCRE2_ERROR_JIT_STACKLIMIT ? attempt(PCRE2_NO_JIT) : result;
    }

private:
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code_{nullptr, pcre2_code_free};
};

std::string_view Match::operator[](std::size_t group) const
{
    // The offsets of an unset group are npos, from which substr would throw.
    return has(group) ? subject_.substr(start(group), end(group) - start(group)) : std::string_view();
}

// The group keeps alternatives together, `a|b` becoming `\A(?:a|b)\z`, and captures nothing, so
// group numbers stay the same. Testing whether a plain search covers the subject would not do:
// `a|ab` finds just "a" in "ab", while the anchored form goes on to the second alternative.
Pattern::Pattern(std::string_view expression, Case letter_case)
    : anywhere_(std::make_unique<Program>(expression, letter_case)),
      whole_(std::make_unique<Program>(fmt::format(R"(\A(?:{})\z)", expression), letter_case))
{}

// Defined here, where Program is complete, as std::unique_ptr needs that to delete it. A Pattern
// that was moved from holds no programs and may only be assigned to or destroyed.
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

std::optional<Match> Pattern::run(const Program& program, std::string_view subject, std::size_t offset)
{
    pcre2_match_data* const data = thread_match_data();
    const int groups = program.match(subject, offset, data);
    if (groups < 1) {
        return std::nullopt;
    }
    Match match;
    match.subject_ = subject;
    // PCRE2 reports one more than the highest group that was set. For `(a)|(b)|(c)` on "b" that is
    // 3: group 1 is copied as unset, which equals npos, and group 3 keeps the npos filled in here.
    match.offsets_.fill(std::string_view::npos);
    std::copy_n(pcre2_get_ovector_pointer(data), 2 * groups, match.offsets_.begin());
    return match;
}

std::optional<Match> Pattern::search(std::string_view subject, std::size_t offset) const
{
    // Passes the whole subject with an offset, so lookbehinds and `\b` still see the text before
    // it.
    return run(*anywhere_, subject, offset);
}

std::optional<Match> Pattern::full_match(std::string_view subject) const
{
    return run(*whole_, subject, 0);
}

std::vector<Match> Pattern::find_all(std::string_view subject) const
{
    std::vector<Match> matches;
    std::size_t offset = 0;
    while (const auto match = search(subject, offset)) {
        matches.push_back(*match);
        offset = match->end();
        // After an empty match the next search would find the same place forever, so it moves on
        // by a whole code point. `x*` on "ax" matches empty at 0, "x" at 1 and empty at 2, where
        // the end stops the loop.
        if (match->start() == offset) {
            if (offset == subject.size()) {
                break;
            }
            text::next_code_point(subject, offset);
        }
    }
    return matches;
}

std::string Pattern::replace(std::string_view subject, std::string_view replacement) const
{
    // One piece more than there are matches comes back, so joining puts the replacement exactly
    // once in place of each match.
    return text::join(split(subject), replacement);
}

std::string Pattern::replace(std::string_view subject,
                             const std::function<std::string(const Match&)>& replacement) const
{
    std::string out;
    std::size_t copied = 0;
    // All matches are found before the first call to `replacement`, and its output is not searched
    // again.
    for (const Match& match : find_all(subject)) {
        out.append(subject.substr(copied, match.start() - copied)).append(replacement(match));
        copied = match.end();
    }
    return out.append(subject.substr(copied));
}

std::vector<std::string_view> Pattern::split(std::string_view subject) const
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (const Match& match : find_all(subject)) {
        pieces.push_back(subject.substr(start, match.start() - start));
        start = match.end();
    }
    // The text after the last match, or the whole subject when nothing matched, so the result is
    // never empty. The pieces view the subject, which must outlive them.
    pieces.push_back(subject.substr(start));
    return pieces;
}

} // namespace vesko
