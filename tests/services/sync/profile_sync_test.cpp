/*
 * Runs the profile sync protocol against a fake account server and checks both what crosses the
 * wire and what stays in the local database. A test captures library snapshots into the change
 * queue, then synchronises: remote pages are pulled, queued changes are pushed in batches, and a
 * second pull follows. It then examines the queue, the stored state and the server's request log.
 * Queue and protocol work on one database, so a slot deleted there affects objects already open on
 * it. A test that fakes answers must install them before it synchronises.
 */
#include "fakes/account_server.h"
#include "fakes/memory_vault.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/profiles/account_service.h"
#include "vesko_play/services/sync/profile_sync.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>

namespace vesko::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The slot goes to the server as a number counted from zero: "profile-3" is created there with
// "slot":2.
const SyncSlot SLOT{"42", "profile-3"};
const SnapshotOrigin ORIGIN{"source", "stores"};

SnapshotEntry favorite(const std::string& id, const std::string& source = ORIGIN.source)
{
    return {{.kind = "favorite", .content = {source, "movie", id}, .is_favorite = true}, id};
}

SnapshotEntry episode(bool completed)
{
    return {{.kind = "progress",
             .content = {ORIGIN.source, "episode", "s1:e2", "ação", 1, 2},
             .position_ms = 5,
             .duration_ms = 10,
             .completed = completed},
            "episode"};
}

// Each id is the index followed by id_length letters, so favorites(3, 5000) holds three distinct
// ids of 5001 characters. favorites(2) is favorites(1) plus one title.
Snapshot favorites(int count, std::size_t id_length = 0)
{
    Snapshot snapshot;
    for (int index = 0; index < count; ++index) {
        snapshot.push_back(favorite(std::to_string(index) + std::string(id_length, 'x')));
    }
    return snapshot;
}

class ProfileSyncTest : public testing::Test {
protected:
    SyncTransport sign_in()
    {
        account.accept(account.login(ServerAccount().email, ServerAccount().password), false);
        return account.sync_transport();
    }
    // Compares with what the queue remembers for this origin, and also moves that memory on to
    // current. A title captured once and missing from the next capture therefore becomes a
    // deletion, even with no synchronisation in between.
    void capture(const Snapshot& current) { queue.capture(ORIGIN, queue.remembered(ORIGIN), current); }
    // The callback does nothing, so pages count as applied. The result holds the answers that
    // refused a change.
    std::vector<Json> synchronize()
    {
        return protocol.synchronize("Ana", [](auto) {});
    }

    /// Answers the state route with `answer` whenever it is called with `method`.
    void answer_with(const std::string& method, const std::function<Json(const Request&)>& answer)
    {
        // The handler outlives this call and runs on the server's threads, so it copies method and
        // answer. Other routes and methods still get the server's own answer, which lets a test
        // fake the pulls and keep real pushes.
        server.intercept([=](const Request& request, const auto& serve) {
            if (request.method != method || !request.path.ends_with("/profile-state")) {
                return serve();
            }
            Json body = answer(request);
            body["ok"] = true;
            return Reply::json(dump_json(body));
        });
    }

    // Reads the whole request log, so batches of earlier synchronisations in the same test come
    // first.
    std::vector<std::size_t> batch_sizes()
    {
        std::vector<std::size_t> sizes;
        for (const Request& request : server.http().requests()) {
            if (request.method == "POST" && request.path.ends_with("/profile-state")) {
                sizes.push_back(Json::parse(request.body)["changes"].size());
            }
        }
        return sizes;
    }

    // Declaration order is construction order: sign_in() runs while protocol is being built and
    // needs account, which needs server, http and vault; queue is then taken from protocol.
    AccountServer server;
    HttpClient http;
    MemoryVault vault;
    AccountService account{server.api_url(), http, vault, {"device", "Sala"}};
    TempDir folder;
    SyncDatabase database{folder / "data" / SyncDatabase::FILE_NAME};
    ProfileSync protocol{database, SLOT, sign_in()};
    const ChangeQueue& queue = protocol.queue();
};

TEST_F(ProfileSyncTest, NeitherASlotNorAServerProfileIsLinkedTwice)
{
    const std::string remote = crypto::random_uuid();

    EXPECT_FALSE(database.link_imported("42", "profile-1", "{" + remote + "}"));
    EXPECT_TRUE(database.link_imported("42", "profile-1", remote));
    // Repeating an existing link succeeds. The refusals that follow cover both sides of the rule,
    // a second slot for one remote id and a second remote id for one slot. The rule holds per
    // account, so "other" may link the same id.
    EXPECT_TRUE(database.link_imported("42", "profile-1", remote));
    EXPECT_FALSE(database.link_imported("42", "profile-2", remote));
    EXPECT_FALSE(database.link_imported("42", "profile-1", crypto::random_uuid()));
    EXPECT_FALSE(database.is_remote_linked("other", remote));
    EXPECT_TRUE(database.link_imported("other", "profile-2", remote));

    const SyncDatabase reopened(database.path());
    EXPECT_EQ(reopened.linked_local("42", remote), "profile-1");
    EXPECT_EQ(reopened.remote_for_local("42", "profile-1"), remote);
    EXPECT_EQ(reopened.remote_for_local("42", "profile-2"), std::nullopt);
}

TEST_F(ProfileSyncTest, DeletingAProfileDropsItsStateAloneAndWaitsForTheServer)
{
    const ChangeQueue neighbour(database, {"42", "profile-1"});
    neighbour.capture(ORIGIN, {}, favorites(1));
    capture(favorites(1));
    synchronize();
    // Leaves an unsent change beside the synchronised state, so the deletion has queued,
    // remembered and pulled data to drop.
    capture(favorites(2));
    const std::string remote = server.profiles("42").at(0).id;

    EXPECT_TRUE(database.queue_profile_deletion("42", SLOT.local));
    EXPECT_FALSE(database.queue_profile_deletion("42", SLOT.local));

    EXPECT_THAT(queue.pending_changes(), IsEmpty());
    EXPECT_THAT(queue.remembered(ORIGIN), IsEmpty());
    EXPECT_THAT(protocol.state(), IsEmpty());
    EXPECT_FALSE(protocol.imported());
    EXPECT_THAT(neighbour.pending_changes(), SizeIs(1));
    EXPECT_THAT(database.pending_profile_deletions("42"), ElementsAre(remote));
    database.acknowledge_profile_deletion("42", remote);
    EXPECT_THAT(database.pending_profile_deletions("42"), IsEmpty());
}

TEST_F(ProfileSyncTest, AProfileDeletedDuringItsSyncLeavesNoStateBehind)
{
    capture(favorites(1));
    const auto delete_profile = [&](auto) { database.queue_profile_deletion("42", SLOT.local); };

    // An empty page is not handed to the callback, so for this new profile it first runs in the
    // pull after the push, with the favourite just sent. The slot is then gone when the page's
    // state is due to be stored, and that must throw instead of writing rows for a deleted
    // profile.
    EXPECT_THROW(protocol.synchronize("Ana", delete_profile), std::invalid_argument);
    EXPECT_THAT(protocol.state(), IsEmpty());
}

TEST_F(ProfileSyncTest, WorkBegunBeforeASlotWasRemovedWritesNothingOfItsProfileThere)
{
    capture(favorites(1));
    synchronize();
    database.queue_profile_deletion("42", SLOT.local);

    // These objects stay tied to the removed profile although the slot keeps its name. Without the
    // throw, late work would land in the profile that takes the slot next.
    EXPECT_THROW(capture(favorites(2)), std::invalid_argument);
    EXPECT_THROW(queue.remember(ORIGIN, favorites(2)), std::invalid_argument);
    EXPECT_THROW(synchronize(), std::invalid_argument);

    const ChangeQueue next_profile(database, SLOT);
    EXPECT_THAT(next_profile.pending_changes(), IsEmpty());
    EXPECT_THAT(next_profile.remembered(ORIGIN), IsEmpty());
    next_profile.capture(ORIGIN, {}, favorites(1));
    EXPECT_THAT(next_profile.pending_changes(), SizeIs(1));
}

TEST_F(ProfileSyncTest, AProfileMadeForASlotRemovedMeanwhileIsLeftToBeDeleted)
{
    capture(favorites(1));
    // Removes the slot after the client has asked for a remote profile and before the server makes
    // it. The new id then has no slot to link to, so it must be queued for deletion or the server
    // would keep an orphan.
    server.intercept([&](const Request& request, const auto& serve) {
        if (request.method == "POST" && request.path.ends_with("/profiles")) {
            database.queue_profile_deletion("42", SLOT.local);
        }
        return serve();
    });

    EXPECT_THROW(synchronize(), std::invalid_argument);

    ASSERT_THAT(server.profiles("42"), SizeIs(1));
    EXPECT_EQ(database.remote_for_local("42", SLOT.local), std::nullopt);
    EXPECT_THAT(database.pending_profile_deletions("42"), ElementsAre(server.profiles("42").at(0).id));
    EXPECT_THAT(batch_sizes(), IsEmpty());
}

TEST_F(ProfileSyncTest, TheNewestChangeOfEachRecordGoesOverTheWireOnTheServersVersion)
{
    const SnapshotOrigin other{"other source", "other stores"};
    // Remembering sets a baseline and queues nothing, so no change from "other source" may be
    // among those sent.
    queue.remember(other, {favorite("9", other.source)});
    capture({favorite("1"), episode(true)});
    synchronize();
    capture({favorite("2"), favorite("1"), episode(true)});
    // Both captures precede the next push, so they collapse to one change per record. Title 2 was
    // added and removed unsent and goes out as a deletion on version 0; title 1 reached version 1
    // in the first push and is deleted on that. The episode turns from completed to not completed,
    // which is sent as a restart.
    capture({episode(false)});
    synchronize();

    std::vector<std::string> sent;
    for (Json change : server.pushed_changes()) {
        // Operation ids differ from run to run, so their form is checked and they are left out of
        // the text comparison.
        EXPECT_TRUE(crypto::is_canonical_uuid(text_form(change["operationId"])));
        change.erase("operationId");
        EXPECT_EQ(change["sourceFingerprint"], "source");
        change.erase("sourceFingerprint");
        sent.push_back(dump_json(change));
    }
    const std::string film = R"({"contentType":"movie","contentId":)";
    const std::string progress =
        R"({"contentType":"episode","contentId":"s1:e2","seriesId":"ação","seasonNumber":1,)"
        R"("episodeNumber":2,"kind":"progress","positionMs":5,"durationMs":10,)";
    EXPECT_THAT(
        sent,
        ElementsAre(film + R"("1","kind":"favorite","isFavorite":true,"baseVersion":0})",
                    progress + R"("completed":true,"baseVersion":0})",
                    progress + R"("completed":false,"restart":true,"baseVersion":1})",
                    film + R"("2","kind":"favorite","isFavorite":false,"deleted":true,"baseVersion":0})",
                    film + R"("1","kind":"favorite","isFavorite":false,"deleted":true,"baseVersion":1})"));
    EXPECT_EQ(server.http().requests().at(1).body, R"({"slot":2,"name":"Ana"})");
    EXPECT_EQ(content_key(episode(true).record.content), R"(["source","episode","ação",1,2,"s1:e2"])");
    EXPECT_THAT(queue.remembered(other), SizeIs(1));
    EXPECT_TRUE(protocol.imported());
}

TEST_F(ProfileSyncTest, BatchesAreBoundedInCountAndSize)
{
    capture(favorites(21));
    synchronize();
    // The empty earlier snapshot makes all four titles additions, with ids of 5001, 5001, 5001 and
    // 15001 characters. Three of the shorter do not fit in one request, so two go together; the
    // third cannot share one with the long id, so each goes alone. The 21 short changes before
    // them were cut at 20.
    queue.capture(ORIGIN, {}, favorites(3, 5000));
    queue.capture(ORIGIN, {}, favorites(1, 15000));
    synchronize();

    EXPECT_THAT(batch_sizes(), ElementsAre(20, 1, 2, 1, 1));
}

TEST_F(ProfileSyncTest, ARefusalStopsThePushAndOnlyAnsweredChangesLeaveTheQueue)
{
    capture(favorites(25));
    answer_with("POST", [](const Request& request) {
        Json results;
        // The size of results is the index of the next change, so the statuses answer changes 0, 1
        // and 2 and the other 17 of the batch get no answer.
        for (const char* status : {"accepted", "conflict", "later"}) {
            const Json change = Json::parse(request.body)["changes"][results.size()];
            results.push_back({{"operationId", change["operationId"]}, {"status", status}});
        }
        return Json{{"results", results}};
    });

    EXPECT_THAT(synchronize(), SizeIs(2));

    EXPECT_THAT(batch_sizes(), ElementsAre(20));
    // "accepted" and "conflict" settle a change, while "later" and silence do not: 25 - 2 = 23,
    // with title 2 now at the front. The five changes beyond the first batch were not sent.
    EXPECT_THAT(queue.pending_changes(), SizeIs(23));
    EXPECT_EQ(queue.pending_changes().front().record, favorite("2").record);
    EXPECT_FALSE(protocol.imported());
}

TEST_F(ProfileSyncTest, AcknowledgementsOfUnknownChangesDoNotRepeatThePush)
{
    capture(favorites(1));
    // This answer settles nothing in the queue. A push that repeated until the queue was empty
    // would send the same batch forever, so one without progress has to end it.
    answer_with("POST", [](const Request&) {
        return Json::parse(R"({"results": [{"operationId": "unknown", "status": "accepted"}]})");
    });

    synchronize();

    EXPECT_THAT(batch_sizes(), ElementsAre(1));
    EXPECT_THAT(queue.pending_changes(), SizeIs(1));
}

TEST_F(ProfileSyncTest, ACursorIsSentBackAsItCameAndOneThatDoesNotMoveEndsThePullButNotThePush)
{
    // One cursor holds characters with a meaning in URLs; the other would lose its zeros if read
    // as a number.
    for (const char* cursor : {"a&b=c+d #", "007"}) {
        // The second round needs one more title than the first, or its capture would find nothing
        // new to push.
        capture(favorites(cursor[0] == '0' ? 2 : 1));
        answer_with("GET", [=](const Request&) {
            // hasMore stays true while the cursor repeats, so the pull can end only by noticing
            // that it did not move.
            return Json{{"changes", Json::array()}, {"cursor", cursor}, {"hasMore", true}};
        });
        EXPECT_NO_THROW(synchronize());
        EXPECT_THAT(queue.pending_changes(), IsEmpty());

        answer_with("GET", [](const Request&) { return Json::object(); });
        EXPECT_NO_THROW(synchronize());
        EXPECT_EQ(server.http().requests().back().parameter("cursor"), cursor);
    }
    EXPECT_THAT(batch_sizes(), ElementsAre(1, 1));
}

TEST_F(ProfileSyncTest, APullThatNeverEndsStopsAtItsBoundAndThePushStillGoesOut)
{
    capture(favorites(1));
    // Two bounded pulls ask for 2 * MAX_PULL_PAGES pages, below this limit, so they see hasMore as
    // true throughout. A pull without a bound would end here and fail the counts below instead of
    // hanging the test.
    constexpr int ENDLESS = 3 * static_cast<int>(ProfileSync::MAX_PULL_PAGES);
    // Each page has a cursor of its own, one valid change and more to come, up to a point that only a pull
    // without a bound reaches.
    answer_with("GET", [served = std::make_shared<std::atomic<int>>(0)](const Request&) {
        const int page = ++*served;
        const Json change = {{"kind", "favorite"},     {"sourceFingerprint", ORIGIN.source},
                             {"contentType", "movie"}, {"contentId", std::to_string(page)},
                             {"isFavorite", true},     {"version", 1}};
        return Json{{"changes", Json::array({change})},
                    {"cursor", "page-" + std::to_string(page)},
                    {"hasMore", page < ENDLESS}};
    });

    EXPECT_NO_THROW(synchronize());

    std::vector<std::string> exchanges;
    for (const Request& request : server.http().requests()) {
        if (request.path.ends_with("/profile-state")) {
            exchanges.push_back(request.method);
        }
    }
    const auto push = std::ranges::find(exchanges, "POST");
    ASSERT_NE(push, exchanges.end());
    EXPECT_EQ(push - exchanges.begin(), ProfileSync::MAX_PULL_PAGES) << "pages of the first pull";
    EXPECT_EQ(exchanges.end() - push - 1, ProfileSync::MAX_PULL_PAGES) << "pages of the second pull";
    EXPECT_THAT(batch_sizes(), ElementsAre(1));
    EXPECT_THAT(queue.pending_changes(), IsEmpty());
}

TEST_F(ProfileSyncTest, AMalformedRemoteChangeIsSkippedAndTheRestOfItsPageTaken)
{
    const Json good = {{"kind", "favorite"},     {"sourceFingerprint", ORIGIN.source},
                       {"contentType", "movie"}, {"contentId", "7"},
                       {"isFavorite", true},     {"version", 3}};
    // The changed id makes a flawed record that got through show up as "8". The one with the
    // unreadable version keeps "7" and would show up as a second "7".
    const auto without = [&](const char* key) {
        Json flawed = good;
        flawed.erase(key);
        flawed["contentId"] = "8";
        return flawed;
    };
    Json unreadable_version = good;
    unreadable_version["version"] = "three";
    const Json malformed[] = {without("version"), without("kind"), without("sourceFingerprint"),
                              unreadable_version, Json("odd"),     Json::array()};

    // The protocol keeps its cursor between cases, so each case needs a new one: the first request
    // does not carry it yet and gets the page, a later one does and gets an empty page.
    for (std::size_t index = 0; index < std::size(malformed); ++index) {
        const std::string next_cursor = "after-" + std::to_string(index);
        // The stand-in answers on its own threads: it keeps copies of what changes from one case to the next.
        answer_with("GET", [&malformed, &good, index, next_cursor](const Request& request) {
            if (request.parameter("cursor") == next_cursor) {
                return Json{{"changes", Json::array()}, {"cursor", next_cursor}, {"hasMore", false}};
            }
            return Json{{"changes", Json::array({malformed[index], good})},
                        {"cursor", next_cursor},
                        {"hasMore", false}};
        });
        std::vector<std::string> applied;
        protocol.synchronize("Ana", [&](std::span<const RemoteChange> page) {
            for (const RemoteChange& change : page) {
                applied.push_back(change.record.content.content_id);
            }
        });

        EXPECT_THAT(applied, ElementsAre("7")) << malformed[index];
        EXPECT_THAT(protocol.state(), SizeIs(1));
        EXPECT_EQ(server.http().requests().back().parameter("cursor"), next_cursor);
    }
}

TEST_F(ProfileSyncTest, APageThatCouldNotBeAppliedIsFetchedAgain)
{
    server.set_page_size(2);
    capture(favorites(5));
    std::vector<std::size_t> pages;
    const auto fail_second_page = [&](std::span<const RemoteChange> page) {
        pages.push_back(page.size());
        if (pages.size() == 2) {
            throw std::runtime_error("disk full");
        }
    };

    EXPECT_THROW(protocol.synchronize("Ana", fail_second_page), std::runtime_error);
    EXPECT_THAT(protocol.state(), SizeIs(2));
    protocol.synchronize("Ana", fail_second_page);

    // The first synchronisation pushes five titles, then pulls a page of 2 and fails on the next
    // 2. Only the first page's state and cursor were stored, so the second synchronisation starts
    // at the failed page: 2 again, then 1.
    EXPECT_THAT(pages, ElementsAre(2, 2, 2, 1));
    EXPECT_THAT(protocol.state(), SizeIs(5));
}

} // namespace
} // namespace vesko::test
