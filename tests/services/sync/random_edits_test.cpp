/*
 * Drives two computers of one account through a random but repeatable mix of edits, catalogue
 * changes and synchronisations, while the server's handler loses requests and answers. Afterwards
 * the disturbance is switched off, both computers synchronise until settled, and their libraries
 * are compared with the server's records. The random generator and the bookkeeping of edits are
 * shared by the test's thread and the handler, under one mutex.
 */
#include "services/sync/sync_peer.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <mutex>
#include <random>
#include <set>

namespace vesko::test {
namespace {

constexpr int STEPS = 150;
constexpr int SHARED_FILMS = 4; ///< Edited on both computers. Of the others, each computer edits its own.
constexpr int FILMS = 10;

/// A library reduced to what the server knows of it: "favorite 3" is 1, "progress 3" is the position.
using Values = std::map<std::string, std::int64_t>;

std::string name_of(std::string_view kind, int film)
{
    return fmt::format("{} {}", kind, film);
}

Values values_of(const SyncPeer& computer)
{
    const Library library = computer.library();
    Values values;
    for (int film = 0; film < FILMS; ++film) {
        if (std::ranges::count(library.favorites, film_favorite(film)) > 0) {
            values[name_of("favorite", film)] = 1;
        }
        if (const auto found = library.progress.find(film_key(film)); found != library.progress.end()) {
            values[name_of("progress", film)] = found->second.position_ms;
        }
    }
    return values;
}

// The server knows a film by its provider identifier, which numbered_titles() sets to the film's
// number. "favorite 3" is thus the same name here and for a computer's library.
std::string name_of(const Json& record)
{
    return fmt::format("{} {}", text_form(record["kind"]), text_form(record["contentId"]));
}

Values values_of(const AccountServer& server)
{
    Values values;
    for (const Json& record : server.records(server.profiles("42").at(0).id)) {
        if (!record.contains("deleted")) {
            // A favourite has no position and falls back to 1, the value a computer's favourite
            // gets too.
            values[name_of(record)] = record.value("positionMs", 1);
        }
    }
    return values;
}

/// Everything happens one step at a time, on the test's thread or in a handler that it waits for.
class RandomEdits : public testing::TestWithParam<unsigned> {
protected:
    // Draws from 0 to limit - 1. Callers hold the mutex, because the handler draws from the same
    // generator.
    int below(int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); }

    void edit(int side)
    {
        SyncPeer& computer = computers.at(side);
        // Half the edits hit shared films 0 to 3. The rest go to 4, 6 or 8 for side 0 and to 5, 7
        // or 9 for side 1, so neither computer touches the other's own films.
        const int film = below(2) == 0 ? below(SHARED_FILMS) : SHARED_FILMS + 2 * below(3) + side;
        const bool is_favorite = below(2) == 0;
        const std::string name = name_of(is_favorite ? "favorite" : "progress", film);
        std::optional<std::int64_t> value;
        // An existing favourite is removed each time, an existing position in one case of three;
        // otherwise it moves on to a new, higher position.
        if (values_of(computer).contains(name) && (is_favorite || below(3) == 0)) {
            is_favorite ? computer.unlike(film_favorite(film)) : computer.forget(film_key(film));
            ++removals[name];
        } else if (is_favorite) {
            computer.like(film_favorite(film));
            value = 1;
        } else {
            value = ++position;
            computer.watch(film_key(film), position);
        }
        if (film >= SHARED_FILMS) {
            last_own_edits[name] = value;
        }
    }

    /// Drops some requests and some answers, and lets the user edit in the middle of a sync.
    Reply disturb(const std::function<Reply()>& serve)
    {
        const std::scoped_lock lock(mutex);
        const int fate = below(8);
        // One request in eight fails before the server sees it. With fate 1 the server has done
        // the work and only the answer is damaged, so the client must cope with repeating
        // something already stored.
        if (fate == 0) {
            return Reply::empty(502);
        }
        const Reply reply = serve();
        if (below(4) == 0) {
            edit(syncing);
        }
        return fate == 1 ? reply.cut_short() : reply;
    }

    void step()
    {
        std::unique_lock lock(mutex);
        const int side = below(2);
        const int action = below(12);
        if (action == 0) {
            CatalogBundle titles = numbered_titles();
            // The film leaves the catalogue without being counted in removals, so a deletion sent
            // on that account fails the last check of the test.
            titles.movies.erase(titles.movies.begin() + below(FILMS));
            computers.at(side).open(titles);
        } else if (action < 7) {
            edit(side);
        } else {
            syncing = side;
            // disturb() takes the same mutex while this thread waits for the reply; keeping the
            // lock would deadlock.
            lock.unlock();
            try {
                computers.at(side).sync();
            } catch (const CatalogConnectionError&) {
                ++failed_syncs;
            }
        }
    }

    AccountServer server;
    std::array<SyncPeer, 2> computers{SyncPeer(server), SyncPeer(server)};
    std::mutex mutex;
    std::mt19937 random{GetParam()};
    int syncing = 0;
    int failed_syncs = 0;
    std::int64_t position = 1;
    std::map<std::string, std::size_t> removals;
    std::map<std::string, std::optional<std::int64_t>> last_own_edits;
};

TEST_P(RandomEdits, BothComputersEndEqualToTheServerAndNothingIsLost)
{
    server.set_page_size(3);
    server.intercept([this](const Request&, const auto& serve) { return disturb(serve); });
    for (int count = 0; count < STEPS; ++count) {
        step();
    }
    ASSERT_GT(failed_syncs, 0);

    server.intercept({});
    // In each round computer 0 synchronises first, so what computer 1 then pushes reaches it only
    // in the next round.
    for (int round = 0; round < 3; ++round) {
        for (SyncPeer& computer : computers) {
            computer.open(numbered_titles());
            computer.sync();
        }
    }

    const Values settled = values_of(server);
    EXPECT_EQ(values_of(computers[0]), settled);
    EXPECT_EQ(values_of(computers[1]), settled);
    for (const auto& [name, value] : last_own_edits) {
        EXPECT_EQ(settled.contains(name) ? std::optional(settled.at(name)) : std::nullopt, value) << name;
    }
    std::map<std::string, std::set<std::string>> tombstones;
    for (const Json& change : server.pushed_changes()) {
        if (change.contains("deleted")) {
            tombstones[name_of(change)].insert(text_form(change["operationId"]));
        }
    }
    for (const auto& [name, operations] : tombstones) {
        // A repeated push keeps its operation id, so the set counts it once. There may be fewer
        // deletions than removals, since a later edit can replace one before it is sent, but a
        // name that nobody removed has a limit of 0.
        EXPECT_LE(operations.size(), removals[name]) << name << " was deleted by no one";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::Range(1U, 5U));

} // namespace
} // namespace vesko::test
