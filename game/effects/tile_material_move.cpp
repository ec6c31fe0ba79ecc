/*
 * Advances the texture offset by velocity times the scene clock's frame time, starting from the
 * offset the material holds, so a value set elsewhere is carried on from. Without a renderer or
 * material nothing happens.
 */
#include "game/effects/tile_material_move.h"

#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace game {

namespace {

// One wrap per frame: exactly 0 and exactly 1 stay as they are.
float WrapOnce(float v) {
    if (v < 0.0f) return v + 1.0f;
    // Keeps the fraction, so the scroll runs on evenly: 1.03 becomes 0.03.
    if (v > 1.0f) return v - 1.0f;
    return v;
}

}  // namespace

void TileMaterialMove::BeforeFirstFrame() {
    if (auto* r = GetComponent<engine::Renderer>()) _mat = r->GetMaterial();
}

void TileMaterialMove::EveryFrame() {
    if (!_mat) return;
    engine::Scene* scene = GetScene();
    float dt = scene ? scene->Clock().deltaTime : 0.0f;
    engine::Vec2 offset = _mat->MainTextureOffset() + _offsetVelocity * dt;
    _mat->SetMainTextureOffset({WrapOnce(offset.x), WrapOnce(offset.y)});
}

void TileMaterialMove::Reflect(engine::FieldVisitor& v) {
    v.Field("_offsetVelocity", _offsetVelocity);
}

}  // namespace game
