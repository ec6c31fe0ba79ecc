/*
 * Turns the command line into an AppOptions value or into a message with an exit code. CLI11 fills
 * the plain fields and runs the range checks, while size, bot and log level arrive as text and are
 * converted afterwards. Checks that span several options come last, once every value is known. The
 * options are put into the result only when all of this has passed, so a caller can test that one
 * field.
 */
#include "game/app/app_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

#include "engine/math/number_text.h"

namespace game {

namespace {

constexpr int kLargestSide = 16384;  // pixels: beyond any framebuffer a GPU gives

// A side of "WxH": digits only, no sign, space or suffix, 1 to kLargestSide.
bool ParseSide(std::string_view text, int& out) {
    // from_chars takes a leading minus for an int, so the first character is tested here and "-5"
    // is refused as text.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "1080p" stops at the p and is refused. A number too large
    // for an int comes back as an error code.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    if (v < 1 || v > kLargestSide) return false;
    out = v;
    return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int a = 0, b = 0;
    // The split is at the first x, so in "1080x1920x3" the second side is "1920x3" and fails. The
    // sides go into locals first, which leaves w and h untouched unless both are good.
    if (!ParseSide(std::string_view(text).substr(0, x), a) ||
        !ParseSide(std::string_view(text).substr(x + 1), b))
        return false;
    w = a;
    h = b;
    return true;
}

}  // namespace

const char* BotKindName(BotKind kind) {
    switch (kind) {
        case BotKind::Perfect:
            return "perfect";
        case BotKind::Sloppy:
            return "sloppy";
        case BotKind::Random:
            return "random";
        case BotKind::Decoy:
            return "decoy";
        default:
            return "none";
    }
}

ParsedOptions ParseAppOptions(int argc, const char* const* argv) {
    AppOptions o;
    std::string size, bot, logLevel = "info";
    CLI::App app{"Facesling: sling the face parts onto the face."};
    app.add_flag("--headless", o.headless, "Run without a window (virtual clock, no sound)");
    // Checks run only on values that are given, so the default of -1 stands for "no limit" and
    // cannot be typed. 0 frames is accepted here, while --levels below starts at 1.
    app.add_option("--frames", o.frames, "Quit after this many frames")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--size", size,
                   "Framebuffer size WxH (default 540x960 window, 1080x1920 headless)");
    app.add_option("--bot", bot, "Let a bot play: perfect, sloppy, random or decoy");
    app.add_option("--levels", o.levels, "Quit after the bot has finished this many levels")
        ->check(CLI::PositiveNumber);
    app.add_option("--prefs", o.prefsPath, "Saved progress file");
    app.add_option("--assets", o.assetsDir, "Assets folder");
    app.add_option("--screenshot", o.screenshotPath, "Write a PNG of the frame at --at seconds");
    // Checked here, before conversion: "inf", "nan" and 1e300 would otherwise pass
    // or be refused with a range no person reads.
    app.add_option("--at", o.screenshotAt, "Game time of the screenshot, seconds")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                float v = 0.0f;
                if (engine::ParseNumber(text, v) && std::isfinite(v) && v >= 0.0f) return "";
                return "wants a finite number of seconds, 0 or more (got \"" + text + "\")";
            },
            "SECONDS"));
    app.add_option("--record", o.recordPath, "Record the touches to this file");
    app.add_option("--replay", o.replayPath, "Play the touches recorded in this file");
    app.add_option("--probe", o.probePath,
                   "At exit, write the game's state (level, every face part) as JSON here");
    app.add_option("--log-level", logLevel, "info, warning, error or off");
    app.add_option("--seed", o.seed, "Seed of the random and sloppy bots");
    app.add_flag("--bot-saves-pictures", o.botSavesPictures,
                 "The bot taps Save picture on every end screen (a picture each level)");
    app.add_option("--state-hash-every", o.stateHashEvery,
                   "Print a hash of the game's state every N frames (replay checks)")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
    // The default of 0 lies outside the checked range, which lets later code tell "not given" from
    // any share the user can ask for.
    app.add_option("--render-scale", o.renderScale,
                   "Draw the 3D scene at this share of the window, 0.5 to 1 (default: chosen "
                   "from frame times)")
        ->check(CLI::Range(0.5f, 1.0f));

    ParsedOptions result;
    try {
        // CallForHelp derives from ParseError, so it has to be caught first, or --help would end
        // as bad usage. It leaves the exit code at Ok with the options empty: print the text and
        // leave.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = engine::ExitCode::BadUsage;
        result.message =
            std::string("facesling: ") + e.what() + "\nRun with --help for the options.";
        return result;
    }
    // Fills the shared result and returns a copy of it, so each check below can report and leave
    // in one statement. The options in it are still empty at this point.
    auto fail = [&](const std::string& why) {
        result.exitCode = engine::ExitCode::BadUsage;
        result.message = "facesling: " + why + "\nRun with --help for the options.";
        return result;
    };
    // A path given empty is a mistake (an unset shell variable, say), not "the default".
    for (const char* flag :
         {"--prefs", "--assets", "--screenshot", "--record", "--replay", "--probe"}) {
        // The count tells a flag given with an empty value from one not given at all, which the
        // empty string alone could not.
        if (app.count(flag) == 0) continue;
        const std::string& value = app[flag]->as<std::string>();
        if (value.empty()) return fail(std::string(flag) + " needs a path (got an empty one)");
    }
    if (app.count("--size") > 0 && !ParseSize(size, o.width, o.height))
        return fail("--size wants WIDTHxHEIGHT, each 1 to " + std::to_string(kLargestSide) +
                    ", for example 1080x1920 (got \"" + size + "\")");

    static const std::map<std::string, BotKind> kBots = {{"perfect", BotKind::Perfect},
                                                         {"sloppy", BotKind::Sloppy},
                                                         {"random", BotKind::Random},
                                                         {"decoy", BotKind::Decoy}};
    if (!bot.empty()) {
        auto it = kBots.find(bot);
        if (it == kBots.end())
            return fail("--bot must be perfect, sloppy, random or decoy (got \"" + bot + "\")");
        o.bot = it->second;
    }
    // The default "info" takes the same path as a typed level, so there is one place that turns
    // names into levels.
    if (!engine::Log::ParseLevel(logLevel, o.logLevel))
        return fail("--log-level must be info, warning, error or off (got \"" + logLevel + "\")");
    // A bot, a replay and a live pointer would compete for the same touches, and recording a
    // replay would only copy it.
    if (!o.recordPath.empty() && !o.replayPath.empty())
        return fail("--record and --replay cannot be used together");
    if (o.bot != BotKind::None && !o.replayPath.empty())
        return fail("--bot and --replay cannot be used together");
    if (o.botSavesPictures && o.bot == BotKind::None)
        return fail("--bot-saves-pictures needs a --bot");
    result.options = o;
    return result;
}

}  // namespace game
