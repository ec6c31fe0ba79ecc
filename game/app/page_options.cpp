/*
 * Reads the page's arguments as name and value pairs into AppOptions. ParseCount checks the
 * numbers, and the first bad argument ends the parse with BadUsage, a message and no options set.
 */
#include "game/app/page_options.h"

#include <charconv>
#include <cstddef>

namespace game {

namespace {

// A whole number from 0 up that fits an int; false for anything else.
bool ParseCount(const std::string& text, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // Rejects "" and "abc" (no number), "12x" (stops before the end), "3000000000" (too big for a
    // 32-bit int) and "-3". On failure out keeps its old value.
    if (ec != std::errc() || at != end || value < 0) return false;
    out = value;
    return true;
}

}  // namespace

ParsedOptions ParsePageOptions(const std::vector<std::string>& args) {
    AppOptions o;
    ParsedOptions result;
    auto fail = [&](const std::string& why) {
        result.exitCode = engine::ExitCode::BadUsage;
        result.message = "facesling: " + why;
        return result;
    };
    // Steps by two, a name and its value; a repeated option overwrites the earlier one.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (name != "--replay" && name != "--frames" && name != "--state-hash-every")
            return fail("the page does not take the option \"" + name + "\"");
        if (i + 1 >= args.size()) return fail(name + " needs a value");
        const std::string& value = args[i + 1];
        if (name == "--replay") {
            if (value.empty()) return fail("--replay needs a file");
            o.replayPath = value;
        } else if (!ParseCount(value, name == "--frames" ? o.frames : o.stateHashEvery)) {
            return fail(name + " wants a whole number from 0 up (got \"" + value + "\")");
        }
    }
    // Checked after the loop so the options may come in any order. Without a replay, "--frames 0"
    // is refused, but "--state-hash-every 0" passes.
    if (o.replayPath.empty() && (o.frames >= 0 || o.stateHashEvery > 0))
        return fail("--frames and --state-hash-every only go with --replay");
    result.options = o;
    return result;
}

}  // namespace game
