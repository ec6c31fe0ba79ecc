// The render scale picked from frame times: slow frames lower it (far too slow: in one
// go), fast frames raise it a step at a time, frames inside the band leave it alone,
// and a few odd frames in a window move nothing. Needs no GL context.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/gfx/render_scale_chooser.h"

namespace engine {
namespace {

constexpr float kBudget = 1000.0f / 60.0f;

struct Stretch {
    float ms;  // every frame of the stretch takes this long to draw
    int frames;
};

float ScaleAfter(RenderScaleChooser& chooser, const std::vector<Stretch>& stretches) {
    for (const Stretch& s : stretches)
        for (int i = 0; i < s.frames; ++i) chooser.AddFrame(s.ms);
    return chooser.Scale();
}

TEST(RenderScaleChooser, FollowsTheFrameTimes) {
    struct Case {
        const char* name;
        std::vector<Stretch> frames;
        float scale;
    };
    const Case cases[] = {
        {"starts at full size", {}, 1.0f},
        {"fast frames keep full size", {{5.0f, 120}}, 1.0f},
        {"just over the budget is one step down", {{16.0f, 12}}, 0.875f},
        {"three times the budget goes to the floor at once", {{50.0f, 12}}, 0.5f},
        {"twice the budget skips steps", {{33.0f, 12}}, 0.625f},
        {"a window not yet full decides nothing", {{50.0f, 11}}, 1.0f},
        {"no lower than the floor", {{80.0f, 120}}, 0.5f},
        // At 0.5 a frame of 5 ms predicts 7.2 ms at 0.625 (by area): one step per window.
        {"fast frames raise one step a window", {{50.0f, 12}, {5.0f, 12}}, 0.625f},
        {"and keep raising", {{50.0f, 12}, {5.0f, 48}}, 1.0f},
        // 10 ms at 0.5 predicts 15.6 at 0.625, above the raise line; under the lower one.
        {"inside the band it stays", {{50.0f, 12}, {10.0f, 240}}, 0.5f},
        {"a few slow frames in a window move nothing", {{5.0f, 7}, {100.0f, 5}}, 1.0f},
        {"bad readings are ignored",
         {{-1.0f, 12}, {std::numeric_limits<float>::infinity(), 12}},
         1.0f},
    };
    for (const Case& c : cases) {
        RenderScaleChooser chooser;
        EXPECT_FLOAT_EQ(ScaleAfter(chooser, c.frames), c.scale) << c.name;
    }
}

TEST(RenderScaleChooser, DoesNotFlickerAroundTheBudget) {
    // A frame whose cost follows its area, settled near the budget, wobbling by a tenth.
    RenderScaleChooser chooser;
    const float fullSizeMs = 30.0f;
    std::vector<float> seen;
    for (int frame = 0; frame < 600; ++frame) {
        float s = chooser.Scale();
        float wobble = (frame % 3 == 0) ? 1.1f : (frame % 3 == 1 ? 0.9f : 1.0f);
        chooser.AddFrame(fullSizeMs * s * s * wobble);
        if (frame >= 60) seen.push_back(chooser.Scale());
    }
    for (float s : seen) EXPECT_FLOAT_EQ(s, seen.front());
    EXPECT_LE(fullSizeMs * seen.front() * seen.front(), kBudget * 0.9f);
}

TEST(RenderScaleChooser, StaysWithinItsLimits) {
    RenderScaleChooserDesc desc;
    desc.minScale = 0.75f;
    desc.maxScale = 0.875f;
    RenderScaleChooser chooser(desc);
    EXPECT_FLOAT_EQ(chooser.Scale(), 0.875f);
    EXPECT_FLOAT_EQ(ScaleAfter(chooser, {{90.0f, 24}}), 0.75f);
    EXPECT_FLOAT_EQ(ScaleAfter(chooser, {{1.0f, 48}}), 0.875f);
}

}  // namespace
}  // namespace engine
