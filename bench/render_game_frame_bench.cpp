// Frame time of the real game scene at the phone's 1080 x 1920, drawn the way a window
// under software GL draws it (no multisampling): the perfect bot plays through the touch
// path and only the frames at the wanted moment are timed (drawing and glFinish). Needs
// a display (run through tests/engine/gfx/run_with_display.sh). Reports the median frame
// and its ratio to the 16.7 ms budget of 60 frames a second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/game_moments.h"
#include "bench/hidden_gl_window.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/png_writer.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/platform/headless/frame_driver.h"

namespace {

using namespace engine;
using bench::IsAt;
using bench::Moment;

constexpr int kWidth = 1080, kHeight = 1920;  // the headless game's own screen
constexpr float kStep = FrameDriver::kDefaultStep;

void BM_GameSceneFrame(benchmark::State& state) {
    const Moment moment = static_cast<Moment>(state.range(0));
    if (!bench::EnsureHiddenGlWindow(state)) return;
    auto session = bench::PerfectBotSession();
    if (!session) {
        state.SkipWithError("the game scene could not be set up (assets?)");
        return;
    }
    RenderTarget target;
    if (!target.Create(kWidth, kHeight, 0)) {
        state.SkipWithError("no render target");
        return;
    }
    SceneRendererDesc rd;
    rd.assetsRoot = session->AssetsRoot();
    SceneRenderer renderer(rd);
    Scene& scene = session->GetScene();
    bool isDrawing = false;
    scene.SetRenderHook([&](Scene& s) {
        if (isDrawing) renderer.Render(s, kWidth, kHeight);
    });

    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        for (int guard = 0; !IsAt(moment, scene) && guard < 100000; ++guard) session->Frame(kStep);
        state.ResumeTiming();
        isDrawing = true;
        auto start = std::chrono::steady_clock::now();
        session->Frame(kStep);
        glFinish();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        isDrawing = false;
    }
    const double median = bench::Median(frames);
    state.counters["median_ms"] = median;
    state.counters["budget_ratio"] = median / 16.7;
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.SetLabel(bench::MomentLabel(moment));
    // To look at the frame: FACESLING_BENCH_SHOT=frame.png
    if (const char* shot = std::getenv("FACESLING_BENCH_SHOT")) WritePng(shot, target.Read());
}
BENCHMARK(BM_GameSceneFrame)
    ->Arg(static_cast<int>(Moment::MidAim))
    ->Arg(static_cast<int>(Moment::MidFlight))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
