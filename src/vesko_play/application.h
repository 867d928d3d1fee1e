#pragma once

/// The one place where services, controllers and interface are put together, and taken apart again.

#include "vesko_play/platform/locations.h"
#include "vesko_play/platform/user_folders.h"

#include <memory>

class QObject;
class QQmlApplicationEngine;

namespace vesko {

/// Needs a QGuiApplication. Construction starts no timer, job or request.
class Application {
public:
    Application(platform::Locations locations, const platform::UserFolders& folders);
    /// Closes the interface, aborts transfers and waits for the jobs that still use the services.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Loads the interface and schedules the update check. Returns the root object, or null when there is
    /// none.
    QObject* load_interface();

private:
    struct Services;
    struct Controllers;

    platform::Locations locations_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Controllers> controllers_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
};

} // namespace vesko
