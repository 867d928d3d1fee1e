#pragma once

/// Obtains the global weekly film ranking, adds the films' other titles, and keeps the result for a day.

#include "vesko_play/services/rankings/weekly_top_ten_record.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/http_client.h"

#include <chrono>
#include <filesystem>
#include <stop_token>
#include <string>

namespace vesko {

struct WeeklyTopTenSettings {
    std::string data_url = "https://www.netflix.com/tudum/top10/data/all-weeks-global.tsv";
    std::string wikidata_sparql_url = "https://query.wikidata.org/sparql";
    std::string wikidata_api_url = "https://www.wikidata.org/w/api.php";
    std::string user_agent = "VeskoPlay/0.1 weekly-ranking";
    /// For each wait; connecting gets six seconds at most.
    std::chrono::milliseconds timeout = std::chrono::seconds(10);
    bool enable_alias_lookup = true;
};

class WeeklyTopTenService {
public:
    /// `http` and `clock` must outlive the service. The cache is "top-ten.json" in `cache_folder`, or in the
    /// user's cache folder when that is empty.
    WeeklyTopTenService(const std::filesystem::path& cache_folder, const HttpClient& http, const Clock& clock,
                        WeeklyTopTenSettings settings = {});

    /// Downloads at most once a day, failed attempts included, and blocks meanwhile. Any failure silently
    /// gives the list kept before, which may be empty.
    [[nodiscard]] WeeklyTopTen load_or_update() const;

    /// Aborts the service's running and later requests, as stopping `http` would, and leaves `http` to its
    /// owner. An update cut short so is no attempt.
    void close();

private:
    struct Cache {
        WeeklyTopTen items;
        double checked_at = 0.0;
    };

    /// Empty after a failure.
    [[nodiscard]] WeeklyTopTen download() const;
    [[nodiscard]] Cache load_cache() const;
    /// False when the file cannot be written.
    bool save_cache(const WeeklyTopTen& items, double saved_at) const;

    /// Whether the service or its client was stopped.
    [[nodiscard]] bool stopped() const;

    std::filesystem::path cache_path_;
    std::stop_source stop_;
    const HttpClient& http_;
    const Clock& clock_;
    WeeklyTopTenSettings settings_;
};

} // namespace vesko
