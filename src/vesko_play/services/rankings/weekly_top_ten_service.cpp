#include "vesko_play/services/rankings/weekly_top_ten_service.h"

#include "vesko_play/platform/user_folders.h"
#include "vesko_play/services/rankings/localized_titles.h"
#include "vesko_play/services/rankings/weekly_top_ten_feed.h"
#include "vesko_play/services/rankings/wikidata_lookup.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace vesko {
namespace {

constexpr const char* CACHE_FILE_NAME = "top-ten.json";
constexpr double TOP_TEN_CACHE_TTL_SECONDS = 86'400;
constexpr int TOP_TEN_CACHE_VERSION = 5;
constexpr std::chrono::milliseconds MAX_CONNECT_TIMEOUT = std::chrono::seconds(6);

} // namespace

WeeklyTopTenService::WeeklyTopTenService(const std::filesystem::path& cache_folder, const HttpClient& http,
                                         const Clock& clock, WeeklyTopTenSettings settings)
    : cache_path_((cache_folder.empty() ? platform::user_folders().cache : cache_folder) / CACHE_FILE_NAME),
      http_(http),
      clock_(clock),
      settings_(std::move(settings))
{}

WeeklyTopTen WeeklyTopTenService::load_or_update() const
{
    const double now = clock_.unix_time();
    Cache cache = load_cache();
    if (const double age = now - cache.checked_at; age >= 0 && age < TOP_TEN_CACHE_TTL_SECONDS) {
        return std::move(cache.items);
    }

    WeeklyTopTen fresh = download();
    // An update cut short by quitting is no attempt: the next start need not wait a day for it.
    if (stopped()) {
        return std::move(cache.items);
    }
    if (!fresh.empty() && save_cache(fresh, now)) {
        return fresh;
    }
    save_cache(cache.items, now);
    return std::move(cache.items);
}

void WeeklyTopTenService::close()
{
    stop_.request_stop();
}

bool WeeklyTopTenService::stopped() const
{
    return stop_.stop_requested() || http_.stop_token().stop_requested();
}

WeeklyTopTen WeeklyTopTenService::download() const
{
    const HttpRequest request{.url = settings_.data_url,
                              .headers = {{"User-Agent", settings_.user_agent}},
                              .connect_timeout = std::min(settings_.timeout, MAX_CONNECT_TIMEOUT),
                              .idle_timeout = settings_.timeout,
                              .stop = stop_.get_token()};
    WeeklyTopTen items;
    try {
        const HttpResponse response = http_.send(request);
        response.require_success();
        items = parse_tsv(response.text());
    } catch (const HttpError&) {
        return {};
    }
    if (settings_.enable_alias_lookup) {
        enrich_with_wikidata(items, http_, request, settings_.wikidata_sparql_url);
        search_missing_wikidata_aliases(items, http_, request, settings_.wikidata_api_url);
    }
    apply_verified_localizations(items);
    return items;
}

WeeklyTopTenService::Cache WeeklyTopTenService::load_cache() const
{
    const Json document = parse_json(files::try_read(cache_path_).value_or("")).value_or(Json());
    const Json& items = field(document, "items");
    const Json& time = first_present(document, {"checkedAt", "savedAt"});
    const std::optional<double> checked_at = time.is_null() ? 0.0 : to_double(time);
    if (field(document, "version") != TOP_TEN_CACHE_VERSION || !items.is_array() || !checked_at) {
        return {};
    }

    Cache cache{.checked_at = *checked_at};
    for (const Json& item : items) {
        if (item.is_object() && cache.items.size() < TOP_TEN_RESERVE_SIZE) {
            cache.items.push_back(top_ten_record_from_json(item));
        }
    }
    return cache;
}

bool WeeklyTopTenService::save_cache(const WeeklyTopTen& items, double saved_at) const
{
    Json document{{"version", TOP_TEN_CACHE_VERSION},
                  {"savedAt", saved_at},
                  {"checkedAt", saved_at},
                  {"items", Json::array()}};
    for (const WeeklyTopTenRecord& item : items) {
        document["items"].push_back(top_ten_record_to_json(item));
    }
    try {
        files::write_atomically(cache_path_, dump_json(document));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace vesko
