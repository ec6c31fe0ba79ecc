#pragma once
// Face: the root of a face template. Knows the head, finds the default part of each
// type among the parts container's children, copies parts for a level's extra parts
// and recolours the head when the level fails.

#include <array>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/data/consts.h"
#include "game/effects/hsv_material_change.h"
#include "game/face/face_base.h"
#include "game/face/face_parts.h"

namespace game {

class Face : public engine::Component {
    FACESLING_COMPONENT(Face)

  public:
    engine::Ref<FaceBase> faceBase;
    engine::Ref<engine::SceneObject> facePartsContainer;
    // The default part of each type, by FacePartsType value; empty where the face has none.
    std::array<engine::Ref<FaceParts>, Consts::FACE_PARTS_TYPES> defaultPartsArr;
    engine::Ref<HSVMaterialChange> faceColorChanger;
    engine::Ref<HSVMaterialChange> partsColorChanger;
    engine::Ref<HSVMaterialChange> eyesColorChanger;

    // One more part of that type, a copy of the default part at the same place.
    void CopyParts(FacePartsType partsType);
    // The failure colours of skin, parts and eyes.
    void ChangeColor();

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnCreated() override { InitPartsArr(); }

  private:
    void InitPartsArr();
};

}  // namespace game
