/*
 * Builds the program in layers: services first, then controllers that hold references to them,
 * then the QML engine, which is given pointers to the controllers. Loading the interface hands
 * those pointers to the root object and sets a timer for the update check. Teardown goes the other
 * way, since jobs on the shared thread pool may still be using the services: the engine goes
 * first, then transfers are told to stop, and the pool must be idle before anything below it is
 * freed.
 */
#include "vesko_play/application.h"

#include "vesko_play/controllers/cast_controller.h"
#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/controllers/login/login_controller.h"
#include "vesko_play/controllers/login/mascots.h"
#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/controllers/update_controller.h"
#include "vesko_play/controllers/window_controller.h"
#include "vesko_play/platform/credential_vault.h"
#include "vesko_play/platform/data_protection.h"
#include "vesko_play/platform/device.h"
#include "vesko_play/server_config.h"
#include "vesko_play/services/browsing/featured_rotation_store.h"
#include "vesko_play/services/cast/discovery.h"
#include "vesko_play/services/image_cache/network_cache.h"
#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/movie_details_cache.h"
#include "vesko_play/services/library/playback_snapshot_cache.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/services/metadata/metadata_service.h"
#include "vesko_play/services/profiles/account_service.h"
#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/services/update/update_service.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/http_client.h"
#include "vesko_play/support/version.h"

#include <QQmlApplicationEngine>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <stop_token>

/// Generated for the Vesko.View module. Nothing else refers to it, so the linker would leave it out.
void qml_register_types_Vesko_View(); // NOLINT(readability-identifier-naming)

namespace vesko {
namespace {

// Counted from the end of a successful load, not from the start of the program.
constexpr std::chrono::milliseconds UPDATE_CHECK_DELAY(1800);

/// Most jobs wait on the network, and must not starve the page jobs of a two-core laptop.
constexpr int MIN_POOL_THREADS = 12;

} // namespace

// Members are built in the order of their declaration, and many take a reference to an earlier
// one: `http` needs `shutdown`, `protection` needs `vault`, and most stores need `folders`. Moving
// one above what it uses would hand it an object that does not exist yet.
struct Application::Services {
    explicit Services(platform::UserFolders user_folders) : folders(std::move(user_folders)) {}

    platform::UserFolders folders;
    // Its token goes to `http` below, so a single request_stop() reaches the client that the
    // catalogue, metadata, account and update services share.
    std::stop_source shutdown;
    Clock clock;
    HttpClient http{shutdown.get_token()};
    std::unique_ptr<platform::CredentialVault> vault = platform::open_credential_vault(folders.data);
    std::unique_ptr<platform::DataProtection> protection = platform::open_data_protection(*vault);

    CatalogService catalog{http, clock};
    WatchProgressStore progress{folders.data / WatchProgressStore::FILE_NAME, clock};
    FavoriteStore favorites{folders.data / FavoriteStore::FILE_NAME};
    EntryEvidenceStore evidence{folders.data / EntryEvidenceStore::FILE_NAME, *protection};
    FeaturedRotationStore featured{folders.data / "featured.sqlite3"};
    metadata::MetadataService public_metadata{metadata::MetadataConfig::from_env(folders.data), http, clock};
    MovieDetailsCache movie_details{folders.cache, *protection, clock};
    PlaybackSnapshotCache snapshots{folders.cache, *protection, clock};
    AccountService account{account_api_url(),
                           http,
                           *vault,
                           {.id = platform::device_id(folders.data), .name = platform::computer_name()}};

    UpdateService update{http, service_api_url()};
    NetworkCacheFactory image_cache{path_text(folders.cache / "images")};
};

// Order matters here as well: `pool` and `catalog` are passed to `login`, so both are declared
// before it. The references into Services require that Services outlive this struct.
struct Application::Controllers {
    Controllers(Services& services, const platform::Locations& locations)
        : catalog({.catalog_service = services.catalog,
                   .thread_pool = pool,
                   .progress_store = services.progress,
                   .favorite_store = services.favorites,
                   .evidence_store = services.evidence,
                   .featured_store = services.featured,
                   .clock = services.clock,
                   .sync_database = services.folders.data / SyncDatabase::FILE_NAME,
                   .metadata_service = &services.public_metadata,
                   .movie_details_cache = &services.movie_details}),
          login({.catalog_controller = catalog,
                 .catalog_service = services.catalog,
                 .account_service = services.account,
                 .playback_cache = services.snapshots,
                 .vault = *services.vault,
                 .thread_pool = pool,
                 .clock = services.clock,
                 .avatar_directory = services.folders.data / "avatars",
                 .mascot_directory = find_mascot_directory(platform::program_folder(), locations.package),
                 .sync_database = services.folders.data / SyncDatabase::FILE_NAME}),
          update(services.update, pool, VERSION)
    {
        // Takes the larger number: 2 ideal threads still give a pool of 12, while 16 give 16.
        pool.setMaxThreadCount(std::max(MIN_POOL_THREADS, QThread::idealThreadCount()));
    }

    // The process-wide pool, borrowed and not owned. Waiting for it therefore waits for every job
    // in it, whoever started it.
    QThreadPool& pool = *QThreadPool::globalInstance();
    CatalogController catalog;
    LoginController login;
    UpdateController update;
    WindowController window;
    CastController cast{cast::discover_devices};
};

// The controllers are built from `*services_`, so `services_` has to stay declared before
// `controllers_` in the class.
Application::Application(platform::Locations locations, const platform::UserFolders& folders)
    : locations_(std::move(locations)),
      services_(std::make_unique<Services>(folders)),
      controllers_(std::make_unique<Controllers>(*services_, locations_)),
      engine_(std::make_unique<QQmlApplicationEngine>())
{}

// Members are destroyed only after this body has run, so everything that must happen while all of
// them still exist is done here, in this order.
Application::~Application()
{
    // Bindings in the interface read the controllers, so the engine goes while they are still
    // there.
    engine_.reset();
    controllers_->cast.close();
    // Comes before the wait, which would otherwise last as long as the transfers that the jobs are
    // making.
    services_->shutdown.request_stop();
    // From here on no pool thread holds a reference to a service, and the members can be freed.
    controllers_->pool.waitForDone();
}

QObject* Application::load_interface()
{
    qml_register_types_Vesko_View();
    // The engine does not own the factory and uses it for requests made while loading, so it is
    // set before load() and lives in the services, which outlast the engine.
    engine_->setNetworkAccessManagerFactory(&services_->image_cache);
    // Initial properties are set while the root object is being created, so its bindings find the
    // controllers at their first evaluation. They have no effect on an object already loaded.
    engine_->setInitialProperties({
        {"loginController", QVariant::fromValue(&controllers_->login)},
        {"catalogController", QVariant::fromValue(&controllers_->catalog)},
        {"updateController", QVariant::fromValue(&controllers_->update)},
        {"windowController", QVariant::fromValue(&controllers_->window)},
        {"castController", QVariant::fromValue(&controllers_->cast)},
        {"veskoLogoUrl", file_url(locations_.logo())},
    });
    engine_->load(file_url(locations_.main_qml()));
    // load() does not throw on a broken or absent QML file; an empty list of roots is the sign of
    // it. No update check is scheduled then.
    if (engine_->rootObjects().isEmpty()) {
        return nullptr;
    }
    // The controller is the timer's context, so the call is dropped if it is destroyed before the
    // delay is over.
    QTimer::singleShot(UPDATE_CHECK_DELAY, &controllers_->update, &UpdateController::refresh);
    return engine_->rootObjects().constFirst();
}

} // namespace vesko
