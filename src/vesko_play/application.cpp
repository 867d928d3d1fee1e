#include "vesko_play/application.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/controllers/update_controller.h"
#include "vesko_play/controllers/window_controller.h"
#include "vesko_play/server_config.h"
#include "vesko_play/services/image_cache/network_cache.h"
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

constexpr std::chrono::milliseconds UPDATE_CHECK_DELAY(1800);

/// Most jobs wait on the network, and must not starve the page jobs of a two-core laptop.
constexpr int MIN_POOL_THREADS = 12;

} // namespace

struct Application::Services {
    explicit Services(platform::UserFolders user_folders) : folders(std::move(user_folders)) {}

    platform::UserFolders folders;
    std::stop_source shutdown;
    Clock clock;
    HttpClient http{shutdown.get_token()};

    UpdateService update{http, service_api_url()};
    NetworkCacheFactory image_cache{path_text(folders.cache / "images")};
};

struct Application::Controllers {
    explicit Controllers(Services& services) : update(services.update, pool, VERSION)
    {
        pool.setMaxThreadCount(std::max(MIN_POOL_THREADS, QThread::idealThreadCount()));
    }

    QThreadPool& pool = *QThreadPool::globalInstance();
    UpdateController update;
    WindowController window;
};

Application::Application(platform::Locations locations, const platform::UserFolders& folders)
    : locations_(std::move(locations)),
      services_(std::make_unique<Services>(folders)),
      controllers_(std::make_unique<Controllers>(*services_)),
      engine_(std::make_unique<QQmlApplicationEngine>())
{}

Application::~Application()
{
    engine_.reset();
    services_->shutdown.request_stop();
    controllers_->pool.waitForDone();
}

QObject* Application::load_interface()
{
    qml_register_types_Vesko_View();
    engine_->setNetworkAccessManagerFactory(&services_->image_cache);
    engine_->setInitialProperties({
        {"updateController", QVariant::fromValue(&controllers_->update)},
        {"windowController", QVariant::fromValue(&controllers_->window)},
        {"veskoLogoUrl", file_url(locations_.logo())},
    });
    engine_->load(file_url(locations_.main_qml()));
    if (engine_->rootObjects().isEmpty()) {
        return nullptr;
    }
    QTimer::singleShot(UPDATE_CHECK_DELAY, &controllers_->update, &UpdateController::refresh);
    return engine_->rootObjects().constFirst();
}

} // namespace vesko
