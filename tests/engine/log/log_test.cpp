/*
 * Checks that a LogCapture records what is logged while it lives and that level names parse
 * strictly. The stderr level is shared by the whole program: a capture changes it and puts it
 * back, so the first test sets a known level beforehand.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"

using namespace engine;

TEST(Log, CaptureRecordsEveryLevelAndRestoresStderrLevel) {
    // Any level but Off would do: the check after the block must tell a restored level from one
    // left at Off.
    Log::SetStderrLevel(LogLevel::Warning);
    {
        LogCapture log;
        EXPECT_EQ(Log::StderrLevel(), LogLevel::Off) << "expected noise stays off stderr";
        Log::Info("loaded 3 faces");
        Log::Warning("no sound device");
        Log::Error("Scene \"x\" failed");
        ASSERT_EQ(log.Lines().size(), 3u);
        EXPECT_TRUE(log.Has(LogLevel::Info, "loaded 3 faces"));
        EXPECT_FALSE(log.Has(LogLevel::Error, "loaded 3 faces")) << "the level must match";
        EXPECT_FALSE(log.Has(LogLevel::Info, "loaded 3")) << "Has wants the whole text";
        // Count looks for a part of the text, where Has compares all of it.
        EXPECT_EQ(log.Count(LogLevel::Error, "\"x\""), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "sound"), 1);
        log.Clear();
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(Log::StderrLevel(), LogLevel::Warning);
    Log::Info("nobody listens");  // no sink left: must not crash
    Log::SetStderrLevel(LogLevel::Info);
}

TEST(Log, NestedCapturesBothSeeLines) {
    LogCapture outer;
    {
        LogCapture inner(false);
        Log::Warning("both");
        EXPECT_EQ(inner.Count(LogLevel::Warning, "both"), 1);
    }
    Log::Warning("outer only");
    // "both" reached this capture although the inner one recorded it too.
    EXPECT_EQ(outer.Lines().size(), 2u);
}

TEST(Log, ParseLevelAcceptsOnlyKnownNames) {
    struct Case {
        const char* text;
        bool ok;
        LogLevel level;
    };
    for (Case c : {Case{"info", true, LogLevel::Info}, Case{"warning", true, LogLevel::Warning},
                   Case{"error", true, LogLevel::Error}, Case{"off", true, LogLevel::Off},
                   Case{"INFO", false, LogLevel::Error}, Case{"", false, LogLevel::Error},
                   Case{"warn", false, LogLevel::Error}}) {
        // Preset to Error, so the refused names show that a failed parse leaves out untouched.
        LogLevel out = LogLevel::Error;
        EXPECT_EQ(Log::ParseLevel(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.level) << c.text;
        if (c.ok) {
            EXPECT_STREQ(Log::LevelName(out), c.text);
        }
    }
}
