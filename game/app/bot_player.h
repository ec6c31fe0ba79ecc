#pragma once
// BotPlayer: plays the game through the same touches a finger makes. Each frame it
// looks at the game's state and, when a part waits to be aimed, plans a drag that
// aims it (exactly, with noise, or anywhere), and taps the end screen's button to go
// on; asked to, it first taps "Save picture" there. The decoy bot aims exactly but
// first picks a second part of a type already on the face.

#include <deque>
#include <optional>
#include <random>

#include "engine/input/touch.h"
#include "engine/scene/scene.h"
#include "game/app/app_options.h"
#include "game/ui/parts_button.h"

namespace game {

// A drag in framebuffer pixels (origin bottom-left), as a finger would pull it.
struct AimDrag {
    engine::Vec2 start;
    engine::Vec2 end;
};

class BotPlayer {
  public:
    BotPlayer(BotKind kind, unsigned seed) : kind_(kind), rng_(seed) {}
    // Also taps "Save picture" on every end screen before going on.
    void SetSavesPictures(bool isSaving) { isSavingPictures_ = isSaving; }

    // The drag that turns the part being aimed by `angles` (degrees), on this screen.
    static AimDrag DragForAngles(engine::ScreenSize screen, engine::Vec2 angles);
    // The drag that aims the active part exactly; empty unless a part waits to be aimed.
    static std::optional<AimDrag> CorrectDrag(engine::Scene& scene);

    // Writes this frame's touches into the scene (the scene's input step).
    void Tick(engine::Scene& scene);

  private:
    void PlanShot(engine::Scene& scene);
    bool PlanTrayTap(engine::Scene& scene);
    // Taps a tray button whose type is already on the face, once per level.
    bool PlanDecoyTap(engine::Scene& scene);
    bool TapButton(engine::Scene& scene, PartsButton& button);
    bool PlanEndScreenTap(engine::Scene& scene);
    void PlanTap(engine::Vec2 at);
    void Queue(engine::TouchPhase phase, engine::Vec2 at);
    void QueueIdle(int frames);
    engine::Vec2 AimAngles(engine::Vec2 correct);

    BotKind kind_;
    std::mt19937 rng_;
    std::deque<std::optional<engine::Touch>> plan_;
    int lastActiveIndex_ = -1;
    int framesSinceActive_ = 0;
    int endFrames_ = 0;
    bool isSavingPictures_ = false;
    bool hasSavedThisEnd_ = false;
};

}  // namespace game
