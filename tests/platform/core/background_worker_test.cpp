/*
 * Checks starting, stopping and failing of BackgroundWorker, which calls its body over and over on
 * another thread until it is stopped or the body throws. The tests wait through eventually() for a
 * sign set by the body, call stop(), and then read what the body wrote. Those reads rely on stop()
 * returning only after the last body has ended.
 */
#include "platform/core/background_worker.h"

#include <array>
#include <chrono>
#include <mutex>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Waits for a condition the workers bring about; the limit only keeps a
// broken worker from hanging the run.
template <class Condition>
bool eventually(Condition condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        // Looked at only after the condition has failed, so a condition that already holds
        // succeeds whatever the time.
        if (std::chrono::steady_clock::now() > limit) return false;
        BackgroundWorker::sleepMs(1);
    }
    return true;
}

TEST(BackgroundWorker, SeveralRunAtOnceAndNothingRunsAfterStop) {
    // Plain ints, not atomics: ThreadSanitizer reports a race if stop() ever
    // returns while a body may still write.
    std::array<int, 3> counts{};
    // Atomic, unlike the counts, because the test reads these while the bodies are still running.
    std::array<std::atomic<bool>, 3> hasStarted{};
    // Declared after the arrays, so the workers are destroyed first, while what their bodies write
    // to still exists.
    std::array<BackgroundWorker, 3> workers;
    for (std::size_t i = 0; i < workers.size(); ++i)
        workers[i].start("counter " + std::to_string(i), [&, i](BackgroundWorker&) {
            ++counts[i];
            hasStarted[i] = true;
            // The first worker asks for no pause and the others for 1 ms, so stop() meets bodies
            // at different paces.
            BackgroundWorker::sleepMs(i == 0 ? 0 : 1);
        });
    ASSERT_TRUE(eventually([&] { return hasStarted[0] && hasStarted[1] && hasStarted[2]; }));

    for (auto& worker : workers) {
        worker.stop();
        EXPECT_FALSE(worker.isRunning());
    }
    // Copied once all three have stopped; a body still running would raise a count during the 20
    // ms below.
    const std::array<int, 3> atStop = counts;
    BackgroundWorker::sleepMs(20);
    EXPECT_EQ(counts, atStop);
}

TEST(BackgroundWorker, StopWaitsForTheBodyInProgress) {
    std::atomic<bool> isInBody{false};
    std::atomic<int> finishedBodies{0};
    BackgroundWorker worker;
    worker.start("slow", [&](BackgroundWorker& self) {
        isInBody = true;
        while (!self.stopRequested()) BackgroundWorker::sleepMs(1);
        // If stop() returned during this wait, the checks after it would find isInBody still true
        // and no finished body.
        BackgroundWorker::sleepMs(20);   // still busy after the stop request
        finishedBodies.fetch_add(1);
        isInBody = false;
    });
    ASSERT_TRUE(eventually([&] { return isInBody.load(); }));
    worker.stop();
    EXPECT_FALSE(isInBody);
    // Exactly one: no further body may begin once the stop was requested.
    EXPECT_EQ(finishedBodies, 1);

    worker.start("slow again", [&](BackgroundWorker&) { finishedBodies.fetch_add(1); });
    // The count is 1 from the first run, so more than 1 means that the new body has run.
    ASSERT_TRUE(eventually([&] { return finishedBodies > 1; })) << "a stopped worker can start again";
}

TEST(BackgroundWorker, AnEscapingExceptionEndsTheLoopAndIsReported) {
    std::mutex mutex;
    std::vector<std::string> failures;
    int iterations = 0;
    BackgroundWorker worker;
    worker.setFailureHandler([&](std::string text) {
        std::lock_guard lock(mutex);
        failures.push_back(std::move(text));
    });
    worker.start("motors", [&](BackgroundWorker&) {
        if (++iterations == 3) throw std::runtime_error("rotor jammed");
    });
    ASSERT_TRUE(eventually([&] { return !worker.isRunning(); }));
    // The loop has already ended by itself; stop() has to cope with that, and it comes before the
    // plain int is read.
    worker.stop();
    EXPECT_EQ(iterations, 3);
    std::lock_guard lock(mutex);
    // The report joins the name given to start() with the text of the exception.
    EXPECT_EQ(failures, std::vector<std::string>{"Worker 'motors' stopped: rotor jammed"});
}

}  // namespace
