// Frame time of a head-sized scene at the phone's 1080 x 1920: a ~10k-triangle head
// lit by the directional light with shadows on, a floor receiving them, and a small UI.
// Needs a display (run through tests/engine/gfx/run_with_display.sh). Reports the median
// frame and its ratio to the 16.7 ms budget of 60 frames a second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/hidden_gl_window.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/png_writer.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

using namespace engine;

// An egg-shaped sphere with a nose and brow: rings x segments quads, two triangles each.
std::shared_ptr<Mesh> HeadMesh(int rings, int segments) {
    auto mesh = std::make_shared<Mesh>("head");
    std::vector<Vec3> p;
    std::vector<Vec2> uv;
    // Both loops run one step past their count. The last column repeats the first one's positions
    // with u = 1 instead of 0, so the texture does not run backwards across the seam. 70 rings and
    // 72 segments give 71 x 73 = 5183 vertices.
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings, theta = v * 3.14159265f;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments, phi = u * 6.2831853f;
            Vec3 d{std::sin(theta) * std::sin(phi), std::cos(theta),
                   std::sin(theta) * std::cos(phi)};  // seam at the back
            // Swells the surface by up to 25 % around (0, -0.05, -1), the side turned to the
            // camera at z = -4. The exponential fades the swelling sideways and vertically, and
            // the max keeps a second nose off the back, where d.z is positive.
            float bump = 0.25f *
                         std::exp(-((d.x * d.x) * 40 + (d.y + 0.05f) * (d.y + 0.05f) * 30)) *
                         std::max(0.0f, -d.z);
            p.push_back(Vec3{d.x * 0.8f, d.y * 1.0f, d.z * 0.9f} * (1.0f + bump));
            uv.push_back({u, v});
        }
    }
    std::vector<std::uint32_t> idx;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A row holds segments + 1 vertices, so b lies one ring below a. With 72 segments, r =
            // 1 and s = 0 give a = 73 and b = 146.
            std::uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            // Both triangles wind the same way, with the cross product of their first two edges
            // pointing out of the head. The order must match the floor's, or one of the two would
            // face the wrong way.
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    mesh->SetPositions(std::move(p));
    mesh->SetUVs(std::move(uv));
    mesh->SetIndices(std::move(idx));
    // Normals are derived from the triangles, so positions and indices have to be set first.
    mesh->RecalculateNormals();
    return mesh;
}

// A single 2 x 2 square at y = 0 facing up, not a closed box; it has no UVs.
std::shared_ptr<Mesh> Box() {
    auto mesh = std::make_shared<Mesh>("floor");
    mesh->SetPositions({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    return mesh;
}

void BuildScene(Scene& scene, int width, int height) {
    scene.Touches().SetScreen({width, height});
    auto& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0.4f, -4.0f});
    cam.GetTransform().LookAt({0, 0, 0});
    cam.AddComponent<Camera>().backgroundColor = {0.95f, 0.85f, 0.70f, 1};
    auto& light = scene.CreateObject("Light");
    light.GetTransform().LookAt({0.4f, -1.0f, 0.6f});
    light.AddComponent<Light>();

    auto head = std::make_shared<Material>("Standard");
    head->SetMainColor({0.96f, 0.78f, 0.62f, 1});
    auto& h = scene.CreateObject("Head");
    auto& hr = h.AddComponent<MeshRenderer>();
    hr.SetSharedMesh(HeadMesh(70, 72));
    hr.SetSharedMaterial(head);
    auto floorMat = std::make_shared<Material>("Standard");
    floorMat->SetMainColor({0.55f, 0.75f, 0.9f, 1});
    auto& f = scene.CreateObject("Floor");
    f.GetTransform().SetPosition({0, -1.1f, 0});
    f.GetTransform().SetLocalScale({4, 1, 4});
    auto& fr = f.AddComponent<MeshRenderer>();
    fr.SetSharedMesh(Box());
    fr.SetSharedMaterial(floorMat);

    auto& uiCam = scene.CreateObject("UiCamera");
    uiCam.GetTransform().SetPosition({width / 2.0f, height / 2.0f, -100});
    auto& uc = uiCam.AddComponent<Camera>();
    uc.projection = CameraProjection::Orthographic;
    uc.orthographicSize = height / 2.0f;
    uc.clear = CameraClear::DepthOnly;
    uc.depth = 1;
    uc.cullingMask = LayerMaskOf(RenderLayer::kUI);
    auto& canvas = scene.CreateObject("Canvas");
    canvas.SetLayer(RenderLayer::kUI);
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 3; ++i) {
        auto& b = scene.CreateObject("Button", &canvas);
        b.SetLayer(RenderLayer::kUI);
        auto& rt = b.AddComponent<UiRect>();
        rt.SetPlacement({0, 0}, {0, 0}, {140.0f + i * 280.0f, 120}, {240, 120});
        auto& img = b.AddComponent<Image>();
        img.shape = ImageShape::RoundedRectangle;
        img.cornerRadius = 40;
        img.color = {0.2f, 0.6f, 0.3f, 1};
    }
    auto& label = scene.CreateObject("Title", &canvas);
    label.SetLayer(RenderLayer::kUI);
    label.AddComponent<UiRect>().SetPlacement({0, 0}, {0, 0}, {540, 1750}, {900, 160});
    auto& text = label.AddComponent<Text>();
    text.text = "Level 12";
    text.fontSize = 110;
    text.color = Color::White();
}

void BM_RenderFrame(benchmark::State& state) {
    const int width = 1080, height = 1920;
    if (!bench::EnsureHiddenGlWindow(state)) return;
    {
        RenderTarget target;
        if (!target.Create(width, height, static_cast<int>(state.range(0)))) {
            state.SkipWithError("no render target");
            return;
        }
        SceneRendererDesc rd;
        rd.assetsRoot = FACESLING_ASSETS_DIR;
        rd.shadows = state.range(1) != 0;
        // To compare with each pass handed to a software GL whole: FACESLING_BENCH_NO_HAND_OVER=1
        rd.handsOverEachDraw = std::getenv("FACESLING_BENCH_NO_HAND_OVER") == nullptr;
        SceneRenderer renderer(rd);
        Scene scene;
        BuildScene(scene, width, height);
        scene.SetRenderHook([&](Scene& s) { renderer.Render(s, width, height); });
        scene.Step(1.0f / 60.0f);  // uploads and shader compiles stay out of the figures
        glFinish();
        std::vector<double> frames;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            scene.Step(1.0f / 60.0f);
            glFinish();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        const double median = bench::Median(frames);
        state.counters["median_ms"] = median;
        state.counters["budget_ratio"] = median / 16.7;
        state.counters["triangles"] = renderer.Stats().triangles;
        state.counters["draw_calls"] = renderer.Stats().drawCalls;
        // To look at the frame: FACESLING_BENCH_SHOT=frame.png
        if (const char* shot = std::getenv("FACESLING_BENCH_SHOT")) WritePng(shot, target.Read());
    }
}
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0, 4}, {1, 0}})
    ->ArgNames({"msaa", "shadows"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    // By the wall clock: GL draws on threads of its own, so this thread's CPU time
    // would ask for ever more frames as less of the work is left to it.
    ->UseRealTime();

}  // namespace
