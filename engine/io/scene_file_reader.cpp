/*
 * Turns scene or prefab JSON into a tree of objects, or into one error saying where the file is
 * wrong. ReadScene checks the nesting, parses the text and hands the document to FileBuilder. The
 * builder works in two passes: the first creates objects and components and reads plain values,
 * the second reads references, once the ids in the file have been recorded. ReadPrefab is
 * ReadScene plus a demand for a single root. Nested prefabs are fetched through Resources and
 * copied.
 */
#include "engine/io/scene_file_reader.h"

#include <nlohmann/json.hpp>

#include "engine/io/json_depth.h"
#include "engine/io/json_field_reader.h"
#include "engine/io/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/hierarchy_copy.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;
constexpr int kLayerCount = 32;
// Deeper nesting is a broken or hostile file, not a scene; stops runaway recursion.
constexpr int kMaxDepth = 128;

// Work left for the second pass. Both pointers are borrowed: the component belongs to an object
// being built and the fields to the parsed document, so both must stay alive until Build has
// finished.
struct PendingFields {
    Component* component;
    const json* fields;
    std::string path;
};

// Builds one file's objects; the first fault stops it (context.error).
class FileBuilder {
  public:
    explicit FileBuilder(SceneReadContext& context) : ctx_(context) {}

    // The roots are owned here until the end, so leaving early destroys whatever was already
    // built. Unknown keys are faults, so a misspelt key is reported instead of being ignored.
    std::optional<SceneFileReader::Roots> Build(const json& doc) {
        if (!doc.is_object())
            return Fail("", std::string("expected an object, got ") + JsonTypeName(doc));
        for (auto& [key, value] : doc.items())
            if (key != "version" && key != "objects")
                return Fail(std::string("/") + JsonPointerSegment(key),
                            std::string("unknown key \"") + key + "\"");
        // A file without a version is accepted. In the test below the type comes first, because
        // get would throw on a text; 1.0 is a float and is refused.
        if (auto v = doc.find("version"); v != doc.end()) {
            if (!v->is_number_integer() || v->get<long long>() != kFormatVersion)
                return Fail("/version", "unsupported version (this game reads version 1)");
        }
        auto objects = doc.find("objects");
        if (objects == doc.end()) return Fail("", "missing \"objects\"");
        if (!objects->is_array())
            return Fail("/objects",
                        std::string("expected an array, got ") + JsonTypeName(*objects));
        SceneFileReader::Roots roots;
        for (size_t i = 0; i < objects->size(); ++i) {
            auto object = BuildObject((*objects)[i], "/objects/" + std::to_string(i));
            if (!object) return std::nullopt;
            roots.push_back(std::move(object));
        }
        // References wait until the last root is built, so a component in /objects/0 can refer to
        // an object in /objects/5.
        for (const PendingFields& p : pending_) {
            JsonFieldReader refs(*p.fields, p.path, JsonFieldReader::Pass::Refs, ctx_);
            if (!refs.Read(*p.component)) return std::nullopt;
        }
        return roots;
    }

  private:
    // Returns nullopt so that a check in Build can record the fault and leave in one statement.
    std::nullopt_t Fail(std::string path, std::string message) {
        ctx_.Fail(std::move(path), std::move(message));
        return std::nullopt;
    }

    // Writes out only after the three numbers have passed: [1, "a", 3] fails at index 1 and leaves
    // out as it was.
    bool ReadVec3(const json& v, const std::string& path, Vec3& out) {
        if (!v.is_array() || v.size() != 3)
            return ctx_.Fail(path, std::string("expected [x, y, z], got ") + JsonTypeName(v));
        float f[3];
        for (size_t i = 0; i < 3; ++i) {
            if (!v[i].is_number())
                return ctx_.Fail(path + "/" + std::to_string(i),
                                 std::string("expected a number, got ") + JsonTypeName(v[i]));
            f[i] = v[i].get<float>();
        }
        out = {f[0], f[1], f[2]};
        return true;
    }

    // Keys that are absent leave that part of the transform alone. A fault may come after other
    // parts were set; that does no harm, as the callers then drop the object.
    bool ReadTransform(const json& t, const std::string& path, Transform& transform) {
        if (!t.is_object())
            return ctx_.Fail(path, std::string("expected an object, got ") + JsonTypeName(t));
        for (auto& [key, value] : t.items()) {
            std::string at = path + "/" + JsonPointerSegment(key);
            Vec3 v;
            if (key == "position") {
                if (!ReadVec3(value, at, v)) return false;
                transform.SetLocalPosition(v);
            } else if (key == "scale") {
                if (!ReadVec3(value, at, v)) return false;
                transform.SetLocalScale(v);
            } else if (key == "rotation") {
                // The array length picks the meaning: four numbers are a quaternion, handed to
                // Quat in file order, and anything else must be three Euler angles.
                if (value.is_array() && value.size() == 4) {
                    float q[4];
                    for (size_t i = 0; i < 4; ++i) {
                        if (!value[i].is_number())
                            return ctx_.Fail(at + "/" + std::to_string(i), "expected a number");
                        q[i] = value[i].get<float>();
                    }
                    transform.SetLocalRotation(Quat(q[0], q[1], q[2], q[3]));
                } else {
                    if (!ReadVec3(value, at, v)) return false;
                    transform.SetLocalEulerAngles(v);
                }
            } else {
                return ctx_.Fail(at, "unknown transform key \"" + key + "\"");
            }
        }
        return true;
    }

    // name, active, layer, transform and id: shared by objects and prefab instances.
    bool ReadCommon(const json& j, const std::string& path, SceneObject& object) {
        // Each key is optional and changes nothing when absent. That is how a prefab instance
        // keeps the name, layer or position of its prefab unless the file overrides it.
        if (auto v = j.find("name"); v != j.end()) {
            if (!v->is_string())
                return ctx_.Fail(path + "/name",
                                 std::string("expected a text, got ") + JsonTypeName(*v));
            object.SetName(v->get<std::string>());
        }
        if (auto v = j.find("active"); v != j.end()) {
            if (!v->is_boolean())
                return ctx_.Fail(path + "/active",
                                 std::string("expected true or false, got ") + JsonTypeName(*v));
            object.SetActive(v->get<bool>());
        }
        if (auto v = j.find("layer"); v != j.end()) {
            // The range is tested as long long before narrowing to int: 4294967296 would turn into
            // 0 as a 32-bit int and pass as a valid layer.
            if (!v->is_number_integer() || v->get<long long>() < 0 ||
                v->get<long long>() >= kLayerCount)
                return ctx_.Fail(path + "/layer", "expected a layer number 0..31");
            object.SetLayer(v->get<int>());
        }
        if (auto v = j.find("transform"); v != j.end())
            if (!ReadTransform(*v, path + "/transform", object.GetTransform())) return false;
        if (auto v = j.find("id"); v != j.end()) {
            if (!v->is_number_integer())
                return ctx_.Fail(path + "/id",
                                 std::string("expected an integer id, got ") + JsonTypeName(*v));
            long long id = v->get<long long>();
            // emplace does not overwrite, so a repeated id shows up as a failed insert. The stored
            // address stays good because objects are later moved by their unique_ptr, never
            // relocated themselves.
            if (!ctx_.objectsById.emplace(id, &object).second)
                return ctx_.Fail(path + "/id", "id " + std::to_string(id) + " is used twice");
        }
        return true;
    }

    // Builds an object from another file's template. Components and children cannot be given here,
    // and of the copied tree only its root can receive an id in this file.
    std::unique_ptr<SceneObject> BuildInstance(const json& j, const std::string& path) {
        for (auto& [key, value] : j.items()) {
            if (key != "id" && key != "prefab" && key != "name" && key != "active" &&
                key != "layer" && key != "transform") {
                ctx_.Fail(path + "/" + JsonPointerSegment(key),
                          "a prefab instance sets only id, name, active, layer and transform, "
                          "not \"" +
                              key + "\"");
                return nullptr;
            }
        }
        // BuildObject calls this only when the key exists; operator[] on a const object must not
        // be used with a missing key.
        const json& prefab = j["prefab"];
        if (!prefab.is_string()) {
            ctx_.Fail(path + "/prefab",
                      std::string("expected a resource path, got ") + JsonTypeName(prefab));
            return nullptr;
        }
        if (!ctx_.resources) {
            ctx_.Fail(path + "/prefab", "nested prefabs need the resources service");
            return nullptr;
        }
        std::shared_ptr<SceneObject> source = ctx_.resources->LoadPrefab(prefab.get<std::string>());
        if (!source) {
            ctx_.Fail(path + "/prefab",
                      "prefab \"" + prefab.get<std::string>() + "\" could not be loaded");
            return nullptr;
        }
        // Resources hands out a shared, cached template. Applying this file's overrides to it
        // directly would change later copies too, so they go on a fresh copy.
        std::unique_ptr<SceneObject> instance = CopyHierarchy(*source);
        if (!ReadCommon(j, path, *instance)) return nullptr;
        return instance;
    }

    // Creates one component, attaches it and reads its plain values; its references are queued for
    // the end of Build.
    bool ReadComponent(const json& c, const std::string& path, SceneObject& object) {
        if (!c.is_object())
            return ctx_.Fail(path, std::string("expected an object, got ") + JsonTypeName(c));
        for (auto& [key, value] : c.items())
            if (key != "type" && key != "enabled" && key != "fields")
                return ctx_.Fail(path + "/" + JsonPointerSegment(key),
                                 "unknown component key \"" + key + "\"");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string())
            return ctx_.Fail(path + "/type", "expected a component type name");
        std::unique_ptr<Component> component = ctx_.registry->Create(type->get<std::string>());
        if (!component)
            return ctx_.Fail(path + "/type",
                             "unknown component type \"" + type->get<std::string>() + "\"");
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean())
                return ctx_.Fail(path + "/enabled",
                                 std::string("expected true or false, got ") + JsonTypeName(*e));
            // Set before attaching, so the object receives the component with its enabled state
            // already decided.
            component->SetEnabled(e->get<bool>());
        }
        // Static because pending_ keeps the address of the values: a local empty object would be
        // gone by the second pass.
        static const json kNoFields = json::object();
        auto fields = c.find("fields");
        const json& values = fields == c.end() ? kNoFields : *fields;
        // Ownership moves to the object here, leaving component empty; the returned reference is
        // what the later steps use.
        Component& attached = object.AttachComponent(std::move(component), false);
        JsonFieldReader reader(values, path + "/fields", JsonFieldReader::Pass::Values, ctx_);
        if (!reader.Read(attached)) return false;
        pending_.push_back({&attached, &values, path + "/fields"});
        return true;
    }

    // Builds one object and, by recursion, its children. The path grows with each step, for
    // example /objects/0/children/2/components/1, so an error points at the exact place in the
    // file.
    std::unique_ptr<SceneObject> BuildObject(const json& j, const std::string& path,
                                             int depth = 0) {
        // Roots start at depth 0, so an object at depth 128 is still accepted and one at 129 is
        // refused.
        if (depth > kMaxDepth) {
            ctx_.Fail(path, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
            return nullptr;
        }
        if (!j.is_object()) {
            ctx_.Fail(path, std::string("expected an object, got ") + JsonTypeName(j));
            return nullptr;
        }
        // Must come before the key check below, which does not know "prefab" and would refuse it.
        if (j.contains("prefab")) return BuildInstance(j, path);
        for (auto& [key, value] : j.items()) {
            if (key != "id" && key != "name" && key != "active" && key != "layer" &&
                key != "transform" && key != "components" && key != "children") {
                ctx_.Fail(path + "/" + JsonPointerSegment(key),
                          std::string("unknown key \"") + key + "\"");
                return nullptr;
            }
        }
        // "Object" remains the name when the file gives none.
        auto object = std::make_unique<SceneObject>("Object");
        if (!ReadCommon(j, path, *object)) return nullptr;
        if (auto list = j.find("components"); list != j.end()) {
            if (!list->is_array()) {
                ctx_.Fail(path + "/components", "expected an array of components");
                return nullptr;
            }
            for (size_t i = 0; i < list->size(); ++i)
                if (!ReadComponent((*list)[i], path + "/components/" + std::to_string(i), *object))
                    return nullptr;
        }
        if (auto list = j.find("children"); list != j.end()) {
            if (!list->is_array()) {
                ctx_.Fail(path + "/children", "expected an array of objects");
                return nullptr;
            }
            for (size_t i = 0; i < list->size(); ++i) {
                auto child =
                    BuildObject((*list)[i], path + "/children/" + std::to_string(i), depth + 1);
                if (!child) return nullptr;
                // A child joins its parent only when its own subtree is complete, so a failed
                // child is never attached.
                object->AdoptDetachedChild(std::move(child));
            }
        }
        return object;
    }

    // Refers to a local of ReadScene, so a builder must not outlive that call.
    SceneReadContext& ctx_;
    // Filled in the order components are met and never cleared, so one builder serves one
    // document.
    std::vector<PendingFields> pending_;
};

// Example: "[json.exception.out_of_range.406] number overflow" becomes "not valid JSON: number
// overflow". Text without that opening tag is kept whole, even if it contains "] " elsewhere.
std::string ParseErrorText(const json::exception& e) {
    std::string what = e.what();
    // Drop nlohmann's "[json.exception.parse_error.101] " tag; keep line and column.
    if (auto close = what.find("] ");
        what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        what = what.substr(close + 2);
    return "not valid JSON: " + what;
}

}  // namespace

std::optional<SceneFileReader::Roots> SceneFileReader::ReadScene(std::string_view text,
                                                                 std::string_view fileName) {
    error_.reset();
    // A new context for each call keeps ids separate: two files may use the same id without
    // clashing.
    SceneReadContext ctx;
    ctx.file = std::string(fileName);
    ctx.registry = &registry_;
    ctx.resources = resources_;
    // Runs before parsing, so text that nests too deeply never becomes a document that recursive
    // code has to walk.
    if (std::string depthError; !CheckJsonDepth(text, depthError)) {
        error_ = LoadError{ctx.file, "", depthError};
        return std::nullopt;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Not only syntax: a number too large for a double throws out_of_range.
        error_ = LoadError{ctx.file, "", ParseErrorText(e)};
        return std::nullopt;
    }
    // The builder holds pointers into doc, which therefore has to outlive this statement.
    std::optional<Roots> roots = FileBuilder(ctx).Build(doc);
    // The context decides, not the result: once a fault is recorded, the objects are thrown away.
    if (ctx.error) {
        error_ = ctx.error;
        return std::nullopt;
    }
    return roots;
}

std::unique_ptr<SceneObject> SceneFileReader::ReadPrefab(std::string_view text,
                                                         std::string_view fileName) {
    std::optional<Roots> roots = ReadScene(text, fileName);
    // The error set by ReadScene is left in place for the caller.
    if (!roots) return nullptr;
    // Both an empty list and two or more roots are refused, since the caller gets a single object.
    if (roots->size() != 1) {
        error_ = LoadError{std::string(fileName), "/objects",
                           "a prefab holds exactly one root object, this file has " +
                               std::to_string(roots->size())};
        return nullptr;
    }
    return std::move(roots->front());
}

}  // namespace engine
