#pragma once
// JsonFieldWriter: writes a component's reflected fields as the "fields" object of
// the scene format (enums by name, floats in their shortest exact form). How a
// reference is written is left to the caller, who knows the objects' local ids.

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/scene/reflect.h"

namespace engine {

class JsonFieldWriter final : public FieldVisitor {
  public:
    // Gives the JSON for a reference target (never called with null).
    using RefWriter = std::function<nlohmann::json(const Object& target)>;

    JsonFieldWriter(nlohmann::json& out, RefWriter refWriter);

    void Field(std::string_view name, bool& v) override { Put(name, v); }
    void Field(std::string_view name, int& v) override { Put(name, v); }
    void Field(std::string_view name, float& v) override { Put(name, FloatJson(v)); }
    void Field(std::string_view name, std::string& v) override { Put(name, v); }
    void Field(std::string_view name, Vec2& v) override;
    void Field(std::string_view name, Vec3& v) override;
    void Field(std::string_view name, Quat& v) override;
    void Field(std::string_view name, Color& v) override;
    void Field(std::string_view name, RefBase& v) override;
    void Field(std::string_view name, AssetHandleBase& v) override;
    void EnumField(std::string_view name, int& v, std::span<const char* const> names) override;
    void List(std::string_view name, ListAccess& list) override;

    // The double whose shortest text equals the float's (0.1f writes as 0.1).
    static nlohmann::json FloatJson(float v);

  private:
    void Put(std::string_view name, nlohmann::json value);

    nlohmann::json& out_;
    RefWriter refWriter_;
    nlohmann::json* list_ = nullptr;  // the array being filled, if any
};

}  // namespace engine
