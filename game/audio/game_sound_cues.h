#pragma once
// GameSoundCues: rings the scene's sound effects at the moments a player expects:
// the shot leaving the sling, the part sticking, each star lighting on the progress
// bar and the level's result. It only listens and watches; what sounds is the
// SoundManager's list, and whether sound is on is the saved setting's.

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/face/face_parts.h"
#include "game/face/parts_status.h"

namespace game {

class GameSoundCues final : public engine::Component {
    FACESLING_COMPONENT(GameSoundCues)
  public:
    std::string shootSound = "shoot";
    std::string stickSound = "stick";
    std::string starSound = "star";
    std::string successSound = "success";
    std::string failSound = "fail";
    // Each further star rings this much higher, so three in a row climb.
    float starPitchStep = 0.12f;

    void Game_OnEnded(bool success);
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void WatchActivePart();
    void WatchStars();
    void Ring(const std::string& name, float pitch = 1.0f);

    engine::Ref<FaceParts> _watched;  // the part being aimed or flying, or the one just fixed
    PartsStatus _watchedStatus = PartsStatus::Aim;
    int _litStars = 0;
};

}  // namespace game
