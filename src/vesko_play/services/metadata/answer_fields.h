#pragma once

/// Tolerant reading of a source's answer, where any member may be missing or of another type.

#include "vesko_play/support/value.h"

#include <optional>
#include <span>
#include <string>

namespace vesko::metadata {

/// The elements of a list; none for any other value.
std::span<const Json> elements(const Json& value);

/// The trimmed text form; nothing when that is empty.
std::optional<std::string> trimmed_text(const Json& value);

} // namespace vesko::metadata
