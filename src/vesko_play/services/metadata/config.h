#pragma once

/// The settings of the public metadata, as the METADATA_ variables give them (see .env.example).

#include "vesko_play/support/clock.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vesko::metadata {

/// It names no contact, which Wikimedia requires: films are not looked up under it.
inline constexpr std::string_view DEFAULT_USER_AGENT = "VeskoPlay/0.1 metadata";

struct MetadataConfig {
    bool enabled = true;
    std::string language = "pt";
    Clock::Seconds timeout{10.0};
    int max_retries = 3;
    std::string user_agent{DEFAULT_USER_AGENT};
    int max_workers = 2;
    Clock::Seconds backoff_base{0.75};
    Clock::Seconds tvmaze_request_interval{0.55};
    Clock::Seconds wikimedia_request_interval{0.25};
    int cache_ttl_days = 90;
    int not_found_ttl_days = 7;
    std::filesystem::path database_path{};
    std::filesystem::path log_path{};
    std::string tvmaze_url = "https://api.tvmaze.com";
    std::string wikidata_url = "https://www.wikidata.org";
    std::string wikipedia_url = "https://pt.wikipedia.org";

    /// Never fails: a malformed value takes its default, and one out of bounds the nearest bound.
    static MetadataConfig from_env(const std::filesystem::path& data_folder);

    /// For callers without the application's start-up: loads the program's ".env" file first, and uses the
    /// user's data folder.
    static MetadataConfig standalone();

    friend bool operator==(const MetadataConfig&, const MetadataConfig&) = default;
};

} // namespace vesko::metadata
