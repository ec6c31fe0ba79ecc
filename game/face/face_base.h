#pragma once
// FaceBase: the head of a face template. Holds the face-surface collider the parts
// aim at and land on, and turns the head to its success or failure pose when the
// level ends. Until then it never writes its transform.

#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/effects/end_turn.h"

namespace game {

class FaceBase : public engine::Component {
    FACESLING_COMPONENT(FaceBase)

  public:
    static constexpr engine::Vec2 kSuccessAngles{-15.0f, -10.0f};
    static constexpr engine::Vec2 kFailAngles{10.0f, 0.0f};

    engine::Ref<engine::Collider> surfaceCollider;

    void EndGame(bool success);
    bool IsRotating() const { return _turn.IsRotating(); }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    EndTurn _turn;
};

}  // namespace game
