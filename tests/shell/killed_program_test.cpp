/*
 * Kills the program again and again while it saves, and checks that every store then holds the
 * state before or after the last save. The interface writes one rising number into the profile's
 * name, the favourites and the progress, and logs it once the round is done. The next start reads
 * the number back from the profile and counts on, so the stores carry over from kill to kill. The
 * log gives the last finished round, against which a copy of the stores is compared.
 */
#include "shell/installed_program.h"
#include "shell/user_files.h"
#include "testing/qt_testing.h"

#include "vesko_play/support/environment.h"
#include "vesko_play/support/pattern.h"

#include <QImage>

#include <gmock/gmock.h>

#include <csignal>
#include <random>
#include <thread>

namespace vesko {
namespace {

/// A snapshot is written three seconds after its download. So this downloads the list for half a second, and
/// saves everything else from the moment those snapshots are due. Each round stores its number everywhere.
constexpr const char* BUSY_INTERFACE = R"(
    property real firstDownload: 0

    Component.onCompleted: openProfile()
    Connections {
        target: root.loginController
        function onValidacaoConcluida(ok, message) { Qt.callLater(root.download, message) }
    }
    function download(message) {
        if (!firstDownload && message.startsWith("Lista atualizada"))
            firstDownload = Date.now()
        if (!firstDownload || Date.now() < firstDownload + 500)
            loginController.atualizar_lista_ativa()
        else
            saving.start()
    }
    function save() {
        const profile = loginController.carregar_perfil("profile-1")
        const round = Number(profile.name) + 1
        loginController.salvar_edicao_perfil("profile-1", String(round), "xtream", profile.server,
                                             profile.username, profile.password, "")
        catalogController.salvar_favoritos([{id: String(round), title: "A Ponte", type: "Filme"}])
        catalogController.salvar_progresso({progressKey: "movie:101", positionMs: round, durationMs: 1e9})
        if (round % 8 === 1)
            loginController.salvar_mascote_perfil("profile-1", round % 16 === 1 ? "nova" : "glow")
        console.warn("round", round, "saved")
    }
    Timer {
        id: saving
        interval: 1
        repeat: true
        onTriggered: {
            for (const start = Date.now(); start > root.firstDownload + 2900 && Date.now() < start + 20;)
                root.save()
        }
    })";

// The fallback stands in only for a variable that isn't set; a value that doesn't start with a
// number makes std::stoi throw and fails the test.
int setting(const char* name, int fallback)
{
    const auto value = environment_variable(name);
    return value ? std::stoi(*value) : fallback;
}

class KilledProgram : public test::InstalledProgram {
protected:
    /// Zero before the first.
    int last_saved_round() const
    {
        // The last match counts, as the log lists the rounds in order: after "round 6 saved" and
        // "round 7 saved" this gives 7.
        static const Pattern SAVED(R"(round (\d+) saved)");
        const std::string text = log();
        const auto rounds = SAVED.find_all(text);
        return rounds.empty() ? 0 : std::stoi(std::string(rounds.back()[1]));
    }

    void kill_while_saving(std::chrono::microseconds delay)
    {
        // Leaves only the lines of the coming start, so the wait below can't be satisfied by a
        // round from before the previous kill.
        std::filesystem::remove(folder_ / "log");
        QProcess process;
        start(process);
        ASSERT_TRUE(test::wait_until([&] { return last_saved_round() > 0; }, std::chrono::minutes(2)))
            << log();
        // Waits a little beyond the first round, so that the kills hit different points of the
        // saving.
        std::this_thread::sleep_for(delay);
        process.kill();
        ASSERT_TRUE(process.waitForFinished(-1));
        // For a process ended by a signal, Qt gives the signal's number as the exit code on Unix.
        // A program that had ended by itself before the kill is thus noticed.
        ASSERT_EQ(process.exitCode(), SIGKILL) << log();
    }

    const test::UserFiles user_{folder_ / "home"};
    const test::ScopedVariable data_home_{"XDG_DATA_HOME", (user_.home / "data").string()};
    const test::ScopedVariable cache_home_{"XDG_CACHE_HOME", (user_.home / "cache").string()};
};

// tools/check-kills runs it with many more kills.
TEST_F(KilledProgram, StartsAgainAndFindsEachStoreAsItWasBeforeOrAfterTheLastSave)
{
    const test::XtreamServer provider;
    use_interface(test::open_profile_function(provider) + BUSY_INTERFACE);
    // The same seed gives the same delays, so a run can be repeated with them, though the moment
    // each kill hits still depends on the machine.
    std::mt19937 random(setting("VESKO_TEST_KILL_SEED", 0));
    int progress = 0;
    std::size_t snapshots = 0;

    // Stops at the first failure, as the following kills would start from stores already known to
    // be wrong.
    for (int kill = 1; kill <= setting("VESKO_TEST_KILLS", 2) && !HasFailure(); ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill));
        ASSERT_NO_FATAL_FAILURE(kill_while_saving(std::chrono::microseconds(random() % 600'000)));
        // This log also covers the start after the previous kill, so recovering from that must
        // have raised no critical error and no trouble with progress or snapshots.
        EXPECT_THAT(log(), testing::Not(testing::ContainsRegex(R"(CRITICAL|\((progress|snapshot))")));

        // A copy is examined, so that it is the program that recovers the databases.
        const test::UserFiles found{folder_ / "examined"};
        test::replace_by_copy(found.home, user_.home);
        EXPECT_THAT(found.damaged(), testing::IsEmpty());
        // A kill may prevent a new snapshot but must not cost one that was there.
        EXPECT_GE(found.snapshots().size(), snapshots);
        snapshots = found.snapshots().size();

        const int round = last_saved_round();
        // The log line comes after the stores are written. If it ends with round 7, round 8 may
        // have reached some of them, so each may hold 7 or 8, and they need not agree.
        const auto old_or_new = testing::AnyOf(std::to_string(round), std::to_string(round + 1));
        EXPECT_THAT(found.profile().name(), old_or_new);
        EXPECT_EQ(found.profile().access().password, test::XtreamServer::PASSWORD);
        const std::string picture = found.profile().avatar_path();
        // The mascot changes every eighth round, and the picture the profile names must be whole
        // enough to decode.
        EXPECT_FALSE(QImage(QString::fromStdString(picture)).isNull());
        EXPECT_THAT(found.query("favorites.sqlite3", "SELECT items_json ->> '$[0].id' FROM favorites"),
                    old_or_new);

        // Progress is written in the background, so it may lag behind; but it never goes back.
        const int position =
            std::stoi(found.query("watch-progress.sqlite3", "SELECT total(position_ms) FROM watch_progress"));
        EXPECT_GE(position, progress);
        EXPECT_LE(position, round + 1);
        progress = position;
    }
}

} // namespace
} // namespace vesko
