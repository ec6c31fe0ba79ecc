/*
 * Writes straight into one axis of the collider's centre or size, so the other two axes stay as
 * they are and need no reading.
 */
#include "game/core/box_shape_extension.h"

namespace game {

void SetCenterX(engine::BoxCollider& box, float x) {
    box.center.x = x;
}
void SetCenterY(engine::BoxCollider& box, float y) {
    box.center.y = y;
}
void SetCenterZ(engine::BoxCollider& box, float z) {
    box.center.z = z;
}
void SetSizeX(engine::BoxCollider& box, float x) {
    box.size.x = x;
}
void SetSizeY(engine::BoxCollider& box, float y) {
    box.size.y = y;
}
void SetSizeZ(engine::BoxCollider& box, float z) {
    box.size.z = z;
}

}  // namespace game
