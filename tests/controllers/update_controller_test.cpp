/*
 * Refreshes twice in a row against a local HTTP server, then counts the requests and the change
 * signals.
 */
#include "fakes/http_server.h"
#include "testing/qt_testing.h"

#include "vesko_play/controllers/update_controller.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace vesko {
namespace {

TEST(UpdateController, RunsOneCheckAtATimeAndKeepsTheFormerStatusMeanwhile)
{
    const test::HttpServer server([](const test::Request&) { return test::Reply::empty(404); });
    const HttpClient http;
    const UpdateService service(http, server.url("/api"), std::chrono::minutes(1));
    QThreadPool pool;
    UpdateController controller(service, pool, "1.0");
    const QSignalSpy changes(&controller, &UpdateController::changed);

    controller.refresh();
    controller.refresh();
    // No event has been processed since the calls, so the former status still stands.
    EXPECT_EQ(controller.property("statusMessage"), "Verificação de atualização pendente.");

    ASSERT_TRUE(test::wait_until([&] { return !controller.property("checking").toBool(); }));
    EXPECT_EQ(controller.property("statusMessage"), "Seu Vesko Play está atualizado.");
    // One change for the start and one for the end: the second refresh adds neither a signal nor a
    // request.
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(server.requests().size(), 1U);
}

} // namespace
} // namespace vesko
