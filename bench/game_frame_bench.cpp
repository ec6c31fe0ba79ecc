// Per-frame cost of the game's logic in the real game scene, headless (no drawing):
// frames while a finger drags a part (mid-aim) and while a part flies to the face
// (mid-flight), driven by the perfect bot through the touch path; and the headless
// frame rate of the perfect bot over 100 levels. Budget: 1 % of a 60 FPS frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/game_moments.h"
#include "engine/platform/headless/frame_driver.h"

namespace {

using bench::IsAt;
using bench::Moment;
using bench::PerfectBotSession;

constexpr float kStep = engine::FrameDriver::kDefaultStep;
constexpr double kBudgetMicros = 1e6 / 60.0 * 0.01;

void BM_GameFrame(benchmark::State& state) {
    const Moment moment = static_cast<Moment>(state.range(0));
    auto session = PerfectBotSession();
    if (!session) {
        state.SkipWithError("the game scene could not be set up (assets?)");
        return;
    }
    engine::Scene& scene = session->GetScene();
    for (auto _ : state) {
        // Frames at other moments are played untimed until the wanted moment comes.
        state.PauseTiming();
        for (int guard = 0; !IsAt(moment, scene) && guard < 100000; ++guard) session->Frame(kStep);
        state.ResumeTiming();
        session->Frame(kStep);
    }
    state.SetLabel(bench::MomentLabel(moment));
    state.counters["budget_us"] = kBudgetMicros;
}

// Whole levels as fast as the machine allows: the frame rate of the headless game.
void BM_PerfectBotHundredLevels(benchmark::State& state) {
    for (auto _ : state) {
        auto session = PerfectBotSession(100);
        if (!session) {
            state.SkipWithError("the game scene could not be set up (assets?)");
            return;
        }
        long frames = 0;
        auto start = std::chrono::steady_clock::now();
        while (!session->IsDone() && frames < 100 * 60 * 60) {
            session->Frame(kStep);
            ++frames;
        }
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["levels"] = static_cast<double>(session->Reporter().Records().size());
        state.counters["fps"] = static_cast<double>(frames) / seconds;
    }
}

}  // namespace

BENCHMARK(BM_GameFrame)
    ->Arg(static_cast<int>(Moment::MidAim))
    ->Arg(static_cast<int>(Moment::MidFlight))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerfectBotHundredLevels)->Iterations(1)->Unit(benchmark::kMillisecond);
