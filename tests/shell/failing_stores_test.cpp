/*
 * Runs the installed program while its stores lie on a full disk, on a read-only one or under
 * garbage, and checks that the catalogue still opens and the sound data stays. SetUp makes a
 * healthy visit named "before" and copies the resulting home folder; each later case starts from
 * that copy, breaks one place and makes a visit named "during". The interface above the fixture
 * works through the stores and posts the stream addresses it got, and the answer to that post
 * decides when the program quits. Only then does the test open the stores itself and look for what
 * "before" had saved.
 */
#include "fakes/account_server.h"
#include "shell/installed_program.h"
#include "shell/user_files.h"
#include "testing/damaged_database.h"

#include <gmock/gmock.h>

#include <functional>

namespace vesko {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// Uses every store: each step is an action and the condition that ends it. It then tells the test which
/// stream addresses it was given, over HTTP as the log may be failing, until it is told to quit.
constexpr const char* VISITING_INTERFACE = R"(
    property var streams: []
    property int step: -1
    readonly property var login: loginController
    readonly property var catalog: catalogController
    readonly property var steps: [
        [openProfile, () => !login.carregando],
        [() => login.atualizar_lista_ativa(), () => !login.carregando],
        [useLibrary, () => film().plot && cover.status === Image.Ready],
    ].concat(!withAccount ? [] : [
        [() => login.entrar_conta("ana@example.org", "segredo", false), () => login.contaAutenticada],
        [() => {}, () => login.carregar_perfis()[0].configured],
        [() => login.conectar_perfil("profile-1"), () => !login.carregando],
        [() => streams.push(film().streamUrl), () => true],
    ])

    function film() { return catalog.filmes.find(card => card.providerId === "101") }
    function useLibrary() {
        streams.push(catalog.resolver_conteudo_atual(film().id, "Filme").streamUrl)
        catalog.salvar_favoritos(catalog.favoritos.concat([{id: visit, title: visit, type: "Filme"}]))
        catalog.salvar_progresso({progressKey: "movie:" + visit, positionMs: 60000, durationMs: 600000})
        catalog.carregar_detalhes_do_filme("101", film().id)
        cover.source = server + "/cover.png"
        newCover.source = server + "/cover.png?" + visit
    }
    function report() {
        const request = new XMLHttpRequest()
        request.onload = () => request.responseText === "quit" ? Qt.quit() : ticks.start()
        request.open("POST", server + "/report")
        request.send(streams.join(" "))
    }
    Image { id: cover }
    Image { id: newCover }
    Timer {
        id: ticks
        interval: 10
        running: true
        onTriggered: {
            if (step < 0 || (step < steps.length && steps[step][1]()))
                steps[++step]?.[0]()
            step < steps.length || newCover.status !== Image.Ready ? Qt.callLater(start) : report()
        }
    })";

// The member order matters: the servers come before the variable that holds their address, and the
// variables are set before SetUp starts the program, which inherits them.
class FailingStores : public test::InstalledProgram {
protected:
    void SetUp() override
    {
        // A fatal failure in the base class only returns from its own SetUp, so it has to be
        // passed on here, or a visit would start without a program.
        ASSERT_NO_FATAL_FAILURE(InstalledProgram::SetUp());
        accounts_.put_account({.playlist = {{"type", "xtream"},
                                            {"server", provider_.url()},
                                            {"username", test::XtreamServer::USERNAME},
                                            {"password", test::XtreamServer::PASSWORD}}});
        accounts_.add_profile(test::ServerAccount().id, 0, "Ana");
        // Quitting at the first report could come before the snapshots are written, as they follow
        // their download by seconds. This visit opens two lists, one directly and one through the
        // account, so it stays until there are two files.
        visit("before", {.until = [this] { return user_.snapshots().size() == 2; }});
        // A visit reports its failures without stopping. The copy below is the measure for every
        // case, so none may be made from a failed visit.
        ASSERT_FALSE(HasFailure());
        test::replace_by_copy(sound_home_, user_.home);
    }

    // `wrapper` is the command that runs the program, `with_account` adds the steps that sign in
    // and open the account's profile, and `until` is asked at each report whether the program may
    // quit. By default the first report ends the visit.
    struct Visit {
        QStringList wrapper{};
        bool with_account = true;
        std::function<bool()> until = [] { return true; };
    };

    /// Runs the program, which must open the catalogue and give a film's address in each profile.
    void visit(const std::string& name, const Visit& visit)
    {
        // Only the line of properties and the function go through fmt. The long interface is
        // appended as it is, so its braces need no doubling.
        use_interface(
            fmt::format(
                "property string visit: '{}'; property string server: '{}'; property bool withAccount: {}",
                name, provider_.url(), visit.with_account)
            + test::open_profile_function(provider_) + VISITING_INTERFACE);
        const std::string stream = provider_.stream_url("movie", "101.mp4");
        // With an account the same film is resolved once in each profile, so its address must
        // arrive twice, separated by a space. The handler stays with the provider after this
        // function has returned, so it holds copies of the visit and the text.
        provider_.serve_others([visit, expected = visit.with_account ? stream + " " + stream
                                                                     : stream](const test::Request& request) {
            if (request.path == "/report") {
                EXPECT_EQ(request.body, expected);
                // "wait" makes the interface start its timer again and report anew, so `until` is
                // polled until it holds.
                return test::Reply::text(visit.until() ? "quit" : "wait");
            }
            // The picture may be cached for a day. The interface asks for one address that is the
            // same in every visit and for one that carries the visit's name, so a visit needs both
            // an image seen before and a new one.
            return test::Reply::content(
                       files::read(test::source_dir() / "resources/avatars/mascots/nova.png"), "image/png")
                .with_header("Cache-Control", "max-age=86400");
        });
        EXPECT_EQ(run(visit.wrapper), 0) << errors_ << program_log();
    }

    // Looks only for what "before" stored, so a failing store may refuse the new data of "during"
    // but not lose the old. Favourites of all rows are joined, so it doesn't matter which row
    // holds the title. Progress has a key for each visit, so "during" can't hide a lost
    // "movie:before".
    void expect_nothing_lost() const
    {
        EXPECT_THAT(user_.damaged(), testing::IsEmpty());
        EXPECT_EQ(user_.snapshots().size(), 2U);
        EXPECT_EQ(user_.profile().access().password, test::XtreamServer::PASSWORD);
        EXPECT_THAT(user_.query("favorites.sqlite3", "SELECT group_concat(items_json) FROM favorites"),
                    HasSubstr("before"));
        EXPECT_EQ(user_.query("watch-progress.sqlite3",
                              "SELECT position_ms FROM watch_progress WHERE content_key = 'movie:before'"),
                  "60000");
    }

    void visit_on_failing_disk(const char* fault, const fs::path& store)
    {
        SCOPED_TRACE(store);
        // Each fault starts from the sound home, so that what one case did to the stores can't
        // reach the next.
        test::replace_by_copy(user_.home, sound_home_);
        Visit failing{.wrapper = on_failing_disk(fault, store)};
        // The attempt to write a snapshot comes late. Without this wait the program could quit
        // before it had met the failing folder, and the case would prove nothing.
        if (store == user_.cache / "snapshots") {
            failing.until = [this] { return program_log().find("(snapshot-") != std::string::npos; };
        }
        visit("during", failing);
        // The disk was mounted in the program's own mount namespace, so these checks read the
        // folders in the ordinary one.
        expect_nothing_lost();
    }

    // `--map-root-user` makes the caller root inside a new user namespace, which is what lets an
    // ordinary user mount there. The list ends with the path, and the command to run is appended
    // to it.
    static QStringList on_failing_disk(const char* fault, const fs::path& path)
    {
        return {"unshare", "--map-root-user",
                "--mount", (test::source_dir() / "tests/shell/with-failing-disk").c_str(),
                fault,     path.c_str()};
    }

    // Tries the whole command on an empty folder, with `true` in the program's place.
    // QProcess::execute gives a negative number if the command can't be started, so a system
    // without `unshare` also counts as unable.
    static bool can_mount(const char* fault)
    {
        const test::TempDir trial;
        const QStringList command = on_failing_disk(fault, trial.path()) << "true";
        return QProcess::execute(command.first(), command.mid(1)) == 0;
    }

    // The log at its place among the user's data, not the one that log() reads. It is empty if it
    // can't be read, as may happen when the logs are the failing store.
    std::string program_log() const
    {
        return files::try_read(user_.data / "logs/vesko-play.log").value_or("");
    }

    test::XtreamServer provider_;
    test::AccountServer accounts_;
    const fs::path sound_home_ = folder_ / "sound";
    const test::UserFiles user_{folder_ / "home"};
    const std::vector<fs::path> stores_{user_.data / "vault",
                                        user_.data / "favorites.sqlite3",
                                        user_.data / "watch-progress.sqlite3",
                                        user_.data / "featured.sqlite3",
                                        user_.data / "profile-sync.sqlite3",
                                        user_.data / "metadata.sqlite3",
                                        user_.data / "logs",
                                        user_.cache / "snapshots",
                                        user_.cache / "movie-details.db",
                                        user_.cache / "images"};
    const test::ScopedVariable data_home_{"XDG_DATA_HOME", (user_.home / "data").string()};
    const test::ScopedVariable cache_home_{"XDG_CACHE_HOME", (user_.home / "cache").string()};
    // Takes back the path that the base class has set, so that the log is written among the stores
    // and can fail with them.
    const test::ScopedVariable default_log_{"VESKO_LOG_PATH", std::nullopt};
    const test::ScopedVariable account_address_{"VESKO_ACCOUNT_API_URL", accounts_.api_url()};
};

TEST_F(FailingStores, AFullDiskKeepsNoCatalogueClosedAndLosesNothing)
{
    if (!can_mount("full")) {
        GTEST_SKIP() << "This system lets no mount namespace be made.";
    }
    // A database shares its disk with the files beside it.
    for (const fs::path& folder :
         {user_.data / "vault", user_.cache / "snapshots", user_.data, user_.cache}) {
        visit_on_failing_disk("full", folder);
    }
}

TEST_F(FailingStores, AReadOnlyStoreKeepsNoCatalogueClosedAndLosesNothing)
{
    if (!can_mount("read-only")) {
        GTEST_SKIP() << "This system lets no mount namespace be made.";
    }
    for (const fs::path& store : stores_) {
        visit_on_failing_disk("read-only", store);
    }
    // The last case makes everything read-only at once, where no store can stand in for another.
    visit_on_failing_disk("read-only", user_.home);
}

TEST_F(FailingStores, ADamagedStoreKeepsNoCatalogueClosedAndSparesTheOthers)
{
    const std::string garbage(5000, 'x');
    for (const fs::path& store : stores_) {
        SCOPED_TRACE(store);
        test::replace_by_copy(user_.home, sound_home_);
        const auto damaged = test::files_at(store);
        // A store that the first visit never wrote would leave nothing to damage, and its case
        // would pass without testing anything.
        ASSERT_FALSE(damaged.empty());
        for (const fs::path& file : damaged) {
            files::write_atomically(file, garbage);
        }

        // An account's profiles exist only in the vault; a list can still be opened by typing its access.
        visit("during", {.with_account = store != user_.data / "vault"});

        // What the program has not written over could still be rescued. A database is kept aside, and a new
        // one takes its place.
        for (const fs::path& file : damaged) {
            const auto copies = test::damaged_copies(file);
            if (file.extension() == ".sqlite3" || file.extension() == ".db") {
                // Exactly one copy: none would mean that the old database was lost, and several
                // that it was set aside again and again.
                ASSERT_EQ(copies.size(), 1U) << file;
                EXPECT_EQ(files::read(copies[0]), garbage);
            }
            // Puts the sound file back where the garbage is still in place or was kept aside, so
            // that the check below judges the other stores. A file that the program overwrote
            // without keeping a copy isn't put back, so what it wrote there has to pass that
            // check.
            if (files::try_read(file) == garbage || !copies.empty()) {
                files::write_atomically(file, files::read(sound_home_ / file.lexically_relative(user_.home)));
            }
        }
        expect_nothing_lost();
    }
}

} // namespace
} // namespace vesko
