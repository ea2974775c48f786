#pragma once
// A host interface for a recipe module run by a test: every call the module makes to the
// shell is written down as a short text ("showBanner(1)", "analytics(Recipe 1 - Choose)"),
// and handed to `onCall` as it happens.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/MemoryStore.hpp"
#include "shell/HostInterface.hpp"

namespace dulcora::test {

// A number as the game's documents write it: 34, 0.4, -100.
inline std::string shortNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

class RecordingHost final : public HostInterface {
public:
    void showBanner(int on) override { record("showBanner(" + std::to_string(on) + ")"); }
    void setbtns(bool show, double menuX, double menuY, double muteX, double muteY) override {
        record(std::string("setbtns(") + yesNo(show) + ", " + shortNumber(menuX) + ", " + shortNumber(menuY) + ", " +
               shortNumber(muteX) + ", " + shortNumber(muteY) + ")");
    }
    void openExit() override { record("openExit()"); }
    void analytics(const std::string& name) override { record("analytics(" + name + ")"); }
    void setShowInter(bool v) override { record(std::string("setShowInter(") + yesNo(v) + ")"); }
    void goAds() override { record("goAds()"); }
    void showG(bool show, double x, double y) override {
        record(std::string("showG(") + yesNo(show) + ", " + shortNumber(x) + ", " + shortNumber(y) + ")");
    }
    LocalStore& store() override { return memory; }
    void gameCompleted() override {
        completed = true;
        record("gameCompleted()");
    }

    [[nodiscard]] int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    std::vector<std::string> calls;
    MemoryStore memory;
    bool completed = false; // the module ended the recipe
    std::function<void(const std::string&)> onCall;

private:
    static const char* yesNo(bool v) { return v ? "true" : "false"; }
    void record(std::string call) {
        if (onCall) onCall(call);
        calls.push_back(std::move(call));
    }
};

} // namespace dulcora::test
