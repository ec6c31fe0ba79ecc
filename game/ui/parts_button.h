#pragma once
// PartsButton: one button of the parts tray. Shows its part's small 3D model (drawn by
// the UI camera) and keeps a see-through copy of it for dragging a part out of the tray.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "game/data/face_parts_type.h"

namespace game {

class PartsButton : public engine::Component {
    FACESLING_COMPONENT(PartsButton)

  public:
    FacePartsType partsType = FacePartsType::Nose;
    engine::Ref<engine::SceneObject> mesh;
    int partsIndex = -1;
    // The part model's larger side (width or height) as a share of the button's shorter
    // side, so every part shows at one size whatever its own size.
    float meshFill = 0.7f;

    void SetPartsTypeAndIndex(FacePartsType type, int index);
    // Clickable with its model shown, or not clickable with the model hidden.
    void SetEnable(bool enable);
    engine::Button* UiButton();

    void ShowCloneMesh();
    void HideCloneMesh();
    // Moves the preview in x and y only; its depth stays.
    void SetCloneMeshPosition(engine::Vec3 pos);
    void ResetCloneMeshPosition();
    engine::SceneObject* CloneMesh() const { return _cloneMesh.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

  private:
    void ReplacePartsMesh();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SceneObject> _cloneMesh;
};

}  // namespace game
