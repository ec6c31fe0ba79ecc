// Scene: instantiate, a copy of a template or live hierarchy.
#include <utility>
#include <vector>

#include "engine/scene/field_tape.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

struct CopyPlan {
    FieldTape::ObjectMap map;
    std::vector<std::pair<Component*, Component*>> components;  // source, copy
};

std::unique_ptr<SceneObject> CopyTree(const SceneObject& src, CopyPlan& plan) {
    auto copy = std::make_unique<SceneObject>(src.Name());
    copy->SetActive(src.ActiveSelf());
    copy->SetLayer(src.Layer());
    copy->GetTransform().CopyLocalPose(src.GetTransform());
    plan.map[&src] = copy.get();
    for (size_t i = 0; i < src.ComponentCount(); ++i) {
        Component& c = src.ComponentAt(i);
        std::unique_ptr<Component> fresh = c.NewEmpty();
        fresh->SetEnabled(c.IsEnabled());
        Component& added = copy->AttachComponent(std::move(fresh), false);
        plan.map[&c] = &added;
        plan.components.emplace_back(&c, &added);
    }
    return copy;
}

void CopyChildren(const SceneObject& src, SceneObject& dst, CopyPlan& plan) {
    for (size_t i = 0; i < src.ChildCount(); ++i) {
        const SceneObject& child = src.Child(i);
        std::unique_ptr<SceneObject> copy = CopyTree(child, plan);
        SceneObject& placed = *copy;
        dst.AdoptDetachedChild(std::move(copy));
        CopyChildren(child, placed, plan);
    }
}

}  // namespace

std::unique_ptr<SceneObject> Scene::CopyHierarchy(const SceneObject& original) {
    CopyPlan plan;
    std::unique_ptr<SceneObject> root = CopyTree(original, plan);
    CopyChildren(original, *root, plan);
    FieldTape tape;
    for (auto& [src, dst] : plan.components) {
        tape.Record(*src);
        tape.Play(*dst, plan.map);
    }
    return root;
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = CopyHierarchy(original);
    return Adopt(std::move(copy), parent, true);
}

}  // namespace engine
