// Command-line options of the app loop: parsed values, defaults and refusals.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <vector>

#include "engine/platform/desktop_command_line.h"

namespace engine {
namespace {

// Parses `args` as a command line; false when CLI11 or Finish refuses it.
bool Parse(std::vector<std::string> args, DesktopCommandLine& out, std::string& error) {
    CLI::App app;
    // The options are bound to `out` before parsing, so CLI11 writes the values straight into it.
    out.AddTo(app);
    // The first entry stands for the program name, which CLI11 does not treat as an option. The
    // other pointers borrow from args, which outlives the parse.
    std::vector<const char*> argv{"facesling"};
    for (auto& a : args) argv.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // Finish runs only when CLI11 has accepted the line, and it can still refuse it and give its
    // own reason.
    return out.Finish(error);
}

TEST(DesktopCommandLine, DefaultsDependOnHeadless) {
    std::string error;
    // Each command line gets its own object, so nothing parsed for one can show up as a default in
    // the other.
    DesktopCommandLine window, headless;
    ASSERT_TRUE(Parse({}, window, error));
    EXPECT_EQ(window.desc.width, 540);
    EXPECT_EQ(window.desc.height, 960);
    EXPECT_FALSE(window.desc.isHeadless);
    ASSERT_TRUE(Parse({"--headless"}, headless, error));
    EXPECT_EQ(headless.desc.width, 1080);
    EXPECT_EQ(headless.desc.height, 1920);
}

TEST(DesktopCommandLine, ScreenshotRunIsParsed) {
    std::string error;
    DesktopCommandLine cl;
    ASSERT_TRUE(Parse({"--headless", "--size", "720x1280", "--screenshot", "out.png", "--at", "2.5",
                       "--frames", "200"},
                      cl, error))
        << error;
    EXPECT_EQ(cl.desc.width, 720);
    EXPECT_EQ(cl.desc.height, 1280);
    EXPECT_EQ(cl.desc.screenshotFile, "out.png");
    EXPECT_FLOAT_EQ(cl.desc.screenshotAt, 2.5f);
    EXPECT_EQ(cl.desc.maxFrames, 200);
}

TEST(DesktopCommandLine, BadValuesAreRefusedWithAReason) {
    // The value in "--at 3" is fine by itself; it is refused because no screenshot is asked for.
    // The "-1" case does name a file, so there the negative time is the reason.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "720"}, {"--size", "0x100"},    {"--size", "100x100x3"},
        {"--size", "axb"}, {"--size", "99999x10"}, {"--at", "-1", "--screenshot", "a.png"},
        {"--at", "3"},     {"--frames", "-2"}};
    for (const auto& args : bad) {
        std::string error;
        DesktopCommandLine cl;
        EXPECT_FALSE(Parse(args, cl, error)) << args[0] << " " << args[1];
        EXPECT_FALSE(error.empty());
    }
}

TEST(DesktopCommandLine, FrameSizeParsing) {
    int w = 0, h = 0;
    // A capital X separates the numbers as well as a small one.
    EXPECT_TRUE(ParseFrameSize("1080X1920", w, h));
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
    EXPECT_FALSE(ParseFrameSize("", w, h));
    EXPECT_FALSE(ParseFrameSize("x", w, h));
    // A leading space is refused, although number parsers such as strtol would skip it.
    EXPECT_FALSE(ParseFrameSize(" 10x10", w, h));
}

}  // namespace
}  // namespace engine
