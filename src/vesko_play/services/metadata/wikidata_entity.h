#pragma once

/// Reads an entity as Wikidata's Action API gives it, where any member may be missing or of another type.

#include "vesko_play/support/value.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::metadata {

/// The titles that the entity's statements give it, as written, less the empty ones.
std::vector<std::string> stated_titles(const Json& entity);

/// The first plausible publication year as listed; not the earliest.
std::optional<int> first_year(const Json& entity);

/// Only the class of films itself counts, none of its subclasses.
bool is_instance_of_film(const Json& entity);

/// Whether a description in any language holds one of the case-folded `markers`, even inside a word.
bool is_described_as(const Json& entity, std::span<const std::string_view> markers);

/// The "title" or "url" of its article in the Portuguese Wikipedia.
std::optional<std::string> portuguese_sitelink(const Json& entity, std::string_view key);

} // namespace vesko::metadata
