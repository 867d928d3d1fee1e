#include "vesko_play/startup.h"

#include "vesko_play/application.h"
#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/platform/user_folders.h"
#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/environment.h"
#include "vesko_play/support/error.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/redaction.h"
#include "vesko_play/support/version.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSet>
#include <QTranslator>

#include <algorithm>
#include <iostream>
#include <mutex>

namespace vesko {
namespace {

constexpr int EXIT_NO_INTERFACE = 1;
constexpr int EXIT_START_UP_ERROR = 2;

/// Logs an error that escapes an event handler, and lets the event loop go on.
class GuardedApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        run_guarded([&] { handled = QGuiApplication::notify(receiver, event); });
        return handled;
    }
};

LogLevel level_of(QtMsgType message_type)
{
    switch (message_type) {
    case QtDebugMsg:
        return LogLevel::Debug;
    case QtInfoMsg:
        return LogLevel::Info;
    case QtWarningMsg:
        return LogLevel::Warning;
    case QtFatalMsg:
        return LogLevel::Critical;
    default:
        return LogLevel::Error;
    }
}

void tell_user(std::string_view reason)
{
    std::cerr << "Não foi possível iniciar o Vesko Play: " << redact_sensitive_text(reason) << '\n';
}

/// Qt warns of a socket used in the wrong state at every call, which a loop can make millions of times. Its
/// socket classes and their engines name themselves first: "QUdpSocket::hasPendingDatagrams() called...".
bool is_about_a_socket(const QString& message)
{
    const qsizetype end = message.indexOf(u"::");
    const QStringView class_name = QStringView(message).first(std::max<qsizetype>(end, 0));
    return class_name.startsWith(u'Q') && class_name.contains(u"Socket") && !class_name.contains(u' ');
}

/// Each message about a socket reaches the log once. So many different ones are never met, and past them the
/// rest are dropped too, so that nothing can flood the log.
bool is_first_of_its_kind(const QString& message)
{
    constexpr qsizetype MAX_KINDS = 256;
    static std::mutex mutex;
    static QSet<QString> seen;
    const std::lock_guard lock(mutex);
    if (seen.contains(message) || seen.size() >= MAX_KINDS) {
        return false;
    }
    seen.insert(message);
    return true;
}

void registrar_mensagem_qt(QtMsgType message_type, const QMessageLogContext& /*context*/,
                           const QString& message)
{
    if (message_type != QtFatalMsg && is_about_a_socket(message) && !is_first_of_its_kind(message)) {
        return;
    }
    // Every real list has covers that no longer load; their cards show a stand-in, and they would flood the
    // log.
    const bool dead_cover = message.contains(u"QML RemoteImage: ") && !message.contains(u"Binding loop");
    Logger("vesko_play.qt")
        .write(dead_cover ? LogLevel::Debug : level_of(message_type), message.toStdString());
    if (message_type == QtFatalMsg) {
        // Qt aborts next, and the usual reason is a missing display: don't die without a word.
        std::cerr << redact_sensitive_text(message.toStdString()) << '\n';
    }
}

int run(int& argc, char** argv)
{
    const auto locations = platform::Locations::beside(platform::program_folder());
    apply_environment_file(locations.environment_file());

    const platform::UserFolders folders = platform::user_folders();
    set_thread_name("MainThread");
    const auto log_path = configure_application_logging(default_log_path(folders.data));
    install_exception_hooks();
    route_qt_messages();

    GuardedApplication gui(argc, argv);
    configurar_aplicacao(gui, locations);

    Application application(locations, folders);
    if (application.load_interface() == nullptr) {
        tell_user("a interface não carregou. O motivo está em " + log_path.string());
        return EXIT_NO_INTERFACE;
    }
    return QGuiApplication::exec();
}

} // namespace

int executar(int& argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (...) {
        if (has_log_file(APP_LOGGER_NAME)) {
            report_exception(std::current_exception());
        }
        tell_user(error_text(std::current_exception()));
        return EXIT_START_UP_ERROR;
    }
}

void route_qt_messages()
{
    qInstallMessageHandler(registrar_mensagem_qt);
}

void configurar_aplicacao(QGuiApplication& aplicacao, const platform::Locations& locations)
{
    QGuiApplication::setApplicationName("Vesko Play");
    QGuiApplication::setApplicationVersion(to_qstring(VERSION));
    QGuiApplication::setOrganizationName("Vesko Play");
    QGuiApplication::setDesktopFileName("vesko-play");
    QGuiApplication::setWindowIcon(QIcon(path_text(locations.icon())));

    QQuickStyle::setStyle("Basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL); // the video is drawn with it

    // Qt's own dialogs speak the language of the rest of the interface.
    for (const char* const module : {"qtbase_pt_BR", "qtdeclarative_pt_BR"}) {
        auto* const translator = new QTranslator(&aplicacao);
        if (translator->load(module, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QGuiApplication::installTranslator(translator);
        }
    }
}

} // namespace vesko
