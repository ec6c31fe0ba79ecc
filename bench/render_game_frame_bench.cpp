// Frame time of the real game scene at the phone's 1080 x 1920, drawn the way a window
// under software GL draws it (no multisampling): the perfect bot plays through the touch
// path (for the resting finger, a touch stream that aims and holds still) and only the
// frames at the wanted moment are timed, from the frame's start until
// it is on the screen (drawn into a shown window of that size and swapped). Needs a
// display (run through tests/engine/gfx/run_with_display.sh). Reports the median frame,
// its ratio to the 16.7 ms budget of 60 frames a second and the render scale: chosen from
// the frame times as a window does (after frames to settle it), or fixed at full size.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/game_moments.h"
#include "bench/hidden_gl_window.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/png_writer.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/headless/frame_driver.h"

namespace {

using namespace engine;

// CPU time of the whole process (every GL thread), ms: steadier than the wall clock on
// a machine that other work shares.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
using bench::IsAt;
using bench::Moment;

constexpr int kWidth = bench::kPhoneWidth, kHeight = bench::kPhoneHeight;
constexpr float kStep = FrameDriver::kDefaultStep;

void BM_GameSceneFrame(benchmark::State& state) {
    const Moment moment = static_cast<Moment>(state.range(0));
    const bool isScaleChosen = state.range(1) == 0;
    GlWindow* window = bench::PhoneWindow(state);
    if (!window) return;
    auto session = moment == Moment::AimResting ? bench::RestingFingerSession(6000)
                                                : bench::PerfectBotSession();
    if (!session) {
        state.SkipWithError("the game scene could not be set up (assets?)");
        return;
    }
    RenderTarget::BindWindow();
    SceneRendererDesc rd;
    rd.assetsRoot = session->AssetsRoot();
    rd.renderScale = isScaleChosen ? 0.0f : 1.0f;
    // To compare with every item drawn each frame: FACESLING_BENCH_NO_STILL_LAYER=1
    rd.keepsStillLayer = std::getenv("FACESLING_BENCH_NO_STILL_LAYER") == nullptr;
    // And with every canvas model drawn each frame: FACESLING_BENCH_NO_CANVAS_PICTURES=1
    rd.keepsCanvasPictures = std::getenv("FACESLING_BENCH_NO_CANVAS_PICTURES") == nullptr;
    // And with each pass handed to the software GL whole: FACESLING_BENCH_NO_HAND_OVER=1
    rd.handsOverEachDraw = std::getenv("FACESLING_BENCH_NO_HAND_OVER") == nullptr;
    SceneRenderer renderer(rd);
    Scene& scene = session->GetScene();
    bool isDrawing = false;
    PixelImage shot;
    scene.SetRenderHook([&](Scene& s) {
        if (!isDrawing) return;
        renderer.Render(s, kWidth, kHeight);
        if (std::getenv("FACESLING_BENCH_SHOT")) {
            glReadBuffer(GL_BACK);
            shot = RenderTarget::ReadBound(kWidth, kHeight);
        }
        window->SwapBuffers();
        // The swap may return before the window system has the picture.
        glFinish();
    });

    auto frameAtMoment = [&] {
        for (int guard = 0; !IsAt(moment, scene) && guard < 100000; ++guard) session->Frame(kStep);
        isDrawing = true;
        session->Frame(kStep);
        isDrawing = false;
    };
    // Enough windows of frames for the chosen scale to reach where it stays.
    if (isScaleChosen)
        for (int i = 0; i < 60; ++i) frameAtMoment();

    std::vector<double> frames, cpuFrames;
    for (auto _ : state) {
        state.PauseTiming();
        for (int guard = 0; !IsAt(moment, scene) && guard < 100000; ++guard) session->Frame(kStep);
        state.ResumeTiming();
        isDrawing = true;
        double cpuStart = ProcessCpuMs();
        auto start = std::chrono::steady_clock::now();
        session->Frame(kStep);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpuFrames.push_back(ProcessCpuMs() - cpuStart);
        isDrawing = false;
    }
    const double median = bench::Median(frames);
    state.counters["median_ms"] = median;
    state.counters["budget_ratio"] = median / 16.7;
    state.counters["cpu_ms"] = bench::Median(cpuFrames);
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    // Of the last frame's renderers, those the kept still layer held instead.
    state.counters["items_kept"] = renderer.Stats().itemsKept;
    state.counters["items_drawn"] = renderer.Stats().itemsDrawn;
    // And of its canvas models, those shown from their kept pictures.
    state.counters["kept_canvas_models"] = renderer.Stats().canvasModelsFromPictures;
    state.counters["render_scale"] = renderer.RenderScale();
    state.SetLabel(std::string(bench::MomentLabel(moment)) +
                   (isScaleChosen ? ", chosen scale" : ", full size"));
    // To look at the frame: FACESLING_BENCH_SHOT=frame.png
    if (const char* path = std::getenv("FACESLING_BENCH_SHOT")) WritePng(path, shot);
}
BENCHMARK(BM_GameSceneFrame)
    ->ArgsProduct({{static_cast<int>(Moment::MidAim), static_cast<int>(Moment::MidFlight),
                    static_cast<int>(Moment::AimResting)},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    // By the wall clock: GL draws on threads of its own, so this thread's CPU time
    // would ask for ever more frames as less of the work is left to it.
    ->UseRealTime();

}  // namespace
