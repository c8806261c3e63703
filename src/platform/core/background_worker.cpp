#include "platform/core/background_worker.h"

#include <chrono>
#include <exception>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace {
// The worker whose body this thread runs. stop() from inside a body must not
// read m_thread: the owner may still be storing it in start() while the new
// thread is already running its first round.
thread_local const BackgroundWorker* t_runningWorker = nullptr;
}   // namespace

BackgroundWorker::~BackgroundWorker() { stop(); }

void BackgroundWorker::start(std::string name, std::function<void(BackgroundWorker&)> loopBody) {
    stop();
    m_name = std::move(name);
    m_body = std::move(loopBody);
    m_stopRequested.store(false, std::memory_order_release);
    m_isRunning.store(true, std::memory_order_release);
    m_thread = std::thread([this] { run(); });
}

void BackgroundWorker::stop() {
    m_stopRequested.store(true, std::memory_order_release);
    if (t_runningWorker == this || !m_thread.joinable()) return;
    m_thread.join();
}

void BackgroundWorker::sleepMs(int ms) {
    if (ms <= 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void BackgroundWorker::run() {
#if defined(__linux__)
    // Shown by debuggers and top; Linux allows 15 characters.
    pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
#endif
    t_runningWorker = this;
    std::string failure;
    try {
        while (!m_stopRequested.load(std::memory_order_acquire)) m_body(*this);
    } catch (const std::exception& e) {
        failure = "Worker '" + m_name + "' stopped: " + e.what();
    } catch (...) {
        failure = "Worker '" + m_name + "' stopped: unknown exception";
    }
    if (!failure.empty() && m_failureHandler) {
        // An exception leaving a thread would end the process.
        try {
            m_failureHandler(failure);
        } catch (...) {
        }
    }
    m_isRunning.store(false, std::memory_order_release);
}
