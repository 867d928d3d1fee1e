#pragma once

/// Reads the introduction of an article of the Portuguese Wikipedia.

#include "vesko_play/services/metadata/resilient_json_client.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesko::metadata {

inline constexpr std::string_view WIKIPEDIA_LICENSE = "CC BY-SA 4.0";

/// The text travels with its address, because its licence demands the attribution.
struct WikipediaExtract {
    std::optional<std::string> synopsis{};
    std::optional<std::string> page_url{};
};

class WikipediaClient {
public:
    WikipediaClient(ResilientJsonClient& http, std::string base_url);

    /// A missing article gives an empty extract. Throws what `get_json` does, and `MetadataResponseError`.
    WikipediaExtract fetch_intro(std::string_view page_title) const;

private:
    ResilientJsonClient& http_;
    std::string base_url_;
};

} // namespace vesko::metadata
