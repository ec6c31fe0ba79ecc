#pragma once
// Mouth: the lip expressions of the lips part (a brief smile when it sticks, raised or
// lowered at the level's result) on blend shape 0 of the lip mesh. Requests set a
// status; AfterEveryFrame moves the weight.

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/face/expression_motion.h"

namespace game {

class Mouth : public engine::Component {
    FACESLING_COMPONENT(Mouth)

  public:
    enum class LipShapeStatus : int {
        Flat = 0,
        Up = 1,
        Down = 2,
        Raising = 3,
        Returning = 4,
        Lowering = 5
    };

    static constexpr float kLipSpeed = 150.0f;  // weight per second
    static constexpr float kUpWeight = 100.0f;
    static constexpr float kFlatWeight = 0.0f;
    static constexpr float kDownWeight = -100.0f;
    static constexpr float kSmileHoldSeconds = 0.5f;

    engine::Ref<engine::SkinnedMeshRenderer> lip;  // blend shape 0 is the smile

    void RaiseLip();
    void ReturnLip();
    void RaiseAndReturnLip();
    void LowerLip();

    void FaceParts_OnFixedOnFace();
    void Game_OnEnded(bool success);

    LipShapeStatus Status() const { return _lipStatus; }
    float LipSmileRatio() const { return _lipSmileRatio; }
    bool IsLipAnimScheduled() const { return _smile.Armed(); }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnCreated() override;
    void BeforeFirstFrame() override;
    void AfterEveryFrame() override;

  private:
    void UpdateLipBlendShape();
    void EndLipBlendShapeAnimation();

    float _lipSmileRatio = 0.0f;
    LipShapeStatus _lipStatus = LipShapeStatus::Flat;
    HeldPose _smile;  // returns the lips after the smile
};

}  // namespace game
