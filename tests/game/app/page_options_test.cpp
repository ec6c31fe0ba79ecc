// The browser page's arguments: nothing for play, a replay request with its counts,
// and every other shape refused with the option named.
#include "game/app/page_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row is one command line with its expected outcome. One loop checks them all, and the row's
// description is put on the trace so a failure says which shape broke.
TEST(PageOptions, ReadsAReplayRequestAndRefusesEverythingElse) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // This pointer also picks the branch in the loop below. On a refused row the three fields
        // after it are never compared, so their values there are only fillers.
        const char* error;  // part of the message; null when accepted
        std::string replay;
        // An absent --frames is expected as -1, which keeps it apart from an explicit 0. An absent
        // --state-hash-every is expected as plain 0.
        int frames;
        int hashEvery;
    };
    const Case cases[] = {
        {"no arguments: play", {}, nullptr, "", -1, 0},
        {"a replay alone", {"--replay", "/replay/t.txt"}, nullptr, "/replay/t.txt", -1, 0},
        {"a replay with counts",
         {"--replay", "r.txt", "--frames", "10000", "--state-hash-every", "60"},
         nullptr,
         "r.txt",
         10000,
         60},
        {"zero frames", {"--replay", "r.txt", "--frames", "0"}, nullptr, "r.txt", 0, 0},
        {"a count that is not a number",
         {"--replay", "r.txt", "--frames", "lots"},
         "--frames",
         "",
         0,
         0},
        {"a negative count",
         {"--replay", "r.txt", "--state-hash-every", "-5"},
         "--state-hash-every",
         "",
         0,
         0},
        {"a count with a tail", {"--replay", "r.txt", "--frames", "12x"}, "--frames", "", 0, 0},
        {"a count past an int",
         {"--replay", "r.txt", "--frames", "99999999999"},
         "--frames",
         "",
         0,
         0},
        {"an option the page has not", {"--bot", "perfect"}, "--bot", "", 0, 0},
        {"an option without its value",
         {"--replay", "r.txt", "--frames"},
         "needs a value",
         "",
         0,
         0},
        {"counts without a replay", {"--frames", "10"}, "only go with --replay", "", 0, 0},
        {"an empty replay file", {"--replay", ""}, "--replay", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::ParsedOptions parsed = game::ParsePageOptions(c.args);
        if (c.error) {
            EXPECT_FALSE(parsed.options);
            EXPECT_EQ(parsed.exitCode, engine::ExitCode::BadUsage);
            EXPECT_NE(parsed.message.find(c.error), std::string::npos) << parsed.message;
            // A refused row ends here because there are no options to dereference.
            continue;
        }
        // This has to be an ASSERT: the next lines dereference the options. A failure therefore
        // ends the whole test and the later rows are not run.
        ASSERT_TRUE(parsed.options) << parsed.message;
        EXPECT_EQ(parsed.options->replayPath, c.replay);
        EXPECT_EQ(parsed.options->frames, c.frames);
        EXPECT_EQ(parsed.options->stateHashEvery, c.hashEvery);
    }
}

}  // namespace
