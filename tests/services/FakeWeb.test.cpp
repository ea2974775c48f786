/*
 * Checks a scripted web client that needs no network, and the bounded log of requests. Answers are
 * set by address before the request is made, and callbacks run only from poll(), so a test decides
 * exactly when each one arrives. Holding an address keeps its request pending across polls until
 * it is released. The log is driven directly with hand-made ids.
 */
#include "platform/services/FakeWeb.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

namespace dulcora {
namespace {

TEST(FakeWeb, ScriptedAnswersArriveOnlyFromPollAndPassTheSameChecks) {
    FakeWeb web;
    web.answer("https://p.invalid/feed.xml", {200, "<f><gTitle>a</gTitle></f>"});
    web.answer("https://p.invalid/bad.xml", {200, "<f>"});
    web.answerImage("https://p.invalid/a.png", test::gradient(3, 2));
    std::vector<std::string> log;
    web.getXml("https://p.invalid/feed.xml",
               [&](XmlAnswer a) { log.push_back(a.outcome.ok() ? "feed ok" : "feed bad"); });
    web.getXml("https://p.invalid/bad.xml", [&](XmlAnswer a) { log.push_back(toString(a.outcome.failure)); });
    web.getImage("https://p.invalid/a.png", [&](ImageAnswer a) { log.push_back(std::to_string(a.image.width)); });
    web.post("https://p.invalid/unscripted", "", [&](TextAnswer a) { log.push_back(toString(a.outcome.failure)); });
    EXPECT_TRUE(log.empty());
    web.poll();
    // One poll delivers all four in the order they were requested. The unclosed "<f>" fails
    // although its status is 200, "3" is the width of the 3 by 2 picture, and an address without a
    // script counts as a network failure.
    EXPECT_EQ(log, (std::vector<std::string>{"feed ok", "bad xml", "3", "network"}));
    EXPECT_EQ(web.records().back().failure, WebFailure::Network);
}

TEST(FakeWeb, HeldAddressCompletesOnlyAfterRelease) {
    FakeWeb web;
    web.answerImage("https://p.invalid/a.png", test::gradient(3, 2));
    web.hold("https://p.invalid/a.png");
    bool arrived = false;
    web.getImage("https://p.invalid/a.png", [&](ImageAnswer a) { arrived = a.outcome.ok(); });
    web.poll();
    // A second poll shows that the hold lasts until release() and does not merely skip one round.
    web.poll();
    EXPECT_FALSE(arrived);
    EXPECT_EQ(web.pending(), 1u);
    web.release("https://p.invalid/a.png");
    web.poll();
    EXPECT_TRUE(arrived);
}

TEST(FakeWeb, HttpErrorsAndBadAddressesFail) {
    FakeWeb web;
    web.answer("https://p.invalid/x", {404, "gone"});
    std::vector<WebFailure> failures;
    web.post("https://p.invalid/x", "", [&](TextAnswer a) { failures.push_back(a.outcome.failure); });
    web.post("javascript:alert(1)", "", [&](TextAnswer a) { failures.push_back(a.outcome.failure); });
    web.poll();
    EXPECT_EQ(failures, (std::vector<WebFailure>{WebFailure::HttpStatus, WebFailure::BadAddress}));
}

// The log every web client keeps: bounded, settled by id, and a verbose failure line that
// cannot carry a control character from an outside address onto the terminal.
TEST(WebLog, KeepsTheLastRequestsAndTellsAFailurePrintably) {
    WebLog log(true, 3);
    // Five requests go into a log of three, so ids 1 and 2 are dropped and records 0, 1 and 2
    // below are ids 3, 4 and 5.
    for (RequestId id = 1; id <= 5; ++id) log.started(id, "GET", "https://p.invalid/" + std::to_string(id));
    log.settled(1, {WebFailure::Network, 0, "gone"}); // dropped already: nothing to mark, nothing told
    testing::internal::CaptureStderr();
    log.settled(4, {WebFailure::HttpStatus, 500, "HTTP status 500\x1b[2J"});
    log.settled(5, {WebFailure::None, 200, {}});
    const std::string told = testing::internal::GetCapturedStderr();
    const auto records = log.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.front().id, 3u);
    // Id 3 was never settled; settling the dropped id 1 must not mark the oldest remaining record
    // in its place.
    EXPECT_FALSE(records[0].done);
    EXPECT_TRUE(records[1].done);
    EXPECT_EQ(records[1].status, 500);
    EXPECT_EQ(records[1].failure, WebFailure::HttpStatus);
    EXPECT_TRUE(records[2].done);
    EXPECT_NE(told.find("https://p.invalid/4 failed: http status"), std::string::npos) << told;
    EXPECT_EQ(told.find('\x1b'), std::string::npos) << "control characters reach the terminal";
    EXPECT_EQ(told.find("p.invalid/5"), std::string::npos) << "a success is not a failure line";
}

} // namespace
} // namespace dulcora
