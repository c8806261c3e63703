#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <thread>

// A thread that runs one loop body over and over until stopped (the
// quadcopter's motor, sensor and control loops). The body decides its own
// pace with sleepMs. Bodies call no engine service other than curve
// evaluation; whatever they share with the main thread is atomic or locked.
//
// start, stop and setFailureHandler belong to the thread that owns the worker.
class BackgroundWorker {
public:
    BackgroundWorker() = default;
    // Stops the worker (see stop()).
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Runs `loopBody` repeatedly on a new thread named `name` until stop() or
    // until the body throws. A worker that is still running is stopped first.
    void start(std::string name, std::function<void(BackgroundWorker&)> loopBody);

    // Synchronous: asks the loop to end and waits for the body in progress to
    // return, so afterwards the body is not running and touches nothing.
    // Called from inside the body it only asks (a thread cannot wait for itself).
    void stop();

    // True from start() until the loop has ended (by stop() or by a failure).
    bool isRunning() const { return m_isRunning.load(std::memory_order_acquire); }
    // For long bodies that want to return early once a stop is asked for.
    bool stopRequested() const { return m_stopRequested.load(std::memory_order_acquire); }

    // Receives "Worker '<name>' stopped: <what>" when an exception escapes the
    // body, which ends the loop. Called on the worker thread, so it must not
    // call engine services: keep the text and report it from the main thread.
    // Set before start().
    void setFailureHandler(std::function<void(std::string)> handler) { m_failureHandler = std::move(handler); }

    // Sleeps the calling thread; 0 or less only yields and runs on at once.
    static void sleepMs(int ms);

private:
    void run();

    std::string m_name;
    std::function<void(BackgroundWorker&)> m_body;
    std::function<void(std::string)> m_failureHandler;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_isRunning{false};
    std::thread m_thread;
};
