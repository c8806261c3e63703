#include "game/ghost_lap_writer.h"

#include <utility>

std::optional<GhostLapWriter::Outcome> GhostLapWriter::start(std::filesystem::path file, GhostLap lap,
                                                             float lapSeconds) {
    std::optional<Outcome> previous = collect(true);
    m_job.file = std::move(file);
    m_job.lap = std::move(lap);
    m_job.lapSeconds = lapSeconds;
    // Stands if the write never finishes (it threw; the worker caught it).
    m_job.status = Status::failure("the write ended without finishing");
    m_isPending = true;
    m_worker.start("GhostLapWriter", [this](BackgroundWorker& self) {
        m_job.status = writeGhostLap(m_job.file, m_job.lap);
        self.stop();   // once: from inside it only asks
    });
    return previous;
}

std::optional<GhostLapWriter::Outcome> GhostLapWriter::collect(bool wait) {
    if (!m_isPending || (!wait && m_worker.isRunning())) return std::nullopt;
    // Not stop() at once: asked before its first round, the worker would end
    // without writing. The body ends its own loop after one write.
    while (m_worker.isRunning()) BackgroundWorker::sleepMs(0);
    m_worker.stop();   // joins, so the job's status is the worker's last word
    m_isPending = false;
    m_job.lap = GhostLap();
    return Outcome{std::move(m_job.status), m_job.lapSeconds};
}
