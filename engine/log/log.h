#pragma once
// The engine's log: info, warning and error lines sent to every registered sink.
// The game's messages keep exact texts, so tests read them back through LogCapture.
// The sink list is process-wide on purpose: every layer may log without plumbing.
//
// How things fail, in three tiers; each message says what failed and where:
// - Warning: bad data that is skipped; the game goes on. An asset a scene names that
//   is not there (the field stays empty), a model part the importer does not read, a
//   save folder that cannot be written (progress is kept in memory).
// - Error: a failure that aborts the current load or frame step, and the caller is
//   told (a false, a null, an exit code): a scene file that does not parse (the old
//   scene stays), a model that cannot be read, a corrupt save (kept aside; the game
//   starts fresh), no assets or no display at start (the exit codes in
//   engine/platform/platform.h).
// - Programming error: a state or index only a bug can produce, such as an index past
//   a list the caller walks by its own count. Checked by FACESLING_ASSERT
//   (engine/log/assert.h) in debug builds, never logged; bad input never reaches one,
//   because it is caught as a warning or an error first.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

class Log {
  public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Lines below this level are not printed to stderr (sinks still see them).
    static void SetStderrLevel(LogLevel level);
    static LogLevel StderrLevel();
    // Parses "info", "warning", "error", "off"; false when the text is none of them.
    static bool ParseLevel(std::string_view text, LogLevel& out);
    static const char* LevelName(LogLevel level);
};

// Records every line while alive; by default also keeps expected noise off stderr.
class LogCapture final : public LogSink {
  public:
    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some line at `level` equals `text` exactly.
    bool Has(LogLevel level, std::string_view text) const;
    // Number of lines at `level` that contain `fragment`.
    int Count(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    LogLevel previousStderrLevel_;
    bool silenced_;
};

}  // namespace engine
