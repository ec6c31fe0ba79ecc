/*
 * Sends each line to stderr if its level is high enough, and to every registered sink whatever its
 * level. The sinks and the stderr threshold sit in one process-wide state without a lock, so
 * threads must not use it at the same time. Sinks are held as plain pointers and must be removed
 * before they die, which LogCapture does in its destructor.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    LogLevel stderrLevel = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so logging also works during the static initialisation of other source
    // files.
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Without the second test, a line written at level Off would still pass a threshold of Off.
    if (level >= s.stderrLevel && level != LogLevel::Off) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    // A sink must not add or remove sinks from inside its Write, as that would invalidate this
    // loop.
    for (LogSink* sink : s.sinks) sink->Write(level, text);
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}
LogLevel Log::StderrLevel() {
    return State().stderrLevel;
}

// Matching is exact and case-sensitive; on failure `out` keeps its value.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
        {"info", LogLevel::Info},
        {"warning", LogLevel::Warning},
        {"error", LogLevel::Error},
        {"off", LogLevel::Off}};
    for (auto& [name, level] : kNames) {
        if (text == name) {
            out = level;
            return true;
        }
    }
    return false;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "off";
    }
}

LogCapture::LogCapture(bool silenceStderr)
    : previousStderrLevel_(Log::StderrLevel()), silenced_(silenceStderr) {
    // The old level was saved in the initialiser list, before this change. Nested captures must
    // end in reverse order for the original level to come back.
    if (silenced_) Log::SetStderrLevel(LogLevel::Off);
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(this);
    if (silenced_) Log::SetStderrLevel(previousStderrLevel_);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
