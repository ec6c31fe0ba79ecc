/*
 * Passes seven component types to the caller's registry, one template call each, and keeps no
 * state of its own. A component left out of this list is not registered by this function.
 */
#include "game/face/register_face_components.h"

#include "game/effects/face_base.h"
#include "game/effects/light_controller.h"
#include "game/face/face.h"
#include "game/face/face_parts.h"
#include "game/face/face_parts_controller.h"
#include "game/face/parts_attach.h"
#include "game/input/parts_input.h"

namespace game {

void RegisterGameFaceComponents(engine::ComponentRegistry& registry) {
    registry.Register<Face>();
    registry.Register<FaceParts>();
    registry.Register<FacePartsController>();
    registry.Register<PartsAttach>();
    registry.Register<PartsInput>();
    registry.Register<FaceBase>();
    registry.Register<LightController>();
}

}  // namespace game
