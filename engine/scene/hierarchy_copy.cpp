/*
 * Clones a tree of scene objects in two passes. CopyNode() first builds the objects and empty
 * components recursively, noting each source and its copy in the plan; CopyHierarchy() then fills
 * in the fields. The caller owns the returned root.
 */
#include "engine/scene/hierarchy_copy.h"

#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_tape.h"

namespace engine {

namespace {

struct CopyPlan {
    FieldTape::ObjectMap map;
    std::vector<std::pair<Component*, Component*>> components;  // source, copy
};

std::unique_ptr<SceneObject> CopyNode(const SceneObject& src, CopyPlan& plan) {
    auto copy = std::make_unique<SceneObject>(src.Name());
    copy->SetActive(src.ActiveSelf());
    copy->SetLayer(src.Layer());
    copy->GetTransform().CopyLocalPose(src.GetTransform());
    plan.map[&src] = copy.get();
    for (size_t i = 0; i < src.ComponentCount(); ++i) {
        Component& c = src.ComponentAt(i);
        std::unique_ptr<Component> fresh = c.NewEmpty();
        // Set before attaching: with no owner yet there is no scene to notify, so only the flag
        // changes.
        fresh->SetEnabled(c.IsEnabled());
        Component& added = copy->AttachComponent(std::move(fresh), false);
        plan.map[&c] = &added;
        plan.components.emplace_back(&c, &added);
    }
    for (size_t i = 0; i < src.ChildCount(); ++i)
        copy->AdoptDetachedChild(CopyNode(src.Child(i), plan));
    return copy;
}

}  // namespace

std::unique_ptr<SceneObject> CopyHierarchy(const SceneObject& original) {
    CopyPlan plan;
    std::unique_ptr<SceneObject> root = CopyNode(original, plan);
    FieldTape tape;
    // Fields wait until the map is complete, since a component may refer to an object copied
    // later, such as a child or sibling.
    for (auto& [src, dst] : plan.components) {
        tape.Record(*src);
        tape.Play(*dst, plan.map);
    }
    return root;
}

}  // namespace engine
