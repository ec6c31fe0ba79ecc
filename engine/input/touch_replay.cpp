/*
 * Converts touch recordings to and from a line-based text: a header with the version, the screen
 * size, then one line per frame with four words per touch. ToText and Parse have to agree on this
 * layout and on the phase names, and Save and Load wrap them with file access. Deltas are not
 * written; Parse rebuilds them from successive positions of the same finger. Any malformed line
 * rejects the whole replay, with an error naming the source and line.
 */
#include "engine/input/touch_replay.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <type_traits>

#include "engine/io/file/file_reader.h"
#include "engine/log/log.h"
#include "engine/math/number_text.h"

namespace engine {

namespace {

// Indexed by the value of TouchPhase, so the order must match the enum. The names are also the
// file format: changing one makes existing recordings unreadable.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};

// Shortest text that reads back to the same float, whatever the locale.
std::string FloatText(float v) {
    return ShortestText(v);
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // The qualified name picks the engine's float parser rather than this template, which
        // would call itself.
        return engine::ParseNumber(word, out);
    } else {
        // The whole word has to be consumed, so "12x" fails, as does a number too large for the
        // type.
        auto r = std::from_chars(word.data(), word.data() + word.size(), out);
        return r.ec == std::errc() && r.ptr == word.data() + word.size();
    }
}

// Splits at spaces, tabs and carriage returns, so files with Windows line ends parse the same. The
// views point into the given line and are valid only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

}  // namespace

const char* TouchReplay::PhaseName(TouchPhase phase) {
    int i = static_cast<int>(phase);
    // A value outside the enum is written as "began", which keeps the text parseable.
    return i >= 0 && i < 5 ? kPhaseNames[i] : "began";
}

std::optional<TouchPhase> TouchReplay::ParsePhase(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (name == kPhaseNames[i]) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

std::string TouchReplay::ToText() const {
    std::string out = "facesling-touches 1\n";
    out += "screen " + std::to_string(screen.width) + " " + std::to_string(screen.height) + "\n";
    for (const Frame& frame : frames) {
        // A frame without touches is written as the bare word, so the timing of idle frames
        // survives.
        out += "frame";
        for (const Touch& t : frame) {
            for (const std::string& word :
                 {std::to_string(t.fingerId), FloatText(t.position.x), FloatText(t.position.y),
                  std::string(PhaseName(t.phase))}) {
                out += ' ';
                out += word;
            }
        }
        out += "\n";
    }
    return out;
}

std::optional<TouchReplay> TouchReplay::Parse(std::string_view text, std::string_view source) {
    TouchReplay replay;
    // Last known position of each finger across frames, from which deltas are computed.
    std::map<int, Vec2> lastPosition;
    int lineNo = 0;
    bool sawHeader = false;
    // Every failure goes through here, so each is logged with the current line number before the
    // empty result is returned.
    auto fail = [&](const std::string& what) {
        Log::Error(std::string(source) + ":" + std::to_string(lineNo) + ": " + what);
        return std::nullopt;
    };
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the remaining text then becomes empty and the loop
        // ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        std::vector<std::string_view> w = Words(line);
        // Blank and comment lines are skipped but already counted, so reported line numbers match
        // the file. Words are never empty, which makes front() valid.
        if (w.empty() || w[0].front() == '#') continue;
        if (!sawHeader) {
            int version = 0;
            if (w.size() != 2 || w[0] != "facesling-touches" || !ParseNumber(w[1], version))
                return fail("expected the header \"facesling-touches 1\"");
            if (version != 1) return fail("unsupported version " + std::string(w[1]));
            sawHeader = true;
            continue;
        }
        if (w[0] == "screen") {
            if (w.size() != 3 || !ParseNumber(w[1], replay.screen.width) ||
                !ParseNumber(w[2], replay.screen.height) || replay.screen.width <= 0 ||
                replay.screen.height <= 0)
                return fail("expected \"screen <width> <height>\" with positive sizes");
            continue;
        }
        if (w[0] != "frame") return fail("unknown line \"" + std::string(w[0]) + "\"");
        // The first word is "frame", so one touch makes 5 words and two make 9; a bare "frame"
        // leaves 0 and passes as an empty frame.
        if ((w.size() - 1) % 4 != 0) return fail("a touch needs four values: id, x, y and phase");
        Frame frame;
        for (size_t i = 1; i < w.size(); i += 4) {
            Touch t;
            if (!ParseNumber(w[i], t.fingerId))
                return fail("bad finger id \"" + std::string(w[i]) + "\"");
            if (!ParseNumber(w[i + 1], t.position.x) || !ParseNumber(w[i + 2], t.position.y))
                return fail("bad position \"" + std::string(w[i + 1]) + " " +
                            std::string(w[i + 2]) + "\"");
            // A number parser may accept words such as "nan" or "inf", and one such position would
            // also spoil the finger's next delta.
            if (!std::isfinite(t.position.x) || !std::isfinite(t.position.y))
                return fail("the position \"" + std::string(w[i + 1]) + " " +
                            std::string(w[i + 2]) + "\" is not a finite number");
            std::optional<TouchPhase> phase = ParsePhase(w[i + 3]);
            if (!phase) return fail("unknown phase \"" + std::string(w[i + 3]) + "\"");
            t.phase = *phase;
            auto last = lastPosition.find(t.fingerId);
            // Began keeps a zero delta even if the finger was seen before, so a new press does not
            // jump from where the last one ended. Began at (10, 20) then moved to (13, 24) gives a
            // delta of (3, 4). A finger first seen in another phase also gets zero.
            if (t.phase != TouchPhase::Began && last != lastPosition.end())
                t.deltaPosition = t.position - last->second;
            lastPosition[t.fingerId] = t.position;
            frame.push_back(t);
        }
        replay.frames.push_back(std::move(frame));
    }
    if (!sawHeader) {
        lineNo = 1;
        return fail("expected the header \"facesling-touches 1\"");
    }
    return replay;
}

std::optional<TouchReplay> TouchReplay::Load(const std::filesystem::path& file) {
    std::string error;
    // The reader is given a size limit for replays, and its error text goes into the log.
    std::optional<std::string> text = ReadWholeTextFile(file, file_limits::kReplay, error);
    if (!text) {
        Log::Error("Touch replay cannot be read: " + error + ".");
        return std::nullopt;
    }
    return Parse(*text, file.string());
}

bool TouchReplay::Save(const std::filesystem::path& file) const {
    // Binary mode keeps the line ends as written on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToText();
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the check below.
    out.close();
    if (!out) {
        Log::Error("Touch replay " + file.string() + " cannot be written.");
        return false;
    }
    return true;
}

}  // namespace engine
