// A programming error stops the program at once, saying where and what. Release builds
// compile the check away, so this file lifts NDEBUG before the header: the debug form
// is what every build tests here.
#undef NDEBUG
#include "engine/log/assert.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AssertDeathTest, AFalseConditionAbortsSayingWhereAndWhat) {
    EXPECT_DEATH(FACESLING_ASSERT(1 + 1 == 3, "sums are off"),
                 "Programming error at .*assert_test\\.cpp:[0-9]+: sums are off "
                 "\\(1 \\+ 1 == 3 is false\\)");
}

TEST(Assert, ATrueConditionGoesOnAndIsEvaluatedOnce) {
    int evaluations = 0;
    FACESLING_ASSERT(++evaluations == 1, "evaluated once");
    EXPECT_EQ(evaluations, 1);
}

}  // namespace
}  // namespace engine
