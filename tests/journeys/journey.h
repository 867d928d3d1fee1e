#pragma once

/// What every journey starts from, the steps that they share, and what must hold after each of them.

#include "fakes/account_server.h"
#include "fakes/xtream_server.h"
#include "journeys/driver.h"
#include "journeys/standard_error_copy.h"
#include "testing/isolation.h"
#include "testing/temp_dir.h"

#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::test {

/// A new computer that shows the profile picker. The provider offers the sample catalogue with real video and
/// the HLS channel 304 "Rede Litoral"; the account's list is that provider's.
///
/// A journey fails when it leaves a QML warning or an unhandled error in the log, or one of `secrets` in the
/// clear in any file or on standard error.
class Journey : public testing::Test {
protected:
    /// Long enough for no clip to end by itself on a slow machine.
    static constexpr std::chrono::seconds CLIP_LENGTH{400};
    static constexpr const char* ACCOUNT_EMAIL = "ana@example.org";
    static constexpr const char* ACCOUNT_PASSWORD = "s3nh4-d4-c0nt4";

    void SetUp() override;
    void TearDown() override;

    /// The provider encodes a clip when it is first asked for, which on a busy machine takes longer than the
    /// player waits: ask beforehand. That of films and episodes is ready from the start.
    std::string download(std::string_view kind, std::string_view file) const;

    /// Makes a profile on the stand-in provider in the picker's slot `slot` (1 to 6) and waits for its home.
    void create_profile(int slot = 1, const QString& name = QStringLiteral("Ana"));
    /// Of the provider's playlist.
    void create_playlist_profile();
    void open_profile();
    /// Until the position has moved and the window has shown two different pictures of the clip.
    void watch_a_moment();
    /// Clicks, watches a moment, and expects the video to have begun at `start` seconds.
    void play(const QString& path, double start = 0);
    double position() const { return app.playback("position").toDouble(); }

    TempDir home;
    platform::UserFolders folders{.data = home / "data", .cache = home / "cache"};
    XtreamServer provider;
    AccountServer accounts;
    /// The account's password and tokens and the provider's password are added by themselves.
    std::vector<std::string> secrets;
    Driver app{folders};

private:
    void expect_no_warning() const;
    void expect_no_secret();

    ScopedVariable account_url_{"VESKO_ACCOUNT_API_URL", accounts.api_url()};
    ScopedVariable log_level_{"VESKO_LOG_LEVEL", "debug"};
    std::filesystem::path log_;
    std::optional<StandardErrorCopy> standard_error_;
};

} // namespace vesko::test
