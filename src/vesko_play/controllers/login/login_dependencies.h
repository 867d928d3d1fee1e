#pragma once

/// What the login controller works with.

#include <chrono>
#include <filesystem>

class QThreadPool;

namespace vesko {

class AccountService;
class CatalogController;
class CatalogService;
class Clock;
class PlaybackSnapshotCache;

namespace platform {
class CredentialVault;
}

struct LoginDelays {
    /// From opening a stale snapshot to downloading its list again.
    std::chrono::milliseconds background_refresh{1500};
    /// From publishing a download to writing its snapshot.
    std::chrono::milliseconds snapshot_save{3000};
    std::chrono::milliseconds account_check{300'000};
    /// Between attempts to tell the account server of a removed profile.
    std::chrono::milliseconds deletion_retry{30'000};
};

/// Each collaborator must outlive the controller and the jobs that it leaves on `thread_pool`.
struct LoginDependencies {
    CatalogController& catalog_controller;
    CatalogService& catalog_service; ///< Holds the provider session of the catalogue on show.
    AccountService& account_service;
    PlaybackSnapshotCache& playback_cache;
    platform::CredentialVault& vault;
    QThreadPool& thread_pool;
    const Clock& clock;
    std::filesystem::path avatar_directory;
    std::filesystem::path mascot_directory;
    std::filesystem::path sync_database;
    LoginDelays delays{};
};

} // namespace vesko
