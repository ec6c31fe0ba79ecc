/*
 * Indexes a face's default parts by type and serves them to the rest of the level. The table is
 * filled once when the face is created; the parts controller then reads it for the judge's angles
 * and calls CopyParts for each extra part. ChangeColor is called later, when a failed end is
 * reported.
 */
#include "game/face/face.h"

#include <string>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/transform_extension.h"
#include "game/face/face_parts.h"

namespace game {

void Face::InitPartsArr() {
    engine::SceneObject* container = facePartsContainer.Get();
    if (!container) return;
    defaultPartsArr = {};
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        FaceParts* part = container->Child(i).GetComponent<FaceParts>();
        if (!part) continue;
        // The enum value is the index, so partsType must stay below FACE_PARTS_TYPES. The first
        // child of a type keeps the slot; a later one is logged and left out of the table.
        auto& slot = defaultPartsArr[static_cast<size_t>(part->partsType)];
        if (slot) {
            engine::Log::Warning("Face has the same parts.");
            continue;
        }
        slot = part;
    }
}

void Face::CopyParts(FacePartsType partsType) {
    FaceParts* source = defaultPartsArr[static_cast<size_t>(partsType)].Get();
    engine::Scene* scene = GetScene();
    if (!source || !scene) {
        engine::Log::Warning(std::string("Cannot copy parts: face loses parts ") +
                             FacePartsTypeName(partsType));
        return;
    }
    engine::SceneObject& copy = CopyBeside(*scene, source->Owner());
    // StoreCorrectPosition moved the source's mesh to the world origin, so a copy cannot find its
    // place from its own mesh and takes the stored one.
    if (FaceParts* part = copy.GetComponent<FaceParts>())
        part->correctPosition = source->correctPosition;
}

void Face::ChangeColor() {
    struct Row {
        HSVMaterialChange* changer;
        float hue, sat, val;
    };
    const Row rows[] = {{faceColorChanger.Get(), 0.05f, 1.0f, 0.7f},
                        {partsColorChanger.Get(), 0.05f, 1.0f, 0.7f},
                        {eyesColorChanger.Get(), 0.4f, 0.6f, 0.5f}};
    for (const Row& r : rows)
        if (r.changer) r.changer->StartChangeColor(r.hue, r.sat, r.val);
}

void Face::Reflect(engine::FieldVisitor& v) {
    v.Field("faceBase", faceBase);
    v.Field("facePartsContainer", facePartsContainer);
    v.Field("faceColorChanger", faceColorChanger);
    v.Field("partsColorChanger", partsColorChanger);
    v.Field("eyesColorChanger", eyesColorChanger);
}

}  // namespace game
