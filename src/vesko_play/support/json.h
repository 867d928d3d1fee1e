#pragma once

/// JSON text to and from values, in the exact forms that stored files, hashes and peers rely on.

#include "vesko_play/support/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesko {

/// Nothing for text that is not JSON, is not UTF-8 or is nested absurdly deep. A byte-order mark is skipped,
/// and what repair_json mends inside valid UTF-8 is tolerated.
std::optional<Json> parse_json(std::string_view text);

/// Rewrites what lax writers produce and strict readers refuse: a lone surrogate escape becomes U+FFFD, and
/// the bare words NaN, Infinity and -Infinity become null.
std::string repair_json(std::string_view text);

struct JsonStyle {
    bool ascii_only = false; ///< characters outside ASCII as \u escapes
    bool spaced = false;     ///< a blank after each comma and colon
    bool sorted_keys = false;
    int indent = 0; ///< above zero, one member a line
};

/// Compact by default. Never fails: malformed UTF-8 is mended, and a number that is not finite is null.
std::string dump_json(const Json& value, JsonStyle style = {});
void append_json(std::string& out, const Json& value, JsonStyle style = {});

/// Appends `text` in quotes, for writers that go straight from records to text.
void append_json_string(std::string& out, std::string_view text, bool ascii_only = false);

} // namespace vesko
