/*
 * Gives tests two component types whose Reflect hands each stored field to a visitor under its
 * key. Part carries plain values and refs; Face points at Parts and objects, so a test can check
 * that refs land on the right copy. A test takes MakeRegistry for the component types its files
 * may name and AssetsRoot for the folder to load from.
 */
#pragma once
// Small components for the scene format tests: every kind of field, references to
// objects, to components and lists of them, and a prefab asset.

#include <array>
#include <string>
#include <vector>

#include "engine/io/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace iotest {

enum class Mode { Still, Wobble, Spin };
// Entry i names the enumerator with value i, so both lists must keep one order: Spin is 2 and is
// written as "Spin".
inline constexpr std::array<const char*, 3> kModeNames = {"Still", "Wobble", "Spin"};

class Part final : public engine::Component {
    FACESLING_COMPONENT(Part)
  public:
    std::string label;
    float weight = 1.0f;
    int count = 0;
    bool flag = false;
    Mode mode = Mode::Still;
    engine::Vec3 dir;
    engine::Vec2 uv;
    engine::Quat turn;
    engine::Color tint = engine::Color::White();
    std::vector<int> numbers;
    engine::Ref<engine::SceneObject> home;
    engine::Ref<Part> self;
    // Left out of Reflect, so it is not a key that a file can set.
    int awakeCalls = 0;  // runtime only

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("weight", weight);
        v.Field("count", count);
        v.Field("flag", flag);
        v.Enum("mode", mode, kModeNames);
        v.Field("dir", dir);
        v.Field("uv", uv);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.List("numbers", numbers);
        v.Field("home", home);
        v.Field("self", self);
    }

  protected:
    // A count rather than a flag, so that waking twice shows up.
    void OnCreated() override { ++awakeCalls; }
};

class Face final : public engine::Component {
    FACESLING_COMPONENT(Face)
  public:
    engine::Ref<Part> leftEye;
    engine::Ref<Part> rightEye;
    std::vector<engine::Ref<engine::SceneObject>> parts;
    engine::Asset<engine::SceneObject> spare;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("leftEye", leftEye);
        v.Field("rightEye", rightEye);
        v.List("parts", parts);
        v.Field("spare", spare);
    }
};

inline engine::ComponentRegistry MakeRegistry() {
    engine::ComponentRegistry r;
    r.Register<Part>();
    r.Register<Face>();
    return r;
}

inline std::string AssetsRoot() {
    return std::string(FACESLING_TEST_DATA_DIR) + "/io/assets";
}

}  // namespace iotest
