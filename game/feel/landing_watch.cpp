/*
 * Hooks a handler to the parts on the controller's list, resuming at each call where the last one
 * stopped.
 */
#include "game/feel/landing_watch.h"

#include "engine/scene/ref.h"
#include "game/core/optional_manager.h"
#include "game/face/face_parts_controller.h"

namespace game {

void LandingWatch::Follow(const engine::Component& owner, const Handler& handler) {
    FacePartsController* controller = OptionalManager<FacePartsController>();
    if (!controller || !handler) return;
    // With 4 entries passed and 6 listed, only indices 4 and 5 are visited; a null entry is not
    // retried.
    for (; _followed < controller->partsList.size(); ++_followed) {
        FaceParts* part = controller->partsList[_followed].Get();
        if (!part) continue;
        engine::Ref<FaceParts> ref(part);
        part->SubscribeOnFixedOnFace(owner, [ref, handler] {
            if (FaceParts* p = ref.Get()) handler(*p);
        });
    }
}

}  // namespace game
