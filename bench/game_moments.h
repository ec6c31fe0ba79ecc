#pragma once
// What the game benchmarks share: the real game played by the perfect bot through the
// touch path, and the moments of a shot they time.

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

enum class Moment { MidAim, MidFlight };

inline const char* MomentLabel(Moment moment) {
    return moment == Moment::MidAim ? "mid-aim" : "mid-flight";
}

// Whether the frame about to run is one the benchmark times: a finger dragging a part,
// or a part on its way to the face.
inline bool IsAt(Moment moment, engine::Scene& scene) {
    auto* controller = scene.FindObjectOfType<game::FacePartsController>();
    if (!controller || controller->ActiveIndex() < 0) return false;
    if (moment == Moment::MidFlight) return controller->IsActivePartInFlight();
    const game::FaceParts* part = controller->GetParts(controller->ActiveIndex());
    const auto& touches = scene.Touches();
    return part && part->status == game::PartsStatus::Aim && touches.TouchCount() > 0 &&
           (touches.GetTouch(0).phase == engine::TouchPhase::Began ||
            touches.GetTouch(0).phase == engine::TouchPhase::Moved);
}

}  // namespace bench
