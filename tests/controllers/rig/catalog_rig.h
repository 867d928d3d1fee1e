#pragma once

/// A catalogue controller on real stores in a temporary folder, beside a stand-in provider.

#include "controllers/rig/held_protection.h"
#include "fakes/memory_vault.h"
#include "fakes/xtream_server.h"
#include "testing/fake_clock.h"
#include "testing/qt_testing.h"
#include "testing/temp_dir.h"

#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/browsing/featured_rotation_store.h"
#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/movie_details_cache.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/support/http_client.h"

#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <chrono>
#include <memory>
#include <stop_token>
#include <string>

namespace vesko::test {

/// Derive a fixture from it. To give the controller other collaborators, change `dependencies` and `restart`.
class CatalogRig {
public:
    CatalogRig();
    ~CatalogRig();
    CatalogRig(const CatalogRig&) = delete;
    CatalogRig& operator=(const CatalogRig&) = delete;

    /// Ends the controller as quitting does, and makes a new one on the same stores.
    void restart();

    /// Signs in to the stand-in and downloads what it serves.
    CatalogBundle download();
    /// Downloads and publishes.
    void open();
    void open(const XtreamCatalog& catalog);
    /// The same as a background refresh does.
    void refresh();

    // What the interface reads, by property name.
    QVariant read(const char* property) const;
    QVariantList list(const char* property) const { return read(property).toList(); }
    QVariantMap map(const char* property) const { return read(property).toMap(); }
    bool flag(const char* property) const { return read(property).toBool(); }
    QStringList titles(const char* property) const;
    /// The card in a list property whose "providerId" is this number; an empty map without one.
    QVariantMap card(const char* property, int provider_id) const;

    /// Each of these waits for the answer.
    void search(const QString& query);
    void open_series(int provider_id);
    /// Runs the shared pool dry and delivers its answers.
    void settle();

    /// Reports a position a second later than the last report. `card` is a film or an episode.
    void watch(const QVariantMap& card, int percent, bool restart = false);

    /// The names of the signals since the last call, in order.
    QStringList take_signals();

    std::string fingerprint = std::string(64, 'a');
    TempDir folder;
    FakeClock clock;
    std::stop_source shutdown;
    HttpClient http{shutdown.get_token()};
    MemoryVault vault;
    std::unique_ptr<HeldProtection> protection =
        std::make_unique<HeldProtection>(platform::open_data_protection(vault));
    XtreamServer provider;
    CatalogService catalog_service{http, clock};
    WatchProgressStore progress_store{folder / WatchProgressStore::FILE_NAME, clock};
    FavoriteStore favorite_store{folder / FavoriteStore::FILE_NAME};
    EntryEvidenceStore evidence_store{folder / EntryEvidenceStore::FILE_NAME, *protection};
    FeaturedRotationStore featured_store{folder / "featured.sqlite3"};
    MovieDetailsCache movie_details_cache{folder.path(), *protection, clock};
    QThreadPool pool;
    /// What follows a publication is put off for good, so that it disturbs no test that does not ask for it.
    CatalogDependencies dependencies{.catalog_service = catalog_service,
                                     .thread_pool = pool,
                                     .progress_store = progress_store,
                                     .favorite_store = favorite_store,
                                     .evidence_store = evidence_store,
                                     .featured_store = featured_store,
                                     .clock = clock,
                                     .sync_database = folder / "profile-sync.sqlite3",
                                     .movie_details_cache = &movie_details_cache,
                                     .follow_up_delay = std::chrono::hours(1)};
    std::unique_ptr<CatalogController> controller;

private:
    QStringList signals_;
};

} // namespace vesko::test
