/*
 * Measures the boxes of all meshes below a model in one chosen frame, then derives a single scale
 * factor and a new position from them. FitIntoRect measures in the parent's frame, because the
 * rectangle and the model's local position are given in that frame too. Everything is computed
 * before the transform is touched, so a refused fit leaves the model as it was.
 */
#include "game/ui/model_fit.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace game {

namespace {

void AddMesh(ModelBounds& bounds, const engine::Mesh* mesh, const engine::Mat4& toFrame) {
    if (!mesh || mesh->VertexCount() == 0) return;
    engine::Vec3 lo, hi;
    toFrame.TransformBox(mesh->BoundsMin(), mesh->BoundsMax(), lo, hi);
    // The first mesh sets the box outright; merging it with the zero defaults would stretch the
    // box to the frame's origin.
    bounds.min = bounds.hasMesh ? engine::Vec3::Min(bounds.min, lo) : lo;
    bounds.max = bounds.hasMesh ? engine::Vec3::Max(bounds.max, hi) : hi;
    bounds.hasMesh = true;
}

template <class RendererT>
void AddRenderers(ModelBounds& bounds, const engine::SceneObject& model,
                  const engine::Mat4& worldToFrame) {
    std::vector<RendererT*> renderers;
    model.GetComponentsInChildren(renderers, true);
    for (RendererT* r : renderers)
        AddMesh(bounds, r->SharedMesh().get(),
                worldToFrame * r->Owner().GetTransform().LocalToWorld());
}

}  // namespace

ModelBounds ModelFit::BoundsIn(const engine::SceneObject& model, const engine::Transform* frame) {
    const engine::Mat4 worldToFrame = frame ? frame->WorldToLocal() : engine::Mat4::Identity();
    ModelBounds bounds;
    AddRenderers<engine::MeshRenderer>(bounds, model, worldToFrame);
    AddRenderers<engine::SkinnedMeshRenderer>(bounds, model, worldToFrame);
    return bounds;
}

bool ModelFit::FitIntoRect(engine::SceneObject& model, const engine::Rect& rect, float fill) {
    const float target = fill * std::min(rect.width, rect.height);
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(target > 0.0f)) return false;
    engine::Transform& t = model.GetTransform();
    const engine::Transform* parent = t.Parent();
    const ModelBounds bounds = BoundsIn(model, parent);
    const engine::Vec3 size = bounds.Size();
    const float largest = std::max(size.x, size.y);
    if (!bounds.hasMesh || !(largest > 0.0f)) return false;

    // With fill 0.7 and a 200 by 100 rectangle the target is 70; a model 2 wide and 3.5 high gets
    // k = 20 and ends up 40 by 70.
    const float k = target / largest;
    // Scaling about the origin moves the middle too: place the scaled middle.
    const engine::Vec3 origin = t.LocalPosition();
    // With the origin at x = 10, the middle at 12 and k = 20, the scaled middle lies 40 to the
    // right of the origin, so the origin goes 40 left of the rectangle's middle.
    const engine::Vec3 offset = (bounds.Center() - origin) * k;
    const engine::Vec2 middle = rect.Center();
    t.SetLocalScale(t.LocalScale() * k);
    t.SetLocalPosition({middle.x - offset.x, middle.y - offset.y, origin.z - offset.z});
    return true;
}

}  // namespace game
