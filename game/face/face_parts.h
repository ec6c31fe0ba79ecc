#pragma once
// FaceParts: one shootable face part. It registers with the parts controller when
// created and runs one cycle: hidden until activated; aiming with a see-through
// clone on the face; a 0.35 s flight along the previewed parabola, spinning once;
// fixed on the face and judged. The trajectory maths lives in trajectory.h.

#include <optional>
#include <vector>

#include "engine/event/event.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/data/face_parts_type.h"
#include "game/face/parabola_func.h"
#include "game/face/parts_status.h"
#include "game/face/trajectory.h"
#include "game/input/parts_input.h"

namespace game {

class FaceParts : public engine::Component {
    FACESLING_COMPONENT(FaceParts)

  public:
    static constexpr float FACE_PARTS_SHOOT_TIME = 0.35f;    // seconds
    static constexpr float FACE_PARTS_PULL_DISTANCE = 1.5f;  // world units

    FacePartsType partsType = FacePartsType::Nose;
    engine::Ref<engine::SceneObject> mesh;
    PartsStatus status = PartsStatus::Aim;
    int partsIndex = -1;
    engine::Vec3 correctPosition{};
    bool isIncorrectParts = false;
    bool isAtCorrectPosition = false;
    engine::Vec2 rotationAngles{};

    void Activate(engine::Collider* face, bool isIncorrect);
    void Inactivate();
    void StartShoot();
    void Shoot();
    void EndShoot();

    void Input_OnTouchMoved();
    void Input_OnTouchEnded() { StartShoot(); }

    engine::ListenerId SubscribeOnFixedOnFace(const engine::Object& owner,
                                              std::function<void()> handler) {
        return OnFixedOnFace.Add(owner, std::move(handler));
    }
    void UnsubscribeOnFixedOnFace(engine::ListenerId id) { OnFixedOnFace.Remove(id); }

    // Read-outs for the game's tests, bots and visuals.
    engine::SceneObject* Clone() const { return _clone.Get(); }
    PartsInput* CloneInput() const { return _cloneInput.Get(); }
    engine::Vec3 SlingDir() const { return _slingDir; }
    const std::vector<engine::Vec3>& OrbitPoints() const { return _orbitPoints; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnCreated() override;
    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void AfterEveryFrame() override;

  private:
    void StoreCorrectPosition();
    void AddToList();
    void CloneParts();
    void DestroyClone();
    void CheckRealtimeJudgement();
    void SetOrbitAndAnswerCorrectColor();
    void SetOrbitAndAnswerClearColor();
    void FixOnFace();
    void ShowOrbit();
    void HideOrbit();
    void RotateMeshAround();
    void StopMeshRotation();
    void UpdateOrbit();
    void FollowTurningFace();
    const std::vector<engine::Vec3>& ConstructOrbitPoints();
    std::optional<engine::Vec3> FaceCenter() const;
    // The object fixed parts ride on (the face surface's parent): the aim and the
    // landing point turn with it. Null without a face or when the surface is a root.
    engine::SceneObject* FaceCarrier() const;
    engine::Quat CarrierRotation() const;  // identity without a carrier
    // Where the scene keeps the shot's arc under (the top bar), if anywhere.
    std::optional<ArcCeiling> ArcCeilingNow() const;

    engine::Ref<engine::Collider> _face;
    engine::Ref<engine::SceneObject> _clone;
    engine::Ref<PartsInput> _cloneInput;
    engine::ListenerId _movedListener;
    engine::ListenerId _endedListener;
    std::optional<ParabolaFunc> _parabola;
    engine::Vec3 _slingDir{0, 1, 0};
    float _slingLength = 1.0f;
    engine::Vec3 _pullDir{0, 0, -1};
    engine::Quat _meshDefaultRotation{};
    engine::Vec3 _meshDefaultEulerAngles{};
    float _shootTimer = 0.0f;
    engine::Vec3 _defaultForward{0, 0, 1};
    engine::Vec3 _startShootPosition{};
    engine::Vec3 _endShootPosition{};
    engine::Vec3 _startShootForward{};
    engine::Vec3 _endShootForward{};
    // The landing pose in the carrier's own frame, taken at release, so a head that
    // turns during the flight still gets the part where the aim showed it.
    engine::Vec3 _endShootLocalPosition{};
    engine::Vec3 _endShootLocalForward{};
    engine::Vec3 _lastAimPosition{};
    engine::Quat _lastCarrierRotation{};     // the head's turn when the dots were last placed
    std::vector<engine::Vec3> _orbitPoints;  // reused between aims
    engine::Event<> OnFixedOnFace;
};

}  // namespace game
