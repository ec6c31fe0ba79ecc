// Per-frame cost of the game's logic in the real game scene, headless (no drawing):
// frames while a finger drags a part (mid-aim) and while a part flies to the face
// (mid-flight), driven by the perfect bot through the touch path; and the headless
// frame rate of the perfect bot over 100 levels. Budget: 1 % of a 60 FPS frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "game/app/game_session.h"
#include "game/face/face_parts_controller.h"

namespace {

constexpr float kStep = engine::FrameDriver::kDefaultStep;
constexpr double kBudgetMicros = 1e6 / 60.0 * 0.01;

std::unique_ptr<game::GameSession> PerfectBotSession(int levels = -1) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    game::AppOptions options;
    options.headless = true;
    options.bot = game::BotKind::Perfect;
    options.levels = levels;
    std::string error;
    auto session = game::GameSession::Create(options, error,
                                             std::make_unique<engine::MemoryPreferenceStore>());
    if (!session || !session->Start()) return nullptr;
    return session;
}

enum class Moment { MidAim, MidFlight };

// Whether the frame about to run is one the benchmark times.
bool IsAt(Moment moment, engine::Scene& scene) {
    game::FacePartsController* controller = scene.FindObjectOfType<game::FacePartsController>();
    if (!controller || controller->ActiveIndex() < 0) return false;
    if (moment == Moment::MidFlight) return controller->IsActivePartInFlight();
    const game::FaceParts* part = controller->GetParts(controller->ActiveIndex());
    const auto& touches = scene.Touches();
    return part && part->status == game::PartsStatus::Aim && touches.TouchCount() > 0 &&
           (touches.GetTouch(0).phase == engine::TouchPhase::Began ||
            touches.GetTouch(0).phase == engine::TouchPhase::Moved);
}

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
    state.SetLabel(moment == Moment::MidAim ? "mid-aim" : "mid-flight");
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
