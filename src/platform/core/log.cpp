#include "platform/core/log.h"

#include <algorithm>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/core/game_object.h"
#include "platform/core/rich_text.h"

struct Log::Console {
    std::shared_ptr<spdlog::logger> logger;
};

namespace {

// One console logger for the process: several engines (tests build many) share it,
// and spdlog refuses two loggers of the same name.
std::shared_ptr<spdlog::logger> consoleLogger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto made = std::make_shared<spdlog::logger>(
            "dronesim", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        made->set_pattern("%^[%l]%$ %v");
        made->set_level(spdlog::level::info);
        return made;
    }();
    return logger;
}

spdlog::level::level_enum toSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void LogCapture::write(const LogEntry& entry) { m_entries.push_back(entry); }

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : m_entries)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LogEntry& e) { return e.text == text; });
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

Log::Log() : m_console(std::make_unique<Console>(Console{consoleLogger()})) {}
Log::~Log() = default;

void Log::info(std::string_view text, const GameObject* context) { write(LogLevel::Info, text, context); }
void Log::warning(std::string_view text, const GameObject* context) { write(LogLevel::Warning, text, context); }
void Log::error(std::string_view text, const GameObject* context) { write(LogLevel::Error, text, context); }

void Log::write(LogLevel level, std::string_view text, const GameObject* context) {
    // Nobody to tell (a benchmark, a quiet headless run): no line is built.
    if (!m_isConsoleEnabled && m_sinks.empty()) return;
    LogEntry entry{level, std::string(text), context ? context->path() : std::string(), m_frame};
    if (m_isConsoleEnabled) {
        // A terminal shows colour tags as raw text; it gets the words the log
        // view shows, while the sinks keep the line exactly as logged.
        const std::string shown = plainRichText(entry.text);
        if (entry.context.empty())
            m_console->logger->log(toSpdlog(level), "{}", shown);
        else
            m_console->logger->log(toSpdlog(level), "{} [{}]", shown, entry.context);
    }
    // A sink may add or remove sinks while handling a line; walk a copy.
    auto sinks = m_sinks;
    for (auto& sink : sinks) sink->write(entry);
}

void Log::addSink(std::shared_ptr<LogSink> sink) { m_sinks.push_back(std::move(sink)); }

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}
