/*
 * Runs real programs through runChild and real jobs through Worker, checking how results, output
 * and stop requests come back. runChild blocks its caller until the child ends or the stop token
 * fires, so the stop test asks from a second thread. Worker runs jobs on its own thread and hands
 * each returned completion to poll(), which runs it on the polling thread.
 */
#include "platform/desktop/ChildProcess.hpp"
#include "platform/desktop/Worker.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

#include <signal.h>

namespace dulcora {
namespace {

TEST(ChildProcess, ArgumentsReachTheProgramVerbatimWithNoShell) {
    test::ScratchFolder folder;
    ChildOptions options;
    options.captureOutput = true;
    const std::string trap = "$(touch " + (folder / "pwned").string() + ")";
    // printf reuses its format for each remaining argument, so four arguments give four pieces
    // ending in "|". A shell would have expanded the trap and the star, and split at the
    // semicolon.
    const ChildResult result = runChild({"printf", "%s|", "a b", trap, "; echo hi", "*"}, {}, options);
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.output, "a b|" + trap + "|; echo hi|*|");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(ChildProcess, ExitCodesAndMissingProgramsAreTold) {
    test::ScratchFolder folder;
    const auto script = test::writeScript(folder / "three", "exit 3");
    const ChildResult three = runChild({script.string()});
    EXPECT_EQ(three.state, ChildResult::State::Exited);
    EXPECT_EQ(three.exitCode, 3);
    EXPECT_EQ(runChild({(folder / "absent").string()}).state, ChildResult::State::NotStarted);
    // An empty argument list names no program, so it gives the same state as a missing file.
    EXPECT_EQ(runChild({}).state, ChildResult::State::NotStarted);
}

TEST(ChildProcess, OutputIsCappedButTheChildIsNeverStuckOnAFullPipe) {
    ChildOptions options;
    options.captureOutput = true;
    options.maxOutput = 10;
    // 300000 bytes is more than a Linux pipe holds by default (65536), so head can finish only if
    // the reader keeps draining after the 10 bytes it stores.
    const ChildResult result = runChild({"head", "-c", "300000", "/dev/zero"}, {}, options);
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.output.size(), 10u);
}

TEST(ChildProcess, EnvironmentOverridesReachTheChild) {
    ChildOptions options;
    options.captureOutput = true;
    options.environment = {"LC_ALL=C", "DULCORA_PROBE=yes"};
    const ChildResult result = runChild({"sh", "-c", "echo \"$DULCORA_PROBE $LC_ALL\""}, {}, options);
    EXPECT_EQ(result.output, "yes C\n");
}

TEST(ChildProcess, StopEndsAWaitingChild) {
    test::ScratchFolder folder;
    const auto pidFile = folder / "pid";
    // $$ is the shell's own pid and exec keeps it, so the file names the sleeping process itself.
    const auto script = test::writeScript(folder / "wait", "echo $$ > '" + pidFile.string() + "'\nexec sleep 30");
    std::stop_source stop;
    std::thread stopper([&] {
        // Waits at most about 2 seconds (400 times 5 ms), then asks for the stop anyway, so a
        // script that fails to start cannot leave the thread looping.
        for (int i = 0; i < 400 && !std::filesystem::exists(pidFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop.request_stop();
    });
    const ChildResult result = runChild({script.string()}, stop.get_token());
    stopper.join();
    EXPECT_EQ(result.state, ChildResult::State::Abandoned);
    // Signal 0 only probes for the pid. A killed child that nobody waited for would still be
    // found, so a failing probe shows it was reaped too.
    EXPECT_NE(::kill(std::stoi(test::readText(pidFile)), 0), 0) << "killed and reaped";
}

TEST(Worker, CompletionsRunOnThePollingThreadInOrder) {
    Worker worker;
    std::vector<int> order;
    const auto loop = std::this_thread::get_id();
    bool onLoop = true;
    for (int i = 0; i < 3; ++i)
        worker.post([&, i](std::stop_token) {
            return Worker::Completion([&, i] {
                onLoop = onLoop && std::this_thread::get_id() == loop;
                order.push_back(i);
            });
        });
    // Bounded to roughly a second (500 times 2 ms), so a lost completion fails the order check
    // below instead of hanging the test.
    for (int i = 0; i < 500 && worker.pending() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        worker.poll();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(onLoop);
}

TEST(Worker, DestroyingItStopsTheRunningJobAndDropsItsCompletion) {
    bool completed = false;
    std::atomic<bool> sawStop{false};
    // Lets the test hold the worker's scope open until the job has begun; otherwise the destructor
    // could run before there is a running job to stop. The flags are declared outside that scope
    // because the job writes to them while the worker is being destroyed.
    std::atomic<bool> running{false};
    {
        Worker worker;
        worker.post([&](std::stop_token stop) {
            running = true;
            while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawStop = true;
            return Worker::Completion([&] { completed = true; });
        });
        while (!running) std::this_thread::yield();
    }
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(completed);
}

} // namespace
} // namespace dulcora
