/*
 * Covers the address filter, the route check behind reachability, and web requests made to a local
 * TestServer. Web::Get returns at once with a shared request that is worked on in the background;
 * it becomes done only when the test's own thread calls Web::DeliverAnswers, which WaitFor does in
 * a loop. The request workers and the route watcher outlive a single call, so WebTest shuts the
 * web down after each test and the reachability test stops its watcher itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/net/reachability.h"
#include "platform/net/url.h"
#include "platform/net/web.h"
#include "test_server.h"

using namespace vd;
using Clock = std::chrono::steady_clock;

namespace {

// Delivers answers the way a frame does, until the request is done or the time is up.
bool WaitFor(const std::shared_ptr<WebRequest>& r, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    auto until = Clock::now() + limit;
    while (!r->done() && Clock::now() < until) {
        Web::DeliverAnswers();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // False means the limit passed first, so callers assert on this before they read the answer.
    return r->done();
}

}  // namespace

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
    // The scheme is matched in either case and a host must follow it. Spaces, quotes, newlines and
    // backticks are refused even inside the path.
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/a.json", true},
        {"HTTP://EXAMPLE.COM", true},
        {"http://127.0.0.1:8080/x?y=1", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/x", false},
        {"http:///etc/passwd", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\"--x", false},
        {"https://example.com/\n", false},
        {"https://example.com/`id`", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.ok) << c.url;
    // Nothing but the length is wrong with this address, so it tests the upper limit by itself.
    EXPECT_FALSE(IsWebAddress("https://example.com/" + std::string(5000, 'a')));
}

TEST(WebReachability, ADefaultRouteThroughARealInterfaceMeansOnline) {
    // Same layout as Linux's /proc/net/route. A default route has an all-zero destination and
    // mask; the local-only row has a nonzero destination and so leads no further than its own
    // network.
    const std::string v4Head = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string v4Default = v4Head + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string v4LocalOnly = v4Head + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const std::string v6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
        "00000400 00000002 00000000 00000003     eth0\n";
    // The destination is all zero here too, but the interface is the loopback lo, so a zero
    // destination alone must not count as online.
    const std::string v6Reject =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
        "ffffffff 00000001 00000000 00200200       lo\n";
    struct Case {
        const char* what;
        std::string v4, v6;
        bool online;
    } cases[] = {
        {"ipv4 default", v4Default, v6Reject, true},
        {"ipv6 default", v4Head, v6Default, true},
        {"local network only", v4LocalOnly, v6Reject, false},
        {"nothing at all", "", "", false},
        {"garbage", "x\ny z\n", "1 2 3\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Reachability::HasDefaultRoute(c.v4, c.v6), c.online) << c.what;
}

// The benchmarks and tools end without shutting the network down: its threads must go quietly.
TEST(WebDeathTest, AProgramThatLeavesItsNetworkThreadsRunningStillExitsCleanly) {
    // This style runs the test program afresh for the child instead of only forking it, which
    // matters when other tests may have left threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Reachability::SetMode(NetworkMode::Auto);
            Reachability::IsReachable();  // starts the route watcher
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the route watcher";
    // The request need not succeed. std::exit runs the static destructors while the workers may
    // still be busy, and the exit code must stay 0 all the same.
    EXPECT_EXIT(
        {
            auto request = Web::Get("http://127.0.0.1:9/");  // starts the request workers
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the request workers";
}

TEST(WebReachability, TheHostConfigFixesTheAnswer) {
    Reachability::SetMode(Reachability::ParseMode("offline"));
    EXPECT_FALSE(Reachability::IsReachable());
    Reachability::SetMode(Reachability::ParseMode("online"));
    EXPECT_TRUE(Reachability::IsReachable());
    EXPECT_EQ(Reachability::ParseMode("auto"), NetworkMode::Auto);
    // An unknown word falls back to Auto instead of failing.
    EXPECT_EQ(Reachability::ParseMode("sometimes"), NetworkMode::Auto);
    Reachability::SetMode(NetworkMode::Auto);
    // The result is not checked because it depends on the network of the machine running the test.
    Reachability::IsReachable();  // starts the watcher
    Reachability::Shutdown();
}

class WebTest : public ::testing::Test {
protected:
    // Runs before the server member is destroyed, so the requests are wound up while the server
    // still exists.
    void TearDown() override { Web::Shutdown(); }
    TestServer server;
};

TEST_F(WebTest, AnswersArriveOnlyWhenDelivered) {
    server.Serve("/record.json", R"({"showPromo":true})");
    WebOptions open;
    open.allowHttp = true;
    auto r = Web::Get(server.Url("/record.json"), open);
    // Ample time for a loopback answer to come in, so a request that is still not done is waiting
    // for delivery and not for the network.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(r->done()) << "an answer must wait for the main thread's delivery";
    ASSERT_TRUE(WaitFor(r));
    EXPECT_TRUE(r->answer().ok) << r->answer().error;
    EXPECT_EQ(r->answer().status, 200);
    EXPECT_EQ(r->answer().body, R"({"showPromo":true})");
}

TEST_F(WebTest, FailuresComeBackAsErrorsNeverAsBodies) {
    server.Serve("/missing", "not here", "text/plain", 404);
    server.Serve("/huge", std::string(300000, 'x'));
    server.Redirect("/to-file", "file:///etc/passwd");
    server.Redirect("/to-record", "/record.json");
    server.Serve("/record.json", "{}");
    WebOptions open;  // the test server speaks plain http
    open.allowHttp = true;
    WebOptions small = open;
    small.maxBytes = 100000;
    // Filling the table starts all the requests; the loop below then waits for them one by one.
    struct Case {
        const char* what;
        std::shared_ptr<WebRequest> request;
        bool ok;
    } cases[] = {
        {"404", Web::Get(server.Url("/missing"), open), false},
        {"body over the limit", Web::Get(server.Url("/huge"), small), false},
        {"redirect to a file", Web::Get(server.Url("/to-file"), open), false},
        {"redirect to http", Web::Get(server.Url("/to-record"), open), true},
        {"plain http not allowed", Web::Get(server.Url("/record.json")), false},
        {"not a web address", Web::Get("file:///etc/passwd"), false},
        {"nobody listening", Web::Get("http://127.0.0.1:1/x", open), false},
    };
    for (Case& c : cases) {
        ASSERT_TRUE(WaitFor(c.request)) << c.what;
        EXPECT_EQ(c.request->answer().ok, c.ok) << c.what << ": " << c.request->answer().error;
        // The 404 came with the text "not here", yet the caller must see an error and an empty
        // body.
        if (!c.ok) {
            EXPECT_FALSE(c.request->answer().error.empty()) << c.what;
            EXPECT_TRUE(c.request->answer().body.empty()) << c.what;
        }
    }
    // The one hit comes from the followed redirect. The row without allowHttp names the same path,
    // so a second hit would mean that its request was sent before being refused.
    EXPECT_EQ(server.Hits("/record.json"), 1);
}

TEST_F(WebTest, ASlowServerHoldsUpNothingAndTimesOut) {
    server.ServeSlowly("/slow", std::chrono::milliseconds(2500), "{}");
    server.Serve("/fast", "{}");
    WebOptions patient;
    // The server sleeps 2.5 s against this limit of 1 s, so the slow request has to fail.
    patient.timeoutSeconds = 1;
    patient.allowHttp = true;
    auto t0 = Clock::now();
    auto slow = Web::Get(server.Url("/slow"), patient);
    auto fast = Web::Get(server.Url("/fast"), patient);
    Web::DeliverAnswers();
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(50)) << "starting requests and delivering must not wait";
    ASSERT_TRUE(WaitFor(fast));
    EXPECT_TRUE(fast->answer().ok) << "the second worker serves while the first waits";
    // WaitFor's default of 5 s outlasts the request's own timeout, so the request ends by itself
    // before the wait does.
    ASSERT_TRUE(WaitFor(slow));
    EXPECT_FALSE(slow->answer().ok);
}
