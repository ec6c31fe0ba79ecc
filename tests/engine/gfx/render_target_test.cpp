// Offscreen targets copied into the window: plain and multisampled ones both arrive
// resolved, whatever the window's own format.

#include "engine/gfx/render_target.h"
#include "engine/gfx/gl.h"
#include "tests/engine/gfx/gl_test_context.h"

namespace engine::testing {
namespace {

class RenderTargetTest : public GlTest {};

TEST_F(RenderTargetTest, BlitToWindowShowsTheTargetsColour) {
    for (int samples : {0, 4}) {
        RenderTarget target;
        ASSERT_TRUE(target.Create(64, 64, samples));
        glViewport(0, 0, 64, 64);
        glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        RenderTarget::BindWindow();
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        target.BlitToWindow();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        Rgb c = PixelAt(RenderTarget::ReadBound(64, 64), 32, 32);
        EXPECT_GT(c.r, 240) << samples << " samples";
        EXPECT_NEAR(c.g, 128, 3) << samples << " samples";
        EXPECT_LT(c.b, 10) << samples << " samples";
    }
}

}  // namespace
}  // namespace engine::testing
