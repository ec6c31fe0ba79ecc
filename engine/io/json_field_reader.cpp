/*
 * Reads one component by letting its Reflect call back into this visitor, field by field. The
 * Field overloads and EnumField fetch their value through Take, which finds it by name or takes
 * the current list element, and drops it when it belongs to the other pass. List does its own
 * lookup, because lists are walked in both passes. Errors go to the shared SceneReadContext, and
 * once it has failed no further field is read. The pass is fixed at construction, so a component
 * needs one reader for values and a later one for references.
 */
#include "engine/io/json_field_reader.h"

#include <cmath>
#include <limits>

#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

using nlohmann::json;

// Signed and unsigned integers share one text, since the difference means nothing to someone
// editing the file. The default covers the library's remaining kinds, binary and discarded values.
const char* JsonTypeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

// Works character by character, so the "~" written for a "/" is not escaped a second time: "a/b~c"
// becomes "a~1b~0c".
std::string JsonPointerSegment(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// `fields` and `context` are kept by reference and must outlive the reader; `path` is the prefix
// of the paths in its errors.
JsonFieldReader::JsonFieldReader(const json& fields, std::string path, Pass pass,
                                 SceneReadContext& context)
    : fields_(fields), path_(std::move(path)), pass_(pass), context_(context) {}

// The result is the state of the whole context, so it is false also when something failed before
// this component was reached.
bool JsonFieldReader::Read(Component& component) {
    if (!fields_.is_object())
        return context_.Fail(
            path_, std::string("expected an object of fields, got ") + JsonTypeName(fields_));
    component.Reflect(*this);
    // Unknown keys are looked for only after a full, clean Reflect. After a failure Take returns
    // before it records names, so valid fields would be missing from used_ and be reported as
    // unknown.
    if (context_.HasFailed() || pass_ != Pass::Values) return !context_.HasFailed();
    for (auto& [key, value] : fields_.items()) {
        if (!used_.count(key))
            return context_.Fail(path_ + "/" + JsonPointerSegment(key),
                                 "unknown field \"" + key + "\" for " + component.TypeName());
    }
    return true;
}

// An empty name stands for the list element that List has set; any other name is looked up in
// fields_. A null result tells the caller to leave its field alone.
const json* JsonFieldReader::Take(std::string_view name, std::string& path, bool isRef) {
    if (context_.HasFailed()) return nullptr;
    const json* value = nullptr;
    if (name.empty()) {
        value = element_;
        path = elementPath_;
    } else {
        // The name is recorded before the lookup and before the pass filter, so a reference field
        // counts as known in the values pass although its value is skipped there.
        used_.insert(std::string(name));
        auto it = fields_.find(name);
        if (it == fields_.end()) return nullptr;  // absent: the default stays
        value = &*it;
        path = path_ + "/" + JsonPointerSegment(name);
    }
    // The refs pass lets through reference fields and the values pass everything else, so no field
    // is read twice.
    bool wanted = pass_ == Pass::Refs ? isRef : !isRef;
    return wanted ? value : nullptr;
}

void JsonFieldReader::Field(std::string_view name, bool& v) {
    std::string path;
    const json* value = Take(name, path, false);
    if (!value) return;
    if (!value->is_boolean())
        context_.Fail(path, std::string("expected true or false, got ") + JsonTypeName(*value));
    else
        v = value->get<bool>();
}

void JsonFieldReader::Field(std::string_view name, int& v) {
    std::string path;
    const json* value = Take(name, path, false);
    if (!value) return;
    // A number written as 3.0 is stored as a floating one and is refused here; unsigned values
    // count as integers too.
    if (!value->is_number_integer()) {
        context_.Fail(path, std::string("expected an integer, got ") + JsonTypeName(*value));
        return;
    }
    // Large unsigned values are capped before the conversion to signed. Otherwise
    // 18446744073709551615 would turn into -1 and slip through the int range check; capped at the
    // long long maximum, it fails that check.
    long long n = value->is_number_unsigned()
                      ? static_cast<long long>(std::min<unsigned long long>(
                            value->get<unsigned long long>(),
                            static_cast<unsigned long long>(std::numeric_limits<long long>::max())))
                      : value->get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        context_.Fail(path, "integer out of range");
        return;
    }
    v = static_cast<int>(n);
}

void JsonFieldReader::Field(std::string_view name, float& v) {
    std::string path;
    const json* value = Take(name, path, false);
    if (!value) return;
    if (!value->is_number()) {
        context_.Fail(path, std::string("expected a number, got ") + JsonTypeName(*value));
        return;
    }
    double d = value->get<double>();
    // The test is made after narrowing, because 1e39 is finite as a double but infinite as a
    // float.
    if (!std::isfinite(static_cast<float>(d))) {
        context_.Fail(path, "number out of range");
        return;
    }
    v = static_cast<float>(d);
}

void JsonFieldReader::Field(std::string_view name, std::string& v) {
    std::string path;
    const json* value = Take(name, path, false);
    if (!value) return;
    if (!value->is_string())
        context_.Fail(path, std::string("expected a text, got ") + JsonTypeName(*value));
    else
        v = value->get<std::string>();
}

// `out` needs room for maxCount floats, and a size outside minCount to maxCount is refused before
// anything is written. A bad element in the middle leaves the earlier ones in `out` and `count`
// unset, so callers pass a local array and copy it only on true.
bool JsonFieldReader::ReadFloats(const json& value, const std::string& path, float* out,
                                 size_t minCount, size_t maxCount, const char* what,
                                 size_t& count) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        return context_.Fail(path,
                             std::string("expected ") + what + ", got " +
                                 (value.is_array() ? "an array of " + std::to_string(value.size())
                                                   : std::string(JsonTypeName(value))));
    }
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number())
            return context_.Fail(path + "/" + std::to_string(i),
                                 std::string("expected a number, got ") + JsonTypeName(value[i]));
        out[i] = value[i].get<float>();
        if (!std::isfinite(out[i]))
            return context_.Fail(path + "/" + std::to_string(i), "number out of range");
    }
    count = value.size();
    return true;
}

void JsonFieldReader::Field(std::string_view name, Vec2& v) {
    std::string path;
    const json* value = Take(name, path, false);
    // The numbers go to a local array first, so a bad element leaves `v` whole instead of half
    // changed. The other vector-like fields do the same.
    float f[2];
    size_t n = 0;
    if (value && ReadFloats(*value, path, f, 2, 2, "[x, y]", n)) v = {f[0], f[1]};
}

void JsonFieldReader::Field(std::string_view name, Vec3& v) {
    std::string path;
    const json* value = Take(name, path, false);
    float f[3];
    size_t n = 0;
    if (value && ReadFloats(*value, path, f, 3, 3, "[x, y, z]", n)) v = {f[0], f[1], f[2]};
}

void JsonFieldReader::Field(std::string_view name, Quat& v) {
    std::string path;
    const json* value = Take(name, path, false);
    float f[4];
    size_t n = 0;
    if (!value || !ReadFloats(*value, path, f, 3, 4, "Euler degrees [x, y, z] or [x, y, z, w]", n))
        return;
    // The number of elements picks the meaning: three are Euler angles in degrees, four are
    // quaternion parts in x, y, z, w order, brought to unit length because hand-written ones may
    // be off.
    v = n == 3 ? Quat::Euler(f[0], f[1], f[2]) : Quat(f[0], f[1], f[2], f[3]).Normalized();
}

void JsonFieldReader::Field(std::string_view name, Color& v) {
    std::string path;
    const json* value = Take(name, path, false);
    // The preset 1 is the alpha that remains when the file gives only [r, g, b]. Components are
    // not clamped, so values above 1 pass.
    float f[4] = {0, 0, 0, 1};
    size_t n = 0;
    if (value && ReadFloats(*value, path, f, 3, 4, "[r, g, b] or [r, g, b, a]", n))
        v = {f[0], f[1], f[2], f[3]};
}

// Stores the position of the text in `names`: with names "Off" and "On", the text "On" stores 1.
// The match is exact, including case, and reordering `names` changes the stored numbers but not
// the meaning of files.
void JsonFieldReader::EnumField(std::string_view name, int& v, std::span<const char* const> names) {
    std::string path;
    const json* value = Take(name, path, false);
    if (!value) return;
    std::string known;
    // The list of names is built up front because both error messages below use it.
    for (const char* n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    if (!value->is_string()) {
        context_.Fail(path,
                      std::string("expected one of ") + known + ", got " + JsonTypeName(*value));
        return;
    }
    const std::string& text = value->get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) {
            v = static_cast<int>(i);
            return;
        }
    }
    context_.Fail(path, "unknown value \"" + text + "\" (expected one of " + known + ")");
}

void JsonFieldReader::Field(std::string_view name, AssetHandleBase& v) {
    std::string path;
    const json* value = Take(name, path, false);
    // A null is accepted and leaves the handle as it was, without needing the resources service.
    if (!value || value->is_null()) return;
    if (!value->is_string()) {
        context_.Fail(path, std::string("expected a resource path, got ") + JsonTypeName(*value));
        return;
    }
    // This is checked only once a path is really given, so components with absent or null asset
    // fields can be read without resources.
    if (!context_.resources) {
        context_.Fail(path, "asset fields need the resources service");
        return;
    }
    // A missing asset is not a broken file: the field stays empty and the game goes on.
    std::string resourcePath = value->get<std::string>();
    if (!context_.resources->ResolveHandle(v, resourcePath))
        Log::Warning(context_.file + ": " + path + ": " + v.AssetKind() + " \"" + resourcePath +
                     "\" is not available; the field stays empty.");
}

void JsonFieldReader::Field(std::string_view name, RefBase& v) {
    std::string path;
    // Refs are read in the second pass, when every object of the file exists.
    const json* value = Take(name, path, true);
    if (value) ResolveRef(*value, path, v);
}

// Narrows down step by step: the id gives an object, "child" may move to one below it, then
// "component" and "index" pick a part of it. `ref` is changed only by null or after the last
// check, so a failed reference keeps its earlier target.
void JsonFieldReader::ResolveRef(const json& value, const std::string& path, RefBase& ref) {
    if (value.is_null()) {
        ref.Reset();
        return;
    }
    if (!value.is_object() || !value.contains("ref")) {
        context_.Fail(path,
                      std::string("expected null or {\"ref\": <id>}, got ") + JsonTypeName(value));
        return;
    }
    // Extra keys are refused, so a misspelt "componet" gives an error instead of quietly linking
    // to some other part of the object.
    for (auto& [key, item] : value.items()) {
        if (key != "ref" && key != "component" && key != "index" && key != "child") {
            context_.Fail(path + "/" + JsonPointerSegment(key),
                          "unknown key \"" + key + "\" in a reference");
            return;
        }
    }
    // Reading a key from a const object requires that the key exists, which the contains check
    // above ensures.
    const json& id = value["ref"];
    if (!id.is_number_integer()) {
        context_.Fail(path + "/ref",
                      std::string("expected an object id (integer), got ") + JsonTypeName(id));
        return;
    }
    // The map must already hold the objects of the whole file, since a reference may point to one
    // that stands later in it.
    auto found = context_.objectsById.find(id.get<long long>());
    if (found == context_.objectsById.end()) {
        context_.Fail(path + "/ref", "dangling reference: no object with id " +
                                         std::to_string(id.get<long long>()) + " in this file");
        return;
    }
    SceneObject* holder = found->second;
    // "child" reaches below the object, e.g. into a nested prefab instance's model.
    if (auto child = value.find("child"); child != value.end()) {
        // An empty path is refused too; leaving "child" out is the way to mean the object itself.
        if (!child->is_string() || child->get<std::string>().empty()) {
            context_.Fail(path + "/child", "expected a child path such as \"Model/Eyelid\"");
            return;
        }
        SceneObject* below = holder->FindChild(child->get<std::string>());
        if (!below) {
            context_.Fail(path + "/child", "object " + std::to_string(id.get<long long>()) +
                                               " (\"" + holder->Name() + "\") has no child \"" +
                                               child->get<std::string>() + "\"");
            return;
        }
        holder = below;
    }
    SceneObject& object = *holder;
    Object* target = nullptr;
    auto component = value.find("component");
    auto index = value.find("index");
    // The index is checked even where it goes unused, as when the reference accepts the object
    // itself.
    if (index != value.end() && (!index->is_number_integer() || index->get<long long>() < 0)) {
        context_.Fail(path + "/index", "expected a component index (integer >= 0)");
        return;
    }
    // Without an index the first match is taken.
    long long wanted = index == value.end() ? 0 : index->get<long long>();
    if (component != value.end()) {
        if (!component->is_string()) {
            context_.Fail(path + "/component", "expected a component type name");
            return;
        }
        // `seen` rises only for components whose type name matches, because && stops before it
        // otherwise. With components A, B, A, the name "A" and index 1 pick the third one.
        long long seen = 0;
        for (size_t i = 0; i < object.ComponentCount() && !target; ++i)
            if (object.ComponentAt(i).TypeName() == component->get<std::string>() &&
                seen++ == wanted)
                target = &object.ComponentAt(i);
        if (!target) {
            context_.Fail(path, "object " + std::to_string(id.get<long long>()) + " (\"" +
                                    object.Name() + "\") has no " + component->get<std::string>() +
                                    " number " + std::to_string(wanted));
            return;
        }
    } else if (ref.Accepts(&object)) {
        // With no component named, the object itself comes first if the reference can hold it, and
        // "index" has no effect.
        target = &object;
    } else {
        // Otherwise components are counted by what the reference accepts, so index 1 means the
        // second fitting one, whatever its position among the rest.
        long long seen = 0;
        for (size_t i = 0; i < object.ComponentCount() && !target; ++i)
            if (ref.Accepts(&object.ComponentAt(i)) && seen++ == wanted)
                target = &object.ComponentAt(i);
    }
    // Covers two cases: no component fitted in the search just above, or the named component
    // exists but is of a type this reference cannot hold.
    if (!target || !ref.Accepts(target)) {
        context_.Fail(path, "object " + std::to_string(id.get<long long>()) + " (\"" +
                                object.Name() + "\") has nothing of the referenced type " +
                                ref.ExpectedKind());
        return;
    }
    ref.Assign(target);
}

// Take is not used here because it would drop the list in one of the passes, while its elements
// may hold values as well as references. An absent list keeps its default elements.
void JsonFieldReader::List(std::string_view name, ListAccess& list) {
    std::string path;
    if (context_.HasFailed()) return;
    used_.insert(std::string(name));
    auto it = fields_.find(name);
    if (it == fields_.end()) return;
    path = path_ + "/" + JsonPointerSegment(name);
    const json& value = *it;
    if (!value.is_array()) {
        context_.Fail(path, std::string("expected an array, got ") + JsonTypeName(value));
        return;
    }
    // Sizing belongs to the values pass; the refs pass must find the same elements again to add
    // their references.
    if (pass_ == Pass::Values) list.Resize(value.size());
    // The smaller size bounds the loop, so neither the list nor the array is read past its end
    // should the two differ.
    size_t n = std::min(list.Size(), value.size());
    for (size_t i = 0; i < n && !context_.HasFailed(); ++i) {
        // Take hands these two to a field visited with an empty name; the element at index 2 of
        // "points" gets a path ending in "/points/2".
        element_ = &value[i];
        elementPath_ = path + "/" + std::to_string(i);
        list.VisitElement(i, *this);
    }
    // Once cleared, a field with an empty name outside a list reads as absent and not as the last
    // element.
    element_ = nullptr;
}

}  // namespace engine
