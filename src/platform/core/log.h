#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

enum class LogLevel { Info, Warning, Error };

// One logged line. The text is kept byte for byte as given (rich-text tags such
// as "<color=red>" and non-ASCII text such as "•" included): tests and the log
// view compare it exactly.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;   // path of the context object, empty when none was given
    std::int64_t frame = 0;
};

// Receives every line after the console. Sinks are called on the thread that logs.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& entry) = 0;
};

// Keeps every line in memory, so tests (and the headless report) can assert on
// exact texts.
class LogCapture : public LogSink {
public:
    void write(const LogEntry& entry) override;
    const std::vector<LogEntry>& entries() const { return m_entries; }
    // Texts of one level, in logged order.
    std::vector<std::string> texts(LogLevel level) const;
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    void clear() { m_entries.clear(); }

private:
    std::vector<LogEntry> m_entries;
};

// The engine's log: information, warnings and errors, each with an optional
// context object. Lines go to the console through spdlog (unless switched off)
// with their rich-text tags removed, and to every added sink as given. Main
// thread only.
class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view text, const GameObject* context = nullptr);
    void warning(std::string_view text, const GameObject* context = nullptr);
    void error(std::string_view text, const GameObject* context = nullptr);
    void write(LogLevel level, std::string_view text, const GameObject* context = nullptr);

    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);
    // Console output on or off; sinks get every line either way.
    void setConsoleEnabled(bool isEnabled) { m_isConsoleEnabled = isEnabled; }
    // The frame number stamped on each entry (the engine keeps it current).
    void setFrame(std::int64_t frame) { m_frame = frame; }

private:
    struct Console;
    std::unique_ptr<Console> m_console;
    std::vector<std::shared_ptr<LogSink>> m_sinks;
    bool m_isConsoleEnabled = true;
    std::int64_t m_frame = 0;
};

// Text of a level as it appears in reports: "info", "warning", "error".
std::string_view logLevelName(LogLevel level);
