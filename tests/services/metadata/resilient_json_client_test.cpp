/*
 * Exercises the JSON client that retries, paces and aborts requests to the metadata sources.
 * Replies are queued with answer_next and used up in order, and the clock records each sleep, so a
 * test reads the retry policy from the recorded waits. Sleeping also moves the fake clock on. The
 * shutdown and close tests run the call on a second thread and wait for it to reach a known point
 * before they interrupt it.
 */
#include "services/metadata/metadata_rig.h"

#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/services/metadata/resilient_json_client.h"

#include <array>
#include <future>
#include <latch>
#include <utility>

namespace vesko::test {
namespace {

using namespace metadata;
using namespace std::chrono_literals;
using namespace testing;

auto between(double low, double high)
{
    return AllOf(Ge(low), Le(high));
}

Reply busy(const char* retry_after)
{
    return Reply::empty(429).with_header("retry-after", retry_after);
}

class ResilientClient : public MetadataRig {
protected:
    auto get(ResilientJsonClient& through) const
    {
        // Returns a callable, so one request can be handed to a matcher or to std::async. The
        // address is copied but the client is held by reference and must outlive the call.
        return [&through, address = config.tvmaze_url + "/search/shows"] {
            return through.get_json(address, {{"q", "a+b é"}});
        };
    }

    // Three retries after the first attempt, a back-off that starts at 1 s and no pacing, so
    // recorded sleeps come from retries alone. Declared before `client`, which is built from it.
    const RequestPolicy policy{"Agente/1", 600s, 3, 1s, 0s};
    ResilientJsonClient client{policy, http, clock};
};

TEST_F(ResilientClient, BacksOffExponentiallyUntilTheAttemptsRunOut)
{
    // A refusal inside a JSON body is retried just like a 503 or 408. The waits double from 1 s
    // with up to 0.25 s on top, and the fourth reply ends the attempts without another sleep.
    sources.answer_next({Reply::empty(503), maxlag_refusal(), Reply::empty(408), maxlag_refusal()});
    EXPECT_THAT(get(client), ThrowsMessage<MetadataRequestError>(
                                 StrEq("A fonte de metadados não respondeu após todas as tentativas.")));
    EXPECT_THAT(clock.sleeps(), ElementsAre(between(1, 1.25), between(2, 2.25), between(4, 4.25)));
    EXPECT_THAT(sources.subjects(), AllOf(SizeIs(4), Each("a+b é")));
    EXPECT_EQ(sources.http().requests()[0].header("User-Agent"), "Agente/1");
}

TEST_F(ResilientClient, RetriesARefusedConnection)
{
    EXPECT_THROW(client.get_json("http://127.0.0.1:1/"), MetadataRequestError);
    EXPECT_THAT(clock.sleeps(), SizeIs(3));
}

TEST_F(ResilientClient, HonoursARetryAfterThatIsStillAhead)
{
    // The order matters for the dates, because each sleep moves the clock: after 5 s it reads
    // 12:00:05, so 12:00:12 is 7 s ahead, and 12:00:21 is then 9 s ahead. Values that are past,
    // zero, negative, infinite or unreadable fall back to the normal back-off.
    const std::vector<std::pair<const char*, Matcher<double>>> cases = {
        {"Wed, 12 Mar 2025 12:00:05 GMT", 5.0},
        {"Wed, 12 Mar 2025 12:00:12 -0000", 7.0},
        {"12 Mar 2025 12:00:21", 9.0},
        {"2.5", 2.5},
        {"60", 60.0},
        {"Wed, 12 Mar 2025 11:00:00 GMT", between(1, 1.25)},
        {"0", between(1, 1.25)},
        {"-5", between(1, 1.25)},
        {"inf", between(1, 1.25)},
        {"soon", between(1, 1.25)},
    };
    for (const auto& [header, delay] : cases) {
        sources.answer_next({busy(header)});
        EXPECT_EQ(get(client)(), Json::array());
        EXPECT_THAT(clock.sleeps().back(), delay) << header;
    }
}

TEST_F(ResilientClient, FailsAtOnceWhereWaitingWouldNotHelp)
{
    // One reply for each of the four calls below, as none is retried. 61 is a second over the
    // longest wait that is honoured, so the client gives up without sleeping.
    sources.answer_next(
        {busy("61"), Reply::empty(501), Reply::text("<html>"), Reply::json("[1, 2]").cut_short()});
    EXPECT_THAT(get(client), ThrowsMessage<MetadataRequestError>(HasSubstr("após todas as tentativas")));
    EXPECT_THAT(get(client), ThrowsMessage<MetadataRequestError>(StrEq("A fonte respondeu com HTTP 501.")));
    EXPECT_THAT(get(client),
                ThrowsMessage<MetadataResponseError>(StrEq("A fonte não retornou JSON válido.")));
    EXPECT_THROW(get(client)(), HttpError);

    // A certificate that fails verification will not improve with time, so unlike a refused
    // connection it is not retried.
    MetadataSources unverified(Scheme::Https);
    EXPECT_THAT([&] { client.get_json(unverified.http().url("/tvmaze/search/shows")); },
                Throws<HttpError>(Property(&HttpError::kind, HttpFailure::Tls)));
    EXPECT_THAT(clock.sleeps(), IsEmpty());
}

TEST_F(ResilientClient, CallersThatArriveTogetherGetASlotEach)
{
    // With time standing still all three callers see the same moment, so only the slots they
    // reserve can space them out: now, 0.5 s and 1.0 s later, in no fixed order.
    struct StoppedClock : FakeClock {
        Seconds monotonic() const override { return 100s; }
    } stopped;
    ResilientJsonClient paced({"Agente/1", 600s, 0, 1s, 500ms}, http, stopped);
    {
        // The futures' destructors wait for their calls, so when this block ends all sleeps are
        // recorded.
        const std::array calls{std::async(std::launch::async, get(paced)),
                               std::async(std::launch::async, get(paced)),
                               std::async(std::launch::async, get(paced))};
    }
    EXPECT_THAT(stopped.sleeps(), UnorderedElementsAre(0.5, 1.0));
}

TEST_F(ResilientClient, QuittingEndsABackOff)
{
    struct EndlessClock : Clock {
        // Reports that the back-off has begun, then really sleeps, so only the stop token can end
        // the wait in time. The latch counts from one and allows a single sleep.
        bool sleep(Seconds /*duration*/, std::stop_token stop) const override
        {
            asleep.count_down();
            return Clock::sleep(24h, stop);
        }
        mutable std::latch asleep{1};
    } endless;
    std::stop_source shutdown;
    const HttpClient stoppable(shutdown.get_token());
    ResilientJsonClient waiting(policy, stoppable, endless);
    sources.answer_next({busy("30")});

    auto call = std::async(std::launch::async, get(waiting));
    // Makes sure the stop arrives during the back-off and not before the request.
    endless.asleep.wait();
    shutdown.request_stop();
    EXPECT_THAT([&] { call.get(); }, Throws<HttpError>(Property(&HttpError::kind, HttpFailure::Aborted)));
}

TEST_F(ResilientClient, ClosingAbortsItsOwnRequestsOnly)
{
    sources.http().stall();
    auto call = std::async(std::launch::async, get(client));
    // The request must be in flight when close() is called, otherwise the abort would not be
    // tested.
    ASSERT_TRUE(sources.http().wait_for_requests(1));
    client.close();
    EXPECT_THROW(call.get(), HttpError);

    sources.http().release();
    // The service shares the HttpClient with the closed client and must still get its answer.
    EXPECT_TRUE(service->buscar_metadata("Saga", "series"));
}

} // namespace
} // namespace vesko::test
