/*
 * Rewrites the environment of the process, either for one scope or for the whole test run. Both
 * ways go through one helper, for which a missing value means removal and an empty one means set
 * but empty. The scoped form remembers what it replaced, and nested scopes on one name unwind in
 * reverse order.
 */
#include "testing/isolation.h"

#include <cstdlib>

namespace vesko::test {
namespace {

void assign(const std::string& name, const std::optional<std::string>& value)
{
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

} // namespace

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name))
{
    // The former value is copied before the variable is set, since the pointer from getenv may not
    // survive the change. A variable that was absent leaves this empty, and the destructor then
    // removes it again.
    if (const char* former = std::getenv(name_.c_str())) {
        former_ = former;
    }
    assign(name_, value);
}

ScopedVariable::~ScopedVariable()
{
    assign(name_, former_);
}

void isolate_process(const TempDir& home)
{
    // The folder doubles as the runtime directory, which must be accessible to its owner alone.
    std::filesystem::permissions(home.path(), std::filesystem::perms::owner_all);
    assign("XDG_RUNTIME_DIR", home.path().string());
    assign("XDG_DATA_HOME", (home / "data").string());
    assign("XDG_CACHE_HOME", (home / "cache").string());
    assign("XDG_CONFIG_HOME", (home / "config").string());
    assign("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home / "no-bus").string());
    for (const char* name : {"VESKO_SERVICE_API_URL", "METADATA_TVMAZE_URL", "METADATA_WIKIDATA_URL",
                             "METADATA_WIKIPEDIA_URL"}) {
        assign(name, "http://127.0.0.1:1");
    }
    // Empty rather than absent, so that the developer's ".env" cannot set them either.
    for (const char* name : {"METADATA_DATABASE_PATH", "METADATA_LOG_PATH", "METADATA_USER_AGENT"}) {
        assign(name, "");
    }
    for (const char* name : {"VESKO_ACCOUNT_API_URL", "VESKO_LOG_PATH", "VESKO_LOG_LEVEL", "http_proxy",
                             "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        assign(name, std::nullopt);
    }
}

} // namespace vesko::test
