/// Any text on its way to the log.

#include "fuzz_target.h"

#include "vesko_play/support/redaction.h"
#include "vesko_play/support/text.h"

#include <string>

namespace vesko::fuzz {
namespace {

constexpr std::size_t SHORT_INPUT_BYTES = 16;
constexpr std::size_t LONG_LINE_BYTES = std::size_t{1024} * 1024;

std::string long_line_of(std::string_view piece)
{
    std::string line(piece);
    while (line.size() < LONG_LINE_BYTES) {
        line += line;
    }
    return line;
}

} // namespace

void exercise(std::string_view input)
{
    const std::string masked = redact_sensitive_text(input);
    require(text::is_valid_utf8(masked), "the log is UTF-8");
    require(redact_sensitive_text(masked) == masked, "masked text comes back unchanged");

    // A short input that starts with "*" stands for its rest many times over: work that grows with the square
    // of the length then runs into the time limit.
    if (input.size() > 1 && input.size() <= SHORT_INPUT_BYTES && input.front() == '*') {
        redact_sensitive_text(long_line_of(input.substr(1)));
    }
}

} // namespace vesko::fuzz
