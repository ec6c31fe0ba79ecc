/*
 * Builds the JSON in two passes over the object trees: the Writer constructor first gives each
 * object a number, then Object walks the same trees and emits them. Numbering has to be complete
 * before anything is emitted, because a field may refer to an object that comes later in the tree.
 * Field values travel through Reflect into a JsonFieldWriter, which calls back into Ref for each
 * object reference. Ids are keyed by address, so the trees must stay alive and unchanged while a
 * Writer is in use.
 */
#include "engine/io/scene_file_writer.h"

#include <unordered_map>

#include "engine/io/json_field_writer.h"
#include "engine/scene/component.h"

namespace engine {

using nlohmann::json;

namespace {

class Writer {
  public:
    explicit Writer(const std::vector<const SceneObject*>& roots) {
        for (const SceneObject* root : roots) Number(*root);
    }

    json Object(const SceneObject& o) {
        json j = {{"id", ids_.at(&o)}, {"name", o.Name()}};
        // Active objects and layer 0 are the defaults and leave no key, and empty component or
        // child lists are dropped below in the same way.
        if (!o.ActiveSelf()) j["active"] = false;
        if (o.Layer() != 0) j["layer"] = o.Layer();
        const Transform& t = o.GetTransform();
        Vec3 p = t.LocalPosition(), s = t.LocalScale();
        Quat q = t.LocalRotation();
        j["transform"] = {
            {"position", Vec3Json(p)},
            {"rotation",
             json::array({JsonFieldWriter::FloatJson(q.x), JsonFieldWriter::FloatJson(q.y),
                          JsonFieldWriter::FloatJson(q.z), JsonFieldWriter::FloatJson(q.w)})},
            {"scale", Vec3Json(s)}};
        json components = json::array();
        for (size_t i = 0; i < o.ComponentCount(); ++i)
            components.push_back(Component(o.ComponentAt(i)));
        if (!components.empty()) j["components"] = std::move(components);
        json children = json::array();
        for (size_t i = 0; i < o.ChildCount(); ++i) children.push_back(Object(o.Child(i)));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }

    json Fields(const engine::Component& c) {
        json fields = json::object();
        JsonFieldWriter writer(fields,
                               [this](const engine::Object& target) { return Ref(target); });
        // Reflect is not const, but a writer only reads the fields.
        const_cast<engine::Component&>(c).Reflect(writer);
        return fields;
    }

  private:
    static json Vec3Json(Vec3 v) {
        return json::array({JsonFieldWriter::FloatJson(v.x), JsonFieldWriter::FloatJson(v.y),
                            JsonFieldWriter::FloatJson(v.z)});
    }

    void Number(const SceneObject& o) {
        // The size is read before the new entry is inserted, so ids start at 1 and run parent
        // first: a root with children A and B, where A has child C, gives root 1, A 2, C 3, B 4.
        // Each object must be reached once, so no root may sit below another.
        ids_[&o] = static_cast<int>(ids_.size()) + 1;
        for (size_t i = 0; i < o.ChildCount(); ++i) Number(o.Child(i));
    }

    json Component(const engine::Component& c) {
        json j = {{"type", c.TypeName()}};
        if (!c.IsEnabled()) j["enabled"] = false;
        json fields = Fields(c);
        if (!fields.empty()) j["fields"] = std::move(fields);
        return j;
    }

    json Ref(const engine::Object& target) {
        if (auto* o = dynamic_cast<const SceneObject*>(&target)) {
            // A target missing from the map lies outside the written trees and becomes null.
            auto it = ids_.find(o);
            return it == ids_.end() ? json(nullptr) : json{{"ref", it->second}};
        }
        auto* c = dynamic_cast<const engine::Component*>(&target);
        if (!c) return nullptr;
        const SceneObject& owner = c->Owner();
        auto it = ids_.find(&owner);
        if (it == ids_.end()) return nullptr;
        // The index counts earlier components of the same type on the owner. With types A, B, A
        // the second A gets index 1, while B and the first A get 0, which is left out.
        int index = 0;
        for (size_t i = 0; i < owner.ComponentCount(); ++i) {
            const engine::Component& other = owner.ComponentAt(i);
            if (&other == c) break;
            if (std::string_view(other.TypeName()) == c->TypeName()) ++index;
        }
        json j = {{"ref", it->second}, {"component", c->TypeName()}};
        if (index > 0) j["index"] = index;
        return j;
    }

    std::unordered_map<const SceneObject*, int> ids_;
};

}  // namespace

json SceneFileWriter::Write(const std::vector<const SceneObject*>& roots) {
    Writer writer(roots);
    json objects = json::array();
    for (const SceneObject* root : roots) objects.push_back(writer.Object(*root));
    return {{"version", 1}, {"objects", std::move(objects)}};
}

std::string SceneFileWriter::WriteText(const std::vector<const SceneObject*>& roots) {
    // The replace handler swaps invalid UTF-8 in names or strings for U+FFFD; the default handler
    // would throw.
    return Write(roots).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string DebugDump(const SceneObject& object) {
    return SceneFileWriter::WriteText({&object});
}

std::string DebugDump(const Component& component) {
    // Only the owner and its descendants are numbered here, so references to its parent or
    // siblings show as null.
    Writer writer({&component.Owner()});
    return writer.Fields(component).dump(2, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine
