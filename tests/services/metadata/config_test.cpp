/*
 * Reads settings through from_env one variable at a time and checks what each raw text turns into:
 * a cleaned value, the default or the nearest bound. The data folder is passed in as /dados, so
 * default file paths can be compared literally.
 */
#include "testing/isolation.h"

#include "vesko_play/services/metadata/config.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

using metadata::MetadataConfig;

MetadataConfig with(const char* name, const char* value)
{
    // Stays in scope until from_env has returned, so the variable is set while the configuration
    // is built.
    const ScopedVariable setting(std::string("METADATA_") + name, value);
    return MetadataConfig::from_env("/dados");
}

TEST(MetadataSettings, ABadValueTakesTheDefaultOrTheNearestBound)
{
    EXPECT_TRUE(with("ENABLED", " Sim ").enabled);
    EXPECT_FALSE(with("ENABLED", "").enabled);
    // Whole numbers out of range move to the bound, 12 to 8 and 0 to 1, while 2.5 is no whole
    // number and gives the default 3.
    EXPECT_EQ(with("MAX_RETRIES", "12").max_retries, 8);
    EXPECT_EQ(with("MAX_RETRIES", "2.5").max_retries, 3);
    EXPECT_EQ(with("MAX_WORKERS", "0").max_workers, 1);
    EXPECT_EQ(with("TIMEOUT", "1e2").timeout.count(), 100.0);
    EXPECT_EQ(with("TIMEOUT", "muito").timeout.count(), 10.0);
    // Unlike unreadable text, which gives 10.0, nan ends at the lower bound.
    EXPECT_EQ(with("TIMEOUT", "nan").timeout.count(), 1.0);
    EXPECT_LT(with("TIMEOUT", "inf").timeout.count(), 1e9);
    EXPECT_EQ(with("TVMAZE_REQUEST_INTERVAL", "0.1").tvmaze_request_interval.count(), 0.5);
    EXPECT_EQ(with("USER_AGENT", "  ").user_agent, metadata::DEFAULT_USER_AGENT);
    EXPECT_EQ(with("TVMAZE_URL", "http://localhost:1/").tvmaze_url, "http://localhost:1");
}

TEST(MetadataSettings, FilesLieInTheDataFolderUnlessPlacedElsewhere)
{
    const ScopedVariable home("HOME", "/home/ana");
    EXPECT_EQ(with("DATABASE_PATH", " ").database_path, "/dados/metadata.sqlite3");
    EXPECT_EQ(with("DATABASE_PATH", "~/m.db").database_path, "/home/ana/m.db");
    EXPECT_EQ(with("LOG_PATH", "m.log").log_path, "m.log");
}

} // namespace
} // namespace vesko::test
