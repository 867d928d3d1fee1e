#pragma once

/// A computer and an Xtream provider, for the tests of this device's own profiles.

#include "controllers/login/computer.h"
#include "fakes/xtream_server.h"

#include "vesko_play/controllers/qt_convert.h"

#include <gmock/gmock.h>

namespace vesko::test {

inline const QString SAMPLE_COUNTS = ": 5 filmes, 2 séries e 3 canais.";

class DeviceProfileFixture : public testing::Test {
protected:
    Report type_login(const QString& profile_id = "profile-1",
                      const QString& password = XtreamServer::PASSWORD)
    {
        return computer.outcome_of([&] {
            login().validar_xtream_perfil(profile_id, " Ana  Maria ", to_qstring(provider.url()),
                                          XtreamServer::USERNAME, password);
        });
    }

    /// Leaves the first profile open, with its snapshot written.
    void create_profile()
    {
        ASSERT_EQ(type_login(), accepted("Conectado" + SAMPLE_COUNTS));
        computer.settle();
        computer.take_signals();
    }

    LoginController& login() { return computer.login(); }
    QVariant active(const char* key) { return computer["perfilAtivo"].toMap().value(key); }

    XtreamServer provider;
    Computer computer;
};

} // namespace vesko::test
