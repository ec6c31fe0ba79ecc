#pragma once
// JsonFieldReader: fills a component's reflected fields from the "fields" object of
// a scene file. Run twice: first for values (lists sized, assets resolved), then,
// once every object of the file exists, for references by local id.

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/io/scene_read_context.h"
#include "engine/scene/reflect.h"

namespace engine {

class Component;

class JsonFieldReader final : public FieldVisitor {
  public:
    enum class Pass { Values, Refs };

    JsonFieldReader(const nlohmann::json& fields, std::string path, Pass pass,
                    SceneReadContext& context);

    // Reads `component` and, in the values pass, refuses fields it does not list.
    bool Read(Component& component);

    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, std::string& v) override;
    void Field(std::string_view name, Vec2& v) override;
    void Field(std::string_view name, Vec3& v) override;
    void Field(std::string_view name, Quat& v) override;
    void Field(std::string_view name, Color& v) override;
    void Field(std::string_view name, RefBase& v) override;
    void Field(std::string_view name, AssetHandleBase& v) override;
    void EnumField(std::string_view name, int& v, std::span<const char* const> names) override;
    void List(std::string_view name, ListAccess& list) override;

  private:
    // The JSON value for a field (or the current list element), null when absent or
    // when this pass skips it; `path` receives its JSON path.
    const nlohmann::json* Take(std::string_view name, std::string& path, bool isRef);
    bool ReadFloats(const nlohmann::json& value, const std::string& path, float* out,
                    size_t minCount, size_t maxCount, const char* what, size_t& count);
    void ResolveRef(const nlohmann::json& value, const std::string& path, RefBase& ref);

    const nlohmann::json& fields_;
    std::string path_;
    Pass pass_;
    SceneReadContext& context_;
    std::set<std::string, std::less<>> used_;
    const nlohmann::json* element_ = nullptr;  // the list element being visited
    std::string elementPath_;
};

// Text of a JSON value's type for errors: "a number", "a text", ...
const char* JsonTypeName(const nlohmann::json& value);
// "/" and "~" escaped as a JSON Pointer segment needs.
std::string JsonPointerSegment(std::string_view key);

}  // namespace engine
