/*
 * Checks when a catalogue controller syncs and what it sends, with two rigs, `here` and `there`,
 * acting as two computers on one account server. Tests typically open the same catalogue on both,
 * edit one side, sync it and then the other, and compare lists, signals and what the server
 * received. To catch a job midway, they stall the server or fill the thread pool, edit or reopen
 * in the meantime, release, and call finish_syncs() before looking. Where a step depends on work
 * done in the background, they poll with wait_until() first.
 */
#include "controllers/rig/account_rig.h"

#include "vesko_play/services/sync/change_queue.h"
#include "vesko_play/services/sync/sync_database.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <future>
#include <latch>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vesko::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::UnorderedElementsAre;

/// Keeps every thread of a pool busy until it is released or destroyed, so that what is started meanwhile
/// waits.
class PoolBlocker {
public:
    // Starts as many tasks as the pool has threads and returns once all of them run, since the
    // latch reaches zero only then. Work already in the pool has to end first, so a pool that is
    // itself held up would hang here.
    explicit PoolBlocker(QThreadPool& pool) : started_(pool.maxThreadCount())
    {
        for (int thread = 0; thread < pool.maxThreadCount(); ++thread) {
            // Each task holds its own copy of the shared future, so one that is slow to wake can
            // still finish its wait after the blocker is gone.
            pool.start([this, released = released_future_] {
                started_.count_down();
                released.wait();
            });
        }
        started_.wait();
    }
    ~PoolBlocker() { release(); }
    PoolBlocker(const PoolBlocker&) = delete;
    PoolBlocker& operator=(const PoolBlocker&) = delete;

    void release()
    {
        // A second set_value() would throw, and out of the destructor that would end the program;
        // releasing by hand brings control here twice. done_ is not synchronised, so release from
        // one thread.
        if (!std::exchange(done_, true)) {
            released_.set_value();
        }
    }

private:
    std::latch started_;
    std::promise<void> released_;
    // Built from released_, so it must stay declared below it: members are initialised in
    // declaration order.
    std::shared_future<void> released_future_ = released_.get_future().share();
    bool done_ = false;
};

class SyncSchedulerTest : public testing::Test {
protected:
    void open_both(const XtreamCatalog& catalog = sample_catalog())
    {
        here.open(catalog);
        there.open(catalog);
    }

    std::size_t records_on_server() const
    {
        const auto profiles = server.profiles("42");
        return profiles.empty() ? 0 : server.records(profiles[0].id).size();
    }

    /// Returns once a job of `here` is waiting for the server.
    void begin_stalled_sync()
    {
        // Counted before the server stalls and the sync starts, so that the wait sees a new
        // request and not an earlier one. A failed assertion here leaves this helper, not the
        // calling test.
        const std::size_t requests = server.http().requests().size();
        server.http().stall();
        here.start_sync();
        ASSERT_TRUE(wait_until([&] { return server.http().requests().size() > requests; }));
    }

    AccountServer server;
    AccountRig here{server};
    AccountRig there{server};
};

TEST_F(SyncSchedulerTest, ThirtyBegunTitlesArriveNewestFirstAndFurtherSyncsAnnounceNothing)
{
    XtreamCatalog catalog;
    for (int id = 1; id <= 30; ++id) {
        catalog.add_movie(id, fmt::format("Filme {}", id), "Drama");
    }
    open_both(catalog);
    there.like(9);
    there.like(2);
    for (int turn = 0; turn < 30; ++turn) {
        // turn * 7 % 30 + 1 gives 1, 8, 15, 22, 29, 6 and so on, each id once because 7 and 30
        // share no factor. The order of watching thus differs from the catalogue's, and a list
        // that fell back to catalogue order would be noticed.
        there.watch(there.card("filmes", turn * 7 % 30 + 1), 50);
        // The store stamps a record as it writes it, and this clock moves only with the reports.
        ASSERT_TRUE(wait_until(
            [&] { return std::ssize(there.progress_store.load_source(there.fingerprint)) > turn; }));
    }
    const QStringList newest_first = there.titles("continuarAssistindoFilmes");
    there.start_sync();
    // 30 progresses and 2 favourites. The server can hold them before the job has ended on this
    // side, hence the wait that follows.
    ASSERT_TRUE(wait_until([&] { return records_on_server() == 32; }));
    there.finish_syncs();

    here.sync();

    EXPECT_EQ(server.profiles("42").at(0).slot, 2);
    EXPECT_THAT(here.take_signals(),
                ElementsAre("favoritosAlterados", "continuarAssistindoAlterado", "paginasAlteradas",
                            "detalhesDaSerieAlterados", "recomendacoesAlteradas"));
    // Drops the signals of the edits made above, so that what the loop finds comes from its own
    // syncs.
    there.take_signals();
    for (AccountRig* computer : {&here, &there}) {
        computer->sync();
        EXPECT_THAT(computer->take_signals(), IsEmpty());
        EXPECT_EQ(computer->titles("continuarAssistindoFilmes"), newest_first);
        EXPECT_THAT(computer->titles("favoritos"), ElementsAre("Filme 9", "Filme 2"));
    }
    // Still the 32 of the first push: the receiving side echoed nothing, and the further syncs
    // resent nothing.
    EXPECT_THAT(server.pushed_changes(), SizeIs(32));
}

TEST_F(SyncSchedulerTest, AnEpisodeWatchedElsewhereBringsItsSeriesAtTheNextTickAndLeavesAgain)
{
    here.dependencies.sync_interval = std::chrono::milliseconds(20);
    here.restart();
    open_both();
    here.start_sync();
    there.start_sync();
    there.open_series(201);
    const QVariantMap episode = there.map("serieDetalhada").value("episodeItems").toList().at(1).toMap();

    there.watch(episode, 40);

    // Nothing asks `here` for a sync after the episode is watched, so the timer has to bring it.
    ASSERT_TRUE(wait_until([&] { return !here.list("continuarAssistindoSeries").isEmpty(); }));
    const QVariantMap resume = here.card("continuarAssistindoSeries", 201).value("resumeEpisode").toMap();
    EXPECT_EQ(resume.value("progressKey"), episode.value("progressKey"));
    EXPECT_EQ(resume.value("progress"), 0.4);

    there.controller->remover_do_historico(episode.value("progressKey").toString());
    EXPECT_TRUE(wait_until([&] { return here.list("continuarAssistindoSeries").isEmpty(); }));
    // `here` never opened the series itself: the one request came with the episode's arrival, and
    // neither later ticks nor the removal repeated it.
    EXPECT_EQ(here.provider.count("get_series_info"), 1);
}

TEST_F(SyncSchedulerTest, WhatArrivesWhileAVideoPlaysIsShownWhenItCloses)
{
    open_both();
    there.like(101);
    there.sync();
    here.controller->set_playback_active(true);

    here.sync();
    EXPECT_THAT(here.take_signals(), IsEmpty());
    here.controller->set_playback_active(false);

    EXPECT_THAT(here.take_signals(), ElementsAre("favoritosAlterados", "recomendacoesAlteradas"));
    EXPECT_THAT(here.list("favoritos"), SizeIs(1));
}

TEST_F(SyncSchedulerTest, AListSavedBeforeASyncWasShownDeletesNothingThatTheSyncBrought)
{
    open_both();
    there.like(101);
    there.sync();
    here.controller->set_playback_active(true);
    here.sync();

    // By now 101 has arrived but is not on show, so the list saved with 104 lacks it. That gap
    // must not be taken for a removal, or both computers would lose 101.
    here.like(104);
    here.controller->set_playback_active(false);
    here.finish_syncs();
    there.sync();

    EXPECT_THAT(here.list("favoritos"), SizeIs(2));
    EXPECT_THAT(there.list("favoritos"), SizeIs(2));
}

TEST_F(SyncSchedulerTest, AnEditDuringAJobIsKeptAndSentByTheNext)
{
    open_both();
    here.sync();
    begin_stalled_sync();

    here.like(101);
    server.http().release();

    // The test asks for no sync after the edit, so the record gets there only if the scheduler
    // sends it by itself.
    EXPECT_TRUE(wait_until([&] { return records_on_server() == 1; }));
    here.finish_syncs();
    EXPECT_THAT(here.list("favoritos"), SizeIs(1));
}

TEST_F(SyncSchedulerTest, AnEditDuringAJobThatFailsIsQueuedAtOnceAndNotLeftForTheNextTick)
{
    open_both();
    here.sync();
    // POST fails with 503 while other requests are served, so a job can read but cannot send.
    server.intercept([](const Request& request, const auto& serve) {
        return request.method == "POST" ? Reply::empty(503) : serve();
    });
    // Reads the database of `here` directly, to see what is stored and not what the controller
    // shows.
    const ChangeQueue queue(SyncDatabase(here.dependencies.sync_database), {ServerAccount().id, "profile-3"});
    const std::size_t requests = server.http().requests().size();
    server.http().stall([](const Request& request) { return request.method == "POST"; });
    here.like(101); // its sync waits on the server
    ASSERT_TRUE(wait_until([&] { return server.http().requests().size() > requests; }));

    here.like(104);
    here.controller->finish_queued_writes();
    QCoreApplication::processEvents(); // the write's end asks for a sync while the job still runs
    server.http().release();
    here.finish_syncs();

    // Queued now, it goes out as it is, whatever the lists shown until the server answers again.
    EXPECT_THAT(queue.pending_changes(), SizeIs(2));
    server.intercept({});
    here.sync();
    EXPECT_EQ(records_on_server(), 2U);
}

TEST_F(SyncSchedulerTest, ATitleRenamedWhileASyncIsUnderWayIsNotSentAsRemoved)
{
    const auto catalogue = [](std::string_view suffix) {
        return sample_catalog().add_movie(106, fmt::format("Duna (2021){}", suffix), "Ficção Científica");
    };
    open_both(catalogue(""));
    here.like(106);
    here.watch(here.card("filmes", 106), 40);
    ASSERT_TRUE(wait_until([&] { return here.progress_store.load_source(here.fingerprint).size() == 1; }));
    here.sync();
    there.like(104);
    there.sync();
    // Sets aside what was pushed so far. The slice taken after the job must be empty: no removal
    // under the former key and no new record under the present one.
    const std::size_t pushed = server.pushed_changes().size();
    begin_stalled_sync(); // on the former catalogue, with the other computer's change to take

    here.provider.serve(catalogue(" [Dublado]"));
    here.refresh();
    const std::string present_key = here.card("filmes", 106)["progressKey"].toString().toStdString();
    // The store now has the progress under the new key while the held job still works on the
    // former catalogue. Taking the old key's absence for a removal is the mistake this test guards
    // against.
    ASSERT_TRUE(
        wait_until([&] { return here.progress_store.load_source(here.fingerprint).contains(present_key); }));
    server.http().release();
    here.finish_syncs();

    const std::vector<Json> changes = server.pushed_changes();
    EXPECT_THAT(std::vector(changes.begin() + static_cast<std::ptrdiff_t>(pushed), changes.end()), IsEmpty());
    there.sync();
    EXPECT_THAT(here.titles("favoritos"), UnorderedElementsAre("Duna (2021) [Dublado]", "Eu, Robô (2004)"));
    EXPECT_THAT(there.titles("favoritos"), UnorderedElementsAre("Duna (2021)", "Eu, Robô (2004)"));
    EXPECT_EQ(there.card("filmes", 106)["progress"], 0.4);
    here.watch(here.card("filmes", 106), 60);
    // The key is already in the store from the earlier 40, so the wait looks at the value: 60'000
    // ms is the 60 just reported.
    ASSERT_TRUE(wait_until([&] {
        return here.progress_store.load_source(here.fingerprint)[present_key].position_ms == 60'000;
    }));
    here.sync();
    there.sync();
    EXPECT_EQ(there.card("filmes", 106)["progress"], 0.6) << "the title is still followed here";
}

TEST_F(SyncSchedulerTest, WhatAPlayerOpenedBeforeARenameSavesReachesTheOtherComputer)
{
    const auto catalogue = [](std::string_view suffix) {
        return sample_catalog().add_movie(107, fmt::format("Ilha (2005){}", suffix), "Ficção Científica");
    };
    open_both(catalogue(""));
    const QVariantMap playing = here.card("filmes", 107); // as the player took it
    here.sync();
    here.provider.serve(catalogue(" [Dublado]"));
    here.refresh();
    here.finish_syncs();

    // `playing` was copied before the rename, so it carries the former name's key. The 30 reported
    // with it must still come out as 0.3 on `there`, whose catalogue kept that name.
    here.watch(playing, 30);
    here.finish_syncs();
    there.sync();

    EXPECT_EQ(there.card("filmes", 107)["progress"], 0.3);
}

TEST_F(SyncSchedulerTest, AJobStoppedByAMoveOfTheSameCatalogueIsStartedAgain)
{
    const auto catalogue = [](std::string_view suffix) {
        std::vector<XtreamCatalog::Episode> episodes = XtreamCatalog::seasons({3});
        episodes[1].title = fmt::format("O Farol{}", suffix);
        return sample_catalog().add_series(205, "Costa Norte", "Séries de Drama", episodes);
    };
    open_both(catalogue(""));
    here.open_series(205);
    here.watch(here.map("serieDetalhada")["episodeItems"].toList().at(1).toMap(), 40);
    here.provider.serve(catalogue(" [Versão Estendida]"));
    here.refresh(); // the episodes come only once the series is opened
    here.sync();
    there.like(104);
    there.sync();
    begin_stalled_sync(); // with the other computer's favourite to take

    here.open_series(205); // moves the episode's progress to its present key, in the same catalogue
    here.controller->finish_queued_writes();
    QCoreApplication::processEvents(); // the move's end asks for a sync while the job still runs
    server.http().release();
    here.finish_syncs();

    // The test asks for no sync after the release, so the favourite is here only if the stopped
    // job was followed by another.
    EXPECT_THAT(here.titles("favoritos"), ElementsAre("Eu, Robô (2004)"));
}

TEST_F(SyncSchedulerTest, AJobThatOutlivesItsCatalogueShowsNothingAndStartsNoOther)
{
    open_both();
    there.like(101);
    there.sync();
    begin_stalled_sync();

    // Clearing and reopening brings back the same catalogue under the same fingerprint, so a
    // matching fingerprint is not enough for the old job to count as current.
    here.controller->limpar();
    here.open();
    server.http().release();
    here.finish_syncs();

    EXPECT_THAT(here.take_signals(), IsEmpty());
    // Counted once the old job has ended, so its own requests are left out. The like adds none, as
    // no sync was started for the reopened catalogue.
    const std::size_t requests = server.http().requests().size();
    here.like(104);
    here.finish_syncs();
    EXPECT_THAT(server.http().requests(), SizeIs(requests));
}

TEST_F(SyncSchedulerTest, AJobThatWaitedWhileItsProfileWasRemovedDoesNothing)
{
    open_both();
    here.like(101);
    here.sync();
    const std::size_t pushed = server.pushed_changes().size();
    const SyncDatabase links(here.dependencies.sync_database);
    const auto calls_since = [&](std::size_t first) {
        std::vector<std::string> calls;
        const std::vector<Request> requests = server.http().requests();
        for (auto request = requests.begin() + static_cast<std::ptrdiff_t>(first); request != requests.end();
             ++request) {
            calls.push_back(request->method + ' ' + request->path);
        }
        return calls;
    };

    // The first slot has a server profile, the second had none yet. The stand-in answers a creation in a
    // slot that is taken with the profile there, so only the requests show a job that went on.
    for (const char* profile_id : {"profile-3", "profile-1"}) {
        const std::size_t requests = server.http().requests().size();
        PoolBlocker busy(here.pool);
        here.start_sync(profile_id);
        // These rounds of events let the start go as far as it can while the threads are held, so
        // the deletion is recorded after the job was asked for and before it runs.
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::processEvents();
        }
        links.queue_profile_deletion("42", profile_id);
        busy.release();
        here.finish_syncs();

        EXPECT_THAT(calls_since(requests), IsEmpty()) << profile_id;
        EXPECT_THAT(server.profiles("42"), SizeIs(1)) << profile_id;
        EXPECT_THAT(server.pushed_changes(), SizeIs(pushed)) << profile_id;
    }

    here.start_sync("profile-1");
    here.finish_syncs();
    EXPECT_THAT(server.profiles("42"), SizeIs(2)) << "a new profile in a slot that was removed";
}

TEST_F(SyncSchedulerTest, AnotherProfilesLibraryIsNeverSentUnderTheFormerOne)
{
    open_both();
    here.sync();
    // A different fingerprint makes the same titles another library. The sync under way belonged
    // to the former one, so the like must stay unsent until start_sync() names a profile; it then
    // goes to that profile, the second on the server.
    here.fingerprint = std::string(64, 'b');
    here.open();

    here.like(101);
    here.finish_syncs();
    EXPECT_THAT(server.pushed_changes(), IsEmpty());

    here.start_sync("profile-1");
    here.finish_syncs();
    EXPECT_THAT(server.records(server.profiles("42").at(1).id), SizeIs(1));
}

} // namespace
} // namespace vesko::test
