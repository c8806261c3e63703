/*
 * Gives a test a private temporary folder and an engine that runs frame by frame on a fixed clock,
 * without window or console output. Rebuilding swaps the engine but keeps the folder, so stored
 * files carry over.
 */
#include "support/headless_world.h"

#include <atomic>
#include <unistd.h>

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, the counter the folders within
    // one.
    m_path = std::filesystem::temp_directory_path() /
             ("dronesim-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void HeadlessWorld::rebuildEngine(double frameSeconds, std::uint64_t seed) {
    m_documents = m_folder.path() / "documents";
    m_data = m_folder.path() / "data";
    // The old engine goes before the new one opens the same folders.
    m_engine.reset();
    EngineOptions options;
    options.clock = std::make_unique<FixedClock>(frameSeconds);
    options.folders = UserFolders::at(m_documents, m_data);
    options.seed = seed;
    options.workerMode = WorkerMode::Lockstep;
    options.isHeadless = true;
    options.logToConsole = false;
    m_engine = std::make_unique<Engine>(std::move(options));
    // A fresh capture, so messages of the previous engine are not counted.
    m_capture = std::make_shared<LogCapture>();
    m_engine->log().addSink(m_capture);
}

void HeadlessWorld::stepFor(double seconds) {
    // Ten steps of 0.1 add up to slightly less than 1; without the small allowance an eleventh
    // frame would run.
    double end = m_engine->time().timeAsDouble() + seconds - 1e-9;
    // Paused frames pass no game time: a pause ends the wait.
    while (m_engine->time().timeAsDouble() < end && !m_engine->isQuitRequested() && !m_engine->isPaused())
        m_engine->runFrame();
}
