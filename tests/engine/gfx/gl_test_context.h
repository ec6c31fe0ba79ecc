#pragma once
// A hidden window with a GL 3.3 core context shared by every render test, and an
// offscreen target to draw into and read back. Tests skip when no context exists
// (fail under FACESLING_REQUIRE_DEVICES=1).

#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/render_target.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/platform/gl_window.h"
#include "tests/device_required.h"

namespace engine::testing {

class GlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!window_) {
            window_ = std::make_unique<GlWindow>();
            GlWindowDesc desc;
            desc.isVisible = false;
            desc.width = 64;
            desc.height = 64;
            desc.samples = 0;
            window_->Open(desc);
        }
    }
    void SetUp() override {
        if (!window_ || !window_->IsOpen())
            FACESLING_SKIP_WITHOUT_DEVICE("no GL context: " +
                                          (window_ ? window_->ErrorMessage() : std::string()));
    }

    // Draws the scene at w x h into an offscreen target and reads it back.
    PixelImage RenderScene(Scene& scene, int w, int h, SceneRendererDesc desc = {}) {
        desc.assetsRoot = FACESLING_ASSETS_DIR;
        scene.Touches().SetScreen({w, h});
        RenderTarget target;
        if (!target.Create(w, h)) return {};
        SceneRenderer renderer(desc);
        renderer.Render(scene, w, h);
        return target.Read();
    }

    static std::unique_ptr<GlWindow> window_;
};

inline std::unique_ptr<GlWindow> GlTest::window_;

struct Rgb {
    int r, g, b;
};
inline Rgb PixelAt(const PixelImage& image, int x, int y) {
    const auto* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

}  // namespace engine::testing
