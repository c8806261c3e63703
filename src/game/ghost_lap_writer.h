#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/ghost_lap.h"
#include "platform/core/background_worker.h"
#include "platform/core/result.h"

// Writes a ghost lap file on a thread of its own. Formatting a lap of
// samples and replacing the file costs several frames' worth of work; done
// in the frame the lap ends it is a hitch the player sees. writeGhostLap
// replaces the file whole, so a crash or a failed write leaves the old
// ghost as it was.
//
// One write at a time: starting one while another runs first waits for it.
// Every member belongs to the owner's thread; the worker touches only the
// job it was given, until the owner collects it.
class GhostLapWriter {
public:
    // What became of a write, with the lap time it was started with.
    struct Outcome {
        Status status = Status::success();
        float lapSeconds = 0;
    };

    GhostLapWriter() = default;
    // Waits for a write in progress; its outcome is dropped.
    ~GhostLapWriter() { (void)collect(true); }
    GhostLapWriter(const GhostLapWriter&) = delete;
    GhostLapWriter& operator=(const GhostLapWriter&) = delete;

    // Starts writing `lap` to `file`. A write still running is waited for
    // first; its outcome is returned then (and not by collect()).
    [[nodiscard]] std::optional<Outcome> start(std::filesystem::path file, GhostLap lap, float lapSeconds);
    // The outcome of the write started last, once; empty when none was
    // started since the last outcome, or (unless `wait`) while it still runs.
    [[nodiscard]] std::optional<Outcome> collect(bool wait);
    bool isPending() const { return m_isPending; }

private:
    struct Job {
        std::filesystem::path file;
        GhostLap lap;
        float lapSeconds = 0;
        Status status = Status::success();
    };

    Job m_job;
    bool m_isPending = false;
    BackgroundWorker m_worker;   // last: stopped (joined) before the job goes
};
