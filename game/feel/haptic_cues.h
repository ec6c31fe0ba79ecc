#pragma once
// HapticCues: a short buzz when a part sticks and a longer one when the level is lost
// (at the duplicate part that loses it, or at the end), through the platform's
// Haptics service. Quiet where the platform has none and whenever the saved sound and
// effects setting is off.

#include "engine/input/haptics.h"
#include "engine/scene/component.h"
#include "game/face/face_parts.h"
#include "game/feel/landing_watch.h"

namespace game {

class HapticCues final : public engine::Component {
    FACESLING_COMPONENT(HapticCues)

  public:
    int landingMilliseconds = 30;
    int lossMilliseconds = 280;

    void FaceParts_OnFixedOnFace(FaceParts& part);
    void Game_OnEnded(bool success);

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void Buzz(int milliseconds);

    LandingWatch _watch;
    bool _hasToldLoss = false;   // the loss has had its long buzz
    bool _hasEndedLost = false;  // the level is over and lost
};

}  // namespace game
