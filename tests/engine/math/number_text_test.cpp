// Numbers as text: what is written reads back to the same value, and parsing takes the
// whole text or nothing.
#include "engine/math/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(NumberText, FloatsReadBackExactly) {
    for (float v : {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, -123.456f, 1e30f, 1e-30f,
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}) {
        std::string text = ShortestText(v);
        // Starts at a value absent from the list, so a parse that reports success without storing
        // a result fails the comparison.
        float back = 1.0f;
        ASSERT_TRUE(ParseNumber(text, back)) << text;
        EXPECT_EQ(back, v) << text;
    }
    // The nearest float to 0.1 is really about 0.100000001; the shortest text that still reads
    // back to it is enough, and a whole number gets no decimal point.
    EXPECT_EQ(ShortestText(0.1f), "0.1");
    EXPECT_EQ(ShortestText(2.0f), "2");
}

TEST(NumberText, DoublesKeepSeventeenDigits) {
    // Seventeen significant digits tell apart two different doubles, which is why 0.1 shows its
    // rounding tail while 1234.5, exact in binary, gets no padding zeros.
    EXPECT_EQ(Precise17Text(0.1), "0.10000000000000001");
    EXPECT_EQ(Precise17Text(1234.5), "1234.5");
    double back = 0.0;
    ASSERT_TRUE(ParseNumber(Precise17Text(1.0 / 7.0), back));
    EXPECT_EQ(back, 1.0 / 7.0);
}

TEST(NumberText, ParsingRefusesAnythingButAWholeNumber) {
    struct Case {
        const char* text;
        bool isNumber;
        double value;
    };
    const Case cases[] = {
        {"12.5", true, 12.5}, {"-3", true, -3.0}, {"1e3", true, 1000.0}, {"", false, 0},
        {"+1", false, 0},     {" 1", false, 0},   {"1 ", false, 0},      {"1,5", false, 0},
        {"abc", false, 0},    {"1.5x", false, 0}, {"-", false, 0},
    };
    for (const Case& c : cases) {
        // The marker -99 is not a value in the table, so finding it after a refusal shows that
        // nothing was stored, even for "1.5x", whose first characters do form a number.
        double d = -99.0;
        float f = -99.0f;
        EXPECT_EQ(ParseNumber(c.text, d), c.isNumber) << "'" << c.text << "'";
        EXPECT_EQ(ParseNumber(c.text, f), c.isNumber) << "'" << c.text << "'";
        if (c.isNumber) {
            EXPECT_EQ(d, c.value) << c.text;
        } else {
            EXPECT_EQ(d, -99.0) << "untouched on failure: '" << c.text << "'";
        }
    }
}

}  // namespace
}  // namespace engine
