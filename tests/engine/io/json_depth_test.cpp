// The JSON depth check run before parsing: nesting up to the limit passes, one level
// more is refused with its place, and brackets inside strings do not count.
#include "engine/io/json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nested(3) gives "[[[]]]": the deepest point lies in the middle, and the opener of level n is at
// byte n - 1.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

}  // namespace

TEST(JsonDepth, RefusesNestingBeyondTheLimitOutsideStrings) {
    struct Case {
        const char* name;
        std::string text;
        int limit;
        bool isAccepted;
        std::string error;
    };
    // Places count from 0 and name the first opener past the limit: with limit 4, the fifth
    // bracket of Nested(5) is byte 4. In the escaped backslash case the string closes at byte 4,
    // the brackets at 7 and 8 open levels 2 and 3, and 8 is reported.
    const Case cases[] = {
        {"flat", R"({"a": 1, "b": [1, 2]})", 2, true, ""},
        {"at the limit", Nested(4), 4, true, ""},
        {"one past", Nested(5), 4, false, "nest deeper than 4 levels (at byte 4)"},
        {"objects count too", R"({"a": {"b": {"c": {}}}})", 3, false, "deeper than 3 levels"},
        {"brackets in a string", R"(["[[[[{{{{"])", 1, true, ""},
        {"escaped quote stays in the string", R"(["\"[[[[", 1])", 1, true, ""},
        {"escaped backslash ends before the quote", R"(["\\", [[1]]])", 2, false, "(at byte 8)"},
        {"closers alone do not go below zero", "]]]]" + Nested(2), 2, true, ""},
        {"an unterminated string hides the rest", "[\"" + Nested(9), 1, true, ""},
        {"the default limit", Nested(engine::file_limits::kMaxJsonDepth + 1),
         engine::file_limits::kMaxJsonDepth, false, "deeper than 512 levels"},
        {"a hostile depth", Nested(1000000), engine::file_limits::kMaxJsonDepth, false,
         "(at byte 512)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::CheckJsonDepth(c.text, error, c.limit), c.isAccepted);
        // Only a part of the message is looked for, so a case can name just the wording or just
        // the place.
        if (!c.isAccepted) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}
