#include "platform/services/FakeWeb.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

namespace dulcora {
namespace {

TEST(FakeWeb, ScriptedAnswersArriveOnlyFromPollAndPassTheSameChecks) {
    FakeWeb web;
    web.answer("https://p.invalid/feed.xml", {200, "<f><gTitle>a</gTitle></f>"});
    // Status 200 with an element left open: the transfer succeeds, so the "bad xml" below can only
    // come from the XML check.
    web.answer("https://p.invalid/bad.xml", {200, "<f>"});
    web.answerImage("https://p.invalid/a.png", test::gradient(3, 2));
    std::vector<std::string> log;
    web.getXml("https://p.invalid/feed.xml",
               [&](XmlAnswer a) { log.push_back(a.outcome.ok() ? "feed ok" : "feed bad"); });
    web.getXml("https://p.invalid/bad.xml", [&](XmlAnswer a) { log.push_back(toString(a.outcome.failure)); });
    web.getImage("https://p.invalid/a.png", [&](ImageAnswer a) { log.push_back(std::to_string(a.image.width)); });
    // With nothing scripted for an address, the request ends as a Network failure.
    web.post("https://p.invalid/unscripted", "", [&](TextAnswer a) { log.push_back(toString(a.outcome.failure)); });
    EXPECT_TRUE(log.empty());
    web.poll();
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
    // A refused address is reported through the callback as well, and in its turn: BadAddress
    // comes second below, after the 404 that waits for poll().
    web.post("javascript:alert(1)", "", [&](TextAnswer a) { failures.push_back(a.outcome.failure); });
    web.poll();
    EXPECT_EQ(failures, (std::vector<WebFailure>{WebFailure::HttpStatus, WebFailure::BadAddress}));
}

} // namespace
} // namespace dulcora
