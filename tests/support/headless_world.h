#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

// A fresh temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The test fixture of the engine: null back ends, a fixed frame duration, a
// seeded random generator, temporary documents and data folders and a log
// capture. Tests build their scene in code through scene() or load one.
class HeadlessWorld : public ::testing::Test {
protected:
    HeadlessWorld() { rebuildEngine(); }

    // A new engine (same folders: stored settings survive, as across restarts).
    void rebuildEngine(double frameSeconds = 1.0 / 60.0, std::uint64_t seed = 1);

    Engine& engine() { return *m_engine; }
    Scene& scene() { return m_engine->scene(); }
    LogCapture& logged() { return *m_capture; }
    const std::filesystem::path& documentsDir() const { return m_documents; }
    const std::filesystem::path& dataDir() const { return m_data; }

    GameObject* create(const std::string& name, GameObject* parent = nullptr) {
        return scene().createObject(name, parent);
    }
    void stepFrames(int count) { m_engine->runFrames(count); }
    // Runs frames until at least `seconds` of game time have passed, or
    // until a frame runs paused (game time then stands still).
    void stepFor(double seconds);

private:
    TempFolder m_folder;
    std::filesystem::path m_documents;
    std::filesystem::path m_data;
    std::shared_ptr<LogCapture> m_capture;
    std::unique_ptr<Engine> m_engine;
};
