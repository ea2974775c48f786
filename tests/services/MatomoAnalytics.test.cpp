/*
 * Tests how screen views become Matomo requests: the form body, the queue, the waits between tries
 * and what a real server receives. MatomoTest drives the analytics with FakeWeb, a hand-moved
 * clock and a counting random source, so waits of many minutes pass at once and repeat exactly.
 * Its run() moves the clock and polls both sides, and the answer set on the fake endpoint decides
 * whether a view is done, dropped or tried again. The loopback tests use HelperWeb against a local
 * HTTP server instead, where request timeouts are real.
 */
#include "platform/services/MatomoAnalytics.hpp"
#include "platform/desktop/HelperWeb.hpp"
#include "platform/services/FakeWeb.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace dulcora {
namespace {

const std::string server = "https://stats.example.org/matomo/";
const std::string endpoint = server + "matomo.php";

// The form fields of a request body, percent-decoding left out: the names are what matter.
std::vector<std::string> fieldNames(const std::string& body) {
    std::vector<std::string> names;
    std::istringstream in(body);
    for (std::string pair; std::getline(in, pair, '&');) names.push_back(pair.substr(0, pair.find('=')));
    return names;
}

// Returns the value still percent-encoded, or an empty string when the name is absent. The "=" is
// part of the match, so a name cannot match a longer one: "rec" finds "rec=1" but not "record=1".
std::string field(const std::string& body, const std::string& name) {
    std::istringstream in(body);
    for (std::string pair; std::getline(in, pair, '&');)
        if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
    return {};
}

class MatomoTest : public testing::Test {
protected:
    FakeWeb m_web;
    double m_now = 0;
    std::uint32_t m_rand = 100;

    MatomoAnalytics::Options options() {
        MatomoAnalytics::Options o;
        o.server = server;
        o.gameId = "com.dulcora.cakes";
        // This lambda and the next hold a pointer to the fixture, so the analytics must not
        // outlive it; as locals of the test bodies they do not.
        o.now = [this] { return m_now; };
        o.random = [this] { return m_rand++; };
        return o;
    }
    // Game time passes in steps of 100 ms, with the loop's polls.
    void run(MatomoAnalytics& analytics, double ms) {
        // The clock moves before the polls, so analytics.poll already sees the new time. Part
        // steps round up: 250 ms makes three steps, 300 ms.
        for (double t = 0; t < ms; t += 100) {
            m_now += 100;
            m_web.poll();
            analytics.poll();
        }
    }
    // A view tried twice appears twice here, because each posted body counts.
    [[nodiscard]] std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const std::string& body : m_web.postedBodies()) names.push_back(field(body, "action_name"));
        return names;
    }
};

TEST(MatomoBody, HoldsTheSiteTheScreenAndAnAppAddressAndNothingElse) {
    // The name is encoded once for the address and again as a form value, so a space ends as %2520
    // in url but as %20 in action_name.
    EXPECT_EQ(MatomoAnalytics::requestBody("7", "com.dulcora.cakes", "Recipe 2 - Shopping", 42),
              "idsite=7&rec=1&apiv=1&action_name=Recipe%202%20-%20Shopping"
              "&url=app%3A%2F%2Fcom.dulcora.cakes%2FRecipe%25202%2520-%2520Shopping&rand=42");
    // Text from the art or the settings cannot add a field of its own.
    EXPECT_EQ(fieldNames(MatomoAnalytics::requestBody("1&uid=9", "g.h", "Menu&_id=abc", 1)),
              (std::vector<std::string>{"idsite", "rec", "apiv", "action_name", "url", "rand"}));
}

TEST_F(MatomoTest, ViewsGoOneAtATimeInOrderAndOnlyWithATracker) {
    m_web.answer(endpoint, {200, ""});
    MatomoAnalytics analytics(m_web, options());
    // Without a tracker the view is dropped rather than kept for later, so it is also absent from
    // the names sent below.
    analytics.screenView("before the tracker");
    EXPECT_EQ(analytics.queued(), 0u);
    analytics.createTracker("dulcora-site");
    // Holding the answer keeps the first request in flight while the other two views queue.
    m_web.hold(endpoint);
    for (const char* name : {"Menu", "Recipe 1 - Choose", "Recipe 1 - Shopping"}) analytics.screenView(name);
    EXPECT_EQ(m_web.postedBodies().size(), 1u) << "one request in flight at a time";
    m_web.release(endpoint);
    run(analytics, 500);
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"Menu", "Recipe%201%20-%20Choose", "Recipe%201%20-%20Shopping"}));
    EXPECT_EQ(analytics.queued(), 0u);
    for (const std::string& body : m_web.postedBodies()) EXPECT_EQ(field(body, "idsite"), "dulcora-site");
    EXPECT_NE(field(m_web.postedBodies()[0], "rand"), field(m_web.postedBodies()[1], "rand"));
}

// No server (every request fails as unreachable): the game plays on, the views wait in a
// bounded queue, and the server would see a few tries spread out, never a storm.
TEST_F(MatomoTest, UnreachableServerGetsATrickleAndTheQueueStaysBounded) {
    MatomoAnalytics analytics(m_web, options());
    analytics.createTracker("1");
    // Eighty views into 50 places push out the oldest 30, leaving 31 to 80.
    for (int i = 1; i <= 80; ++i) {
        analytics.screenView("View " + std::to_string(i));
        run(analytics, 1000);
    }
    EXPECT_EQ(analytics.queued(), 50u);
    // With the 80 s above this makes 680 s, so of the tries listed below those at 0, 30, 90, 210
    // and 450 s fit.
    run(analytics, 10 * 60 * 1000.0);
    // 90 minutes of play at most: tries after 0, 30, 90, 210, 450, 930 s, then every 10 min.
    EXPECT_LE(m_web.postedBodies().size(), 14u);
    EXPECT_GE(m_web.postedBodies().size(), 3u) << "it keeps trying";
    const std::size_t tries = m_web.postedBodies().size();

    // The server comes back: the newest 50, oldest first.
    m_web.answer(endpoint, {204, ""});
    // Reaches 1280 s, past the next try at 930 s.
    run(analytics, 10 * 60 * 1000.0);
    EXPECT_EQ(analytics.queued(), 0u);
    const auto names = sentNames();
    std::vector<std::string> expected;
    for (int i = 31; i <= 80; ++i) expected.push_back("View%20" + std::to_string(i));
    ASSERT_GT(names.size(), tries);
    EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(tries), names.end()), expected)
        << "the last try before the comeback is sent again first";
}

TEST_F(MatomoTest, RefusedViewsAreDroppedAndServerErrorsRetried) {
    MatomoAnalytics analytics(m_web, options());
    analytics.createTracker("1");
    m_web.answer(endpoint, {400, "bad"});
    analytics.screenView("Refused");
    analytics.screenView("Next");
    run(analytics, 300);
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"Refused", "Next"}))
        << "a refusal is final, the next goes at once";
    EXPECT_EQ(analytics.queued(), 0u);

    m_web.answer(endpoint, {503, "busy"});
    analytics.screenView("Busy");
    // 20 s stays inside the first wait of 30 s; the 15 s further down make 35 s and let the retry
    // go.
    run(analytics, 20000);
    EXPECT_EQ(analytics.queued(), 1u);
    EXPECT_EQ(m_web.postedBodies().size(), 3u) << "no retry before the wait is over";
    m_web.answer(endpoint, {200, ""});
    run(analytics, 15000);
    EXPECT_EQ(analytics.queued(), 0u);
    EXPECT_EQ(sentNames().back(), "Busy");
}

// Against a real HTTP server on the loopback interface, through the real web client.
TEST(MatomoLoopback, ServerSeesAFormPostWithOnlyTheViewsFields) {
    test::LocalServer local;
    local.route("/track/matomo.php", {200, "GIF89a"});
    HelperWeb web;
    MatomoAnalytics::Options o;
    o.server = local.url("/track/");
    o.gameId = "com.dulcora.cakes";
    // A fixed value lets whole bodies be compared exactly.
    o.random = [] { return 12345u; };
    MatomoAnalytics analytics(web, o);
    analytics.createTracker("3");
    analytics.screenView("Menu");
    analytics.screenView("Recipe 1 - Choose");
    // Runs until the queue is empty and no request is open. The bound ends the loop if an answer
    // never comes, and the checks below then fail.
    for (int i = 0; i < 300 && (analytics.queued() > 0 || web.pending() > 0); ++i) {
        (void)web.wait(20);
        analytics.poll();
    }
    const auto seen = local.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/track/matomo.php");
    EXPECT_EQ(seen[0].body, MatomoAnalytics::requestBody("3", "com.dulcora.cakes", "Menu", 12345));
    EXPECT_EQ(seen[1].body, MatomoAnalytics::requestBody("3", "com.dulcora.cakes", "Recipe 1 - Choose", 12345));
    for (const char* header : {"X-Forwarded-For", "Forwarded", "Cookie", "X-Real-IP"})
        EXPECT_EQ(seen[0].head.find(header), std::string::npos) << header;
}

// A server that answers too slowly costs the game nothing: the request times out in the web
// client, the view waits, and later views still queue.
TEST(MatomoLoopback, SlowServerLeavesTheViewsQueued) {
    test::LocalServer local;
    local.route("/matomo.php", {200, "", std::chrono::milliseconds(1500)});
    WebLimits limits;
    // The answer takes 1500 ms, so the request runs out of time first.
    limits.totalTimeoutMs = 200;
    HelperWeb::Options options;
    options.limits = limits;
    HelperWeb web(options);
    double now = 0;
    MatomoAnalytics::Options o;
    o.server = local.url("/");
    // This clock stays at 0, so the wait after the failed try cannot end during the test.
    o.now = [&] { return now; };
    MatomoAnalytics analytics(web, o);
    analytics.createTracker("3");
    analytics.screenView("Menu");
    ASSERT_TRUE(web.wait(3000));
    analytics.screenView("Recipe 1 - Choose");
    analytics.poll();
    EXPECT_EQ(analytics.queued(), 2u);
    EXPECT_EQ(web.pending(), 0u) << "no new try before the wait after the timeout";
}

} // namespace
} // namespace dulcora
