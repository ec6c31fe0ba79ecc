#pragma once
// Eye: the lid expressions of an eye part (a wink when it sticks, closed or wide open
// at the level's result) on blend shape 0 of the eyelid mesh, and an eyeball that keeps
// its starting world orientation. Requests set a status; AfterEveryFrame moves the weight.

#include "engine/math/vec3.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/face/expression_motion.h"

namespace game {

class Eye : public engine::Component {
    FACESLING_COMPONENT(Eye)

  public:
    enum class EyelidShapeStatus : int {
        Open = 0,
        Close = 1,
        Spread = 2,
        Closing = 3,
        Opening = 4,
        Spreading = 5
    };

    static constexpr float kEyelidSpeed = 150.0f;  // weight per second
    static constexpr float kClosedWeight = 100.0f;
    static constexpr float kOpenWeight = 0.0f;
    static constexpr float kSpreadWeight = -50.0f;  // the wide-open look
    static constexpr float kWinkHoldSeconds = 0.5f;

    engine::Ref<engine::SceneObject> eyeball;
    engine::Ref<engine::SkinnedMeshRenderer> eyelid;  // blend shape 0 closes the lid
    bool isLeft = true;

    void CloseEyelid();
    void OpenEyelid();
    void WinkEyelid();
    void SpreadEyelid();

    void FaceParts_OnFixedOnFace();
    void Game_OnEnded(bool success);

    EyelidShapeStatus Status() const { return _eyelidStatus; }
    float EyelidCloseRatio() const { return _eyelidCloseRatio; }
    bool IsWinkScheduled() const { return _wink.Armed(); }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnCreated() override;
    void BeforeFirstFrame() override;
    void AfterEveryFrame() override;

  private:
    void LookAtCamera();
    void UpdateEyelidBlendShape();
    void EndEyelidBlendShapeAnimation();

    engine::Vec3 _eyeballAngles{};  // degrees, world, read before the first frame
    float _eyelidCloseRatio = 0.0f;
    EyelidShapeStatus _eyelidStatus = EyelidShapeStatus::Open;
    HeldPose _wink;  // reopens the lid after the wink
};

}  // namespace game
