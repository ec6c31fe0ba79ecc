// The touch model's guard: whatever a source delivers, the game sees finite positions
// at most a screen beyond each edge; non-finite touches are dropped with one warning.
#include "engine/input/touch_input.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log/log.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// A touch in the Moved phase; the delta stays zero unless a case is about deltas.
engine::Touch At(float x, float y, engine::Vec2 delta = {}) {
    engine::Touch t;
    t.position = {x, y};
    t.deltaPosition = delta;
    t.phase = engine::TouchPhase::Moved;
    return t;
}

}  // namespace

TEST(TouchInput, OffScreenAndHugePositionsAreClampedNonFiniteOnesDropped) {
    struct Case {
        const char* name;
        engine::Touch touch;
        // False for touches that must vanish from the frame; their expected position and delta are
        // then left unread.
        bool isKept;
        engine::Vec2 position;  // as the game sees it
        engine::Vec2 delta;
    };
    // On a 1080 x 1920 screen, x is held to -1080..2160 and y to -1920..3840. A delta is held to
    // the full width of those ranges, 3240 and 5760, the longest move that two clamped positions
    // allow.
    const Case cases[] = {
        {"on screen", At(540, 960, {3, -4}), true, {540, 960}, {3, -4}},
        {"just off screen", At(-20, 1950), true, {-20, 1950}, {0, 0}},
        {"a screen beyond", At(-1080, 3840), true, {-1080, 3840}, {0, 0}},
        {"far beyond", At(-1e30f, 3e38f), true, {-1080, 3840}, {0, 0}},
        {"a huge delta", At(0, 0, {1e30f, -1e30f}), true, {0, 0}, {3240, -5760}},
        {"NaN", At(kNan, 5), false, {}, {}},
        {"infinity", At(5, -kInf), false, {}, {}},
        {"a NaN delta", At(5, 5, {kNan, 0}), false, {}, {}},
    };
    engine::LogCapture log;
    engine::TouchInput input;
    input.SetScreen({1080, 1920});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second, ordinary touch shows that dropping or clamping the first leaves its
        // neighbour alone.
        input.SetFrameTouches({c.touch, At(1, 2)});
        ASSERT_EQ(input.TouchCount(), c.isKept ? 2 : 1);
        if (!c.isKept) continue;
        EXPECT_EQ(input.GetTouch(0).position, c.position);
        EXPECT_EQ(input.GetTouch(0).deltaPosition, c.delta);
        EXPECT_EQ(input.GetTouch(1).position, engine::Vec2(1, 2));
    }
    // Three cases are dropped but one warning is expected, because the same input object serves
    // them all.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not a finite number was ignored"), 1);
}
