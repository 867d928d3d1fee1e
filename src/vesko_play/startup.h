#pragma once

/// The life of the process: settings, log, application object, event loop, exit code.

#include "vesko_play/platform/locations.h"

class QGuiApplication;

namespace vesko {

/// Runs the whole program and returns its exit code: 1 when the interface did not load, 2 after any other
/// start-up error, otherwise the event loop's.
int executar(int& argc, char** argv);

/// Sends Qt's and QML's messages to the diagnostic log and nowhere else.
void route_qt_messages();

/// Gives the application its name, version, icon and style. Call it before any interface is loaded.
void configurar_aplicacao(QGuiApplication& aplicacao, const platform::Locations& locations);

} // namespace vesko
