/*
 * Builds the metadata settings by laying environment variables over the defaults in
 * MetadataConfig. from_env starts with both paths inside the given folder and passes the fields by
 * reference to small readers, each of which trims and checks its variable. standalone has to apply
 * the environment file before it calls from_env, which would otherwise read the variables too
 * early.
 */
#include "vesko_play/services/metadata/config.h"

#include "vesko_play/platform/locations.h"
#include "vesko_play/platform/user_folders.h"
#include "vesko_play/support/environment.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vesko::metadata {
namespace {

// Compared with text that is already trimmed and case-folded, so a new word must be written here
// in its folded form.
constexpr std::array<std::string_view, 5> TRUE_WORDS{"true", "sim", "1", "on", "yes"};

/// As good as no limit, while "inf" and its like would overflow the timers.
constexpr double MAX_SECONDS = 1e6;

std::string trimmed_variable(const char* name)
{
    return std::string(text::trim(environment_variable(name).value_or("")));
}

// Each reader leaves the default in place unless the variable holds something that it can use.

void read_flag(const char* name, bool& setting)
{
    // A variable that is set decides either way: " Sim " turns the setting on, and a word outside
    // the list, such as "talvez", turns it off.
    if (const auto value = environment_variable(name)) {
        setting = std::ranges::find(TRUE_WORDS, text::casefold(text::trim(*value))) != TRUE_WORDS.end();
    }
}

void read_text(const char* name, std::string& setting)
{
    if (const std::string value = trimmed_variable(name); !value.empty()) {
        setting = value;
    }
}

void read_address(const char* name, std::string& setting)
{
    read_text(name, setting);
    // Runs on the default as well as on a value just read. Only the length of the trimmed text is
    // used, and the string is cut in place: "host/api//" becomes "host/api".
    setting.resize(text::trim_right(setting, "/").size());
}

void read_path(const char* name, std::filesystem::path& setting)
{
    if (const std::string value = trimmed_variable(name); !value.empty()) {
        setting = expand_home(value);
    }
}

void read_integer(const char* name, int& setting, int minimum, int maximum)
{
    if (const auto value = parse_integer(trimmed_variable(name))) {
        // Clamped in 64 bits before the narrowing, so 5000000000 ends at the maximum and does not
        // wrap to some other int.
        setting = static_cast<int>(std::clamp<std::int64_t>(*value, minimum, maximum));
    }
}

void read_seconds(const char* name, Clock::Seconds& setting, double minimum)
{
    if (const auto value = parse_double(trimmed_variable(name))) {
        // A NaN fails the comparison and gets the minimum, which std::clamp would not ensure. With
        // a minimum of 1, 0.2 gives 1 second, and infinity gives MAX_SECONDS.
        setting = Clock::Seconds(*value > minimum ? std::min(*value, MAX_SECONDS) : minimum);
    }
}

} // namespace

MetadataConfig MetadataConfig::from_env(const std::filesystem::path& data_folder)
{
    MetadataConfig config{.database_path = data_folder / "metadata.sqlite3",
                          .log_path = data_folder / "metadata.log"};
    read_flag("METADATA_ENABLED", config.enabled);
    read_text("METADATA_LANGUAGE", config.language);
    read_seconds("METADATA_TIMEOUT", config.timeout, 1.0);
    // The last two arguments are inclusive bounds: -1 becomes 0 here, and 20 becomes 8.
    read_integer("METADATA_MAX_RETRIES", config.max_retries, 0, 8);
    read_text("METADATA_USER_AGENT", config.user_agent);
    read_integer("METADATA_MAX_WORKERS", config.max_workers, 1, 4);
    read_seconds("METADATA_BACKOFF_BASE", config.backoff_base, 0.1);
    read_seconds("METADATA_TVMAZE_REQUEST_INTERVAL", config.tvmaze_request_interval, 0.5);
    read_seconds("METADATA_WIKIMEDIA_REQUEST_INTERVAL", config.wikimedia_request_interval, 0.05);
    read_integer("METADATA_CACHE_TTL_DAYS", config.cache_ttl_days, 1, 3650);
    read_integer("METADATA_NOT_FOUND_TTL_DAYS", config.not_found_ttl_days, 1, 365);
    read_path("METADATA_DATABASE_PATH", config.database_path);
    read_path("METADATA_LOG_PATH", config.log_path);
    read_address("METADATA_TVMAZE_URL", config.tvmaze_url);
    read_address("METADATA_WIKIDATA_URL", config.wikidata_url);
    read_address("METADATA_WIKIPEDIA_URL", config.wikipedia_url);
    return config;
}

MetadataConfig MetadataConfig::standalone()
{
    apply_environment_file(platform::Locations::beside(platform::program_folder()).environment_file());
    return from_env(platform::user_folders().data);
}

} // namespace vesko::metadata
