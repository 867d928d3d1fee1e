/*
 * Runs the update service against a local HTTPS server and checks how it judges the release
 * manifest it gets. Each check sets the server's next answer, then asks as version 1.1.11 whether
 * there is something newer. A test starts from a valid manifest and changes single fields, so the
 * outcome can be traced to that field.
 */
#include "fakes/http_server.h"

#include "vesko_play/services/update/update_service.h"
#include "vesko_play/support/json.h"

#include <gmock/gmock.h>

#include <mutex>

namespace vesko {
namespace {

using test::Reply;

constexpr std::string_view CANNOT_CHECK = "Não foi possível verificar atualizações agora.";
constexpr std::string_view UP_TO_DATE = "Seu Vesko Play está atualizado.";

class UpdateCheck : public testing::Test {
protected:
    Reply manifest(const Json& changes = Json::object()) const
    {
        Json body{{"version", "v1.2"},
                  {"sha256", std::string(64, 'A')},
                  {"downloadUrl", server_.url("/api/download/latest")},
                  {"sizeBytes", 1}};
        body.update(changes);
        return Reply::json(dump_json(body));
    }

    UpdateCheckResult check(Reply reply, bool trust_server = true)
    {
        {
            // The lock ends with this block, before the request goes out: the handler takes the
            // same mutex on the server's side and would otherwise block while check() waits for
            // it.
            const std::lock_guard lock(mutex_);
            reply_ = std::move(reply);
        }
        const HttpClient http({}, trust_server ? server_.ca_file() : std::filesystem::path());
        // The doubled slash at the end must be trimmed, because the prepared reply is given only
        // for exactly "/api/update/latest".
        return UpdateService(http, server_.url("/api//"), std::chrono::minutes(1)).check("1.1.11");
    }

    std::mutex mutex_;
    Reply reply_;
    test::HttpServer server_{[this](const test::Request& request) {
                                 const std::lock_guard lock(mutex_);
                                 // Other paths get a valid manifest, so a client that followed the
                                 // redirect to "/moved" would report an update and fail the test.
                                 return request.path == "/api/update/latest" ? reply_ : manifest();
                             },
                             test::Scheme::Https};
};

TEST_F(UpdateCheck, OffersOnlyANewerRelease)
{
    const UpdateCheckResult result = check(manifest());
    EXPECT_TRUE(result.available);
    EXPECT_EQ(result.message, "A versão v1.2 está disponível.");
    EXPECT_EQ(result.download_url, server_.url("/api/download/latest"));
    EXPECT_EQ(result.sha256, std::string(64, 'a'));

    for (const char* version : {"1.1.11.0", "1.1.11-hotfix", "1.1.9"}) {
        EXPECT_EQ(check(manifest({{"version", version}})).message, UP_TO_DATE) << version;
    }
    EXPECT_EQ(check(Reply::empty(404)).message, UP_TO_DATE);
}

TEST_F(UpdateCheck, DistrustsAnyFlawedManifest)
{
    const std::pair<const char*, Json> flaws[] = {
        {"downloadUrl", "https://elsewhere.invalid/api/download/latest"},
        {"downloadUrl", server_.url("/api/download/latest?v=2")},
        {"downloadUrl", server_.url("/api/download/latest/")},
        {"version", "1.2.3.4.5"},
        {"sha256", std::string(63, 'a')},
        {"sizeBytes", 0},
        {"sizeBytes", 1.0},
        {"sizeBytes", "1"},
    };
    for (const auto& [key, value] : flaws) {
        // The flaw overwrites one field of a valid manifest. Even 1.0 is refused as a size, since
        // it is a floating-point number in JSON.
        const UpdateCheckResult result = check(manifest({{key, value}}));
        EXPECT_EQ(result.message, CANNOT_CHECK) << value;
        EXPECT_EQ(result.download_url, "");
    }
}

TEST_F(UpdateCheck, FollowsNoRedirectAndNoUnverifiedServer)
{
    EXPECT_EQ(check(Reply::redirect(server_.url("/moved"))).message, CANNOT_CHECK);
    // Without the server's certificate file the client cannot verify it, so even a valid manifest
    // must not be used.
    EXPECT_EQ(check(manifest(), false).message, CANNOT_CHECK);
}

} // namespace
} // namespace vesko
