// Frame time of the real game scene at the phone's 1080 x 1920, drawn the way a window
// under software GL draws it (no multisampling): the perfect bot plays through the touch
// path and only the frames at the wanted moment are timed (drawing and glFinish). Needs
// a display (run through tests/engine/gfx/run_with_display.sh). Reports the median frame
// and its ratio to the 16.7 ms budget of 60 frames a second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/gfx/gl.h"
#include "engine/gfx/png_writer.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/headless/frame_driver.h"
#include "game/app/game_session.h"
#include "game/face/face_parts_controller.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kStep = FrameDriver::kDefaultStep;

enum class Moment { MidAim, MidFlight };

bool IsAt(Moment moment, Scene& scene) {
    auto* controller = scene.FindObjectOfType<game::FacePartsController>();
    if (!controller || controller->ActiveIndex() < 0) return false;
    if (moment == Moment::MidFlight) return controller->IsActivePartInFlight();
    const game::FaceParts* part = controller->GetParts(controller->ActiveIndex());
    return part && part->status == game::PartsStatus::Aim && scene.Touches().TouchCount() > 0;
}

void BM_GameSceneFrame(benchmark::State& state) {
    const Moment moment = static_cast<Moment>(state.range(0));
    static GlWindow window;  // one hidden window (and GL context) for every run
    GlWindowDesc wd;
    wd.isVisible = false;
    wd.width = wd.height = 64;
    wd.samples = 0;
    if (!window.IsOpen() && !window.Open(wd)) {
        state.SkipWithError(window.ErrorMessage().c_str());
        return;
    }
    Log::SetStderrLevel(LogLevel::Error);
    game::AppOptions options;
    options.headless = true;
    options.bot = game::BotKind::Perfect;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    auto session =
        game::GameSession::Create(options, error, std::make_unique<MemoryPreferenceStore>());
    if (!session || !session->Start()) {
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
    std::sort(frames.begin(), frames.end());
    double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["budget_ratio"] = median / 16.7;
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.SetLabel(moment == Moment::MidAim ? "mid-aim" : "mid-flight");
    // To look at the frame: FACESLING_BENCH_SHOT=frame.png
    if (const char* shot = std::getenv("FACESLING_BENCH_SHOT")) WritePng(shot, target.Read());
}
BENCHMARK(BM_GameSceneFrame)
    ->Arg(static_cast<int>(Moment::MidAim))
    ->Arg(static_cast<int>(Moment::MidFlight))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
