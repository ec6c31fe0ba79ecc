#pragma once
// What the game benchmarks share: the real game played by the perfect bot through the
// touch path, and the moments of a shot they time.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/app/game_session.h"
#include "game/face/face_parts_controller.h"

namespace bench {

// Headless, saving to memory; null when the game scene cannot be set up. `levels`: as
// --levels (-1 plays on).
inline std::unique_ptr<game::GameSession> PerfectBotSession(int levels = -1) {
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

// Headless, driven by a touch stream: a tap to start, a press above the tray dragged
// down to aim, then the finger held still for `restFrames` frames. Null when the stream
// cannot be written or the scene cannot be set up.
inline std::unique_ptr<game::GameSession> RestingFingerSession(int restFrames) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "facesling-bench-resting.touches";
    {
        std::ofstream out(path);
        out << "facesling-touches 1\nscreen 1080 1920\n";
        for (int i = 0; i < 60; ++i) out << "frame\n";
        out << "frame 0 540 960 began\nframe 0 540 960 ended\n";
        for (int i = 0; i < 120; ++i) out << "frame\n";
        out << "frame 0 540 1100 began\n";
        for (int i = 1; i <= 20; ++i) out << "frame 0 540 " << 1100 - 10 * i << " moved\n";
        for (int i = 0; i < restFrames; ++i) out << "frame 0 540 900 stationary\n";
        if (!out) return nullptr;
    }
    game::AppOptions options;
    options.headless = true;
    options.replayPath = path.string();
    std::string error;
    auto session = game::GameSession::Create(options, error,
                                             std::make_unique<engine::MemoryPreferenceStore>());
    if (!session || !session->Start()) return nullptr;
    return session;
}

// AimResting: aiming with the finger held still (the marker still pulses).
enum class Moment { MidAim, MidFlight, AimResting };

inline const char* MomentLabel(Moment moment) {
    return moment == Moment::MidAim      ? "mid-aim"
           : moment == Moment::MidFlight ? "mid-flight"
                                         : "mid-aim, finger resting";
}

// Whether the frame about to run is one the benchmark times: a finger dragging a part,
// or a part on its way to the face.
inline bool IsAt(Moment moment, engine::Scene& scene) {
    auto* controller = scene.FindFirst<game::FacePartsController>();
    if (!controller || controller->ActiveIndex() < 0) return false;
    if (moment == Moment::MidFlight) return controller->IsActivePartInFlight();
    const game::FaceParts* part = controller->GetParts(controller->ActiveIndex());
    const auto& touches = scene.Touches();
    if (!part || part->status != game::PartsStatus::Aim || touches.TouchCount() == 0) return false;
    const engine::TouchPhase phase = touches.GetTouch(0).phase;
    if (moment == Moment::AimResting) return phase == engine::TouchPhase::Stationary;
    return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved;
}

}  // namespace bench
