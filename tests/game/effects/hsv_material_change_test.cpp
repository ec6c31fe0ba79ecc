#include "game/effects/hsv_material_change.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

using engine::FrameDriver;
using engine::LogCapture;
using engine::LogLevel;
using engine::Material;
using engine::Vec3;
using game::HSVMaterialChange;

namespace {

Vec3 ParamsOf(const Material& m) {
    return {m.GetFloat("_Hue", -1.0f), m.GetFloat("_Sat", -1.0f), m.GetFloat("_Val", -1.0f)};
}

// A face and a part drawn with one shared material, shifted by one changer.
class HsvMaterialChangeTest : public ::testing::Test {
  protected:
    HsvMaterialChangeTest() {
        shared->SetFloat("_Hue", 0.3f);  // as an earlier failed level left it
        shared->SetFloat("_Sat", 0.2f);
        shared->SetFloat("_Val", 0.1f);
        auto& face = scene.CreateObject("face");
        face.AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared);
        auto& part = scene.CreateObject("part");
        part.AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared);
        changer = &face.AddComponent<HSVMaterialChange>();
        changer->targetRenderer = face.GetComponent<engine::MeshRenderer>();
        partRenderer = part.GetComponent<engine::MeshRenderer>();
        driver.RunFrames(1);  // BeforeFirstFrame takes the material
    }

    engine::Scene scene;
    FrameDriver driver{scene};
    std::shared_ptr<Material> shared = std::make_shared<Material>("Toon");
    HSVMaterialChange* changer = nullptr;
    engine::MeshRenderer* partRenderer = nullptr;
};

}  // namespace

TEST_F(HsvMaterialChangeTest, StartsNeutralWhateverTheMaterialHeld) {
    EXPECT_EQ(ParamsOf(*shared), Vec3(0, 1, 1));
    EXPECT_FALSE(partRenderer->HasOwnMaterial());  // the shared one was written
}

TEST_F(HsvMaterialChangeTest, NeutralGoalOnFreshComponentLogsAndChangesNothing) {
    LogCapture log;
    changer->StartChangeColor(0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Goal HSV params: H 0, S 1, V 1"));
    EXPECT_FALSE(changer->IsChanging());
    driver.RunFrames(10);
    EXPECT_EQ(ParamsOf(*shared), Vec3(0, 1, 1));
}

TEST_F(HsvMaterialChangeTest, FailureColoursArriveTogetherAfterHalfASecond) {
    LogCapture log;
    changer->StartChangeColor(0.05f, 1.0f, 0.7f);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Goal HSV params: H 0.05, S 1, V 0.7"));
    EXPECT_TRUE(changer->IsChanging());

    driver.RunSeconds(0.25f);
    Vec3 mid = ParamsOf(*shared);
    EXPECT_NEAR(mid.x, 0.025f, 1e-4f);  // hue +0.1 per second
    EXPECT_FLOAT_EQ(mid.y, 1.0f);       // no velocity: done from the start
    EXPECT_NEAR(mid.z, 0.85f, 1e-4f);   // value -0.6 per second
    EXPECT_TRUE(changer->IsChanging());

    // Half a second in, give or take the frame that rounding may add.
    driver.RunSeconds(0.25f);
    if (changer->IsChanging()) driver.RunFrames(1);
    EXPECT_FALSE(changer->IsChanging());
    Vec3 end = ParamsOf(*shared);
    EXPECT_EQ(end.x, 0.05f);  // snapped exactly, not approximately
    EXPECT_EQ(end.y, 1.0f);
    EXPECT_EQ(end.z, 0.7f);
    // The part shares the material, so it changed with the face.
    EXPECT_EQ(partRenderer->SharedMaterial(), shared);
}

TEST_F(HsvMaterialChangeTest, EveryChannelDirectionReachesItsGoalExactly) {
    struct Case {
        Vec3 goal;
    };
    const Case cases[] = {
        {{0.4f, 0.6f, 0.5f}},   // the eyes: all but hue fall
        {{-0.2f, 1.5f, 2.0f}},  // hue falls, others rise
        {{0.0f, 1.0f, 0.0f}},   // only value moves
    };
    for (const Case& c : cases) {
        changer->StartChangeColor(c.goal.x, c.goal.y, c.goal.z);
        driver.RunSeconds(0.5f + 2 * driver.Step());
        EXPECT_FALSE(changer->IsChanging());
        Vec3 got = ParamsOf(*shared);
        EXPECT_EQ(got.x, c.goal.x);
        EXPECT_EQ(got.y, c.goal.y);
        EXPECT_EQ(got.z, c.goal.z);
    }
}

TEST_F(HsvMaterialChangeTest, NewGoalMidwayRestartsFromCurrentOverHalfASecond) {
    changer->StartChangeColor(1.0f, 1.0f, 1.0f);
    driver.RunSeconds(0.25f);
    float hueMid = changer->CurrentHsv().x;
    ASSERT_NEAR(hueMid, 0.5f, 0.02f);

    changer->StartChangeColor(0.0f, 1.0f, 1.0f);  // back toward neutral
    driver.RunSeconds(0.25f);
    EXPECT_NEAR(changer->CurrentHsv().x, hueMid * 0.5f, 0.02f);  // half way back
    EXPECT_TRUE(changer->IsChanging());
    driver.RunSeconds(0.25f + 2 * driver.Step());
    EXPECT_FALSE(changer->IsChanging());
    EXPECT_EQ(ParamsOf(*shared), Vec3(0, 1, 1));
}

TEST(HsvMaterialChangeNoRenderer, EasesWithoutAMaterialAndDoesNotCrash) {
    engine::Scene scene;
    FrameDriver driver(scene);
    auto& changer = scene.CreateObject("eyes").AddComponent<HSVMaterialChange>();
    driver.RunFrames(1);
    changer.StartChangeColor(0.4f, 0.6f, 0.5f);
    driver.RunSeconds(0.6f);
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_EQ(changer.CurrentHsv(), Vec3(0.4f, 0.6f, 0.5f));
}

// Two eyes loaded from model files of their own draw with two materials: the eyes'
// changer must shift both, each once, so on a loss neither eye keeps its colour.
TEST(HsvMaterialChangeMoreTargets, EveryListedMaterialTakesTheSameShift) {
    engine::Scene scene;
    FrameDriver driver(scene);
    auto leftIris = std::make_shared<Material>("Toon");
    auto rightIris = std::make_shared<Material>("Toon");
    rightIris->SetFloat("_Hue", 0.9f);  // as an earlier failed level left it
    auto& left = scene.CreateObject("left").AddComponent<engine::MeshRenderer>();
    left.SetSharedMaterial(leftIris);
    auto& right = scene.CreateObject("right").AddComponent<engine::MeshRenderer>();
    right.SetSharedMaterial(rightIris);
    auto& changer = scene.CreateObject("eyes").AddComponent<HSVMaterialChange>();
    changer.targetRenderer = &left;
    // The right eye, an empty entry, the left eye again, the right eye again.
    changer.moreTargetRenderers = {&right, {}, &left, &right};
    driver.RunFrames(1);
    EXPECT_EQ(ParamsOf(*rightIris), Vec3(0, 1, 1));  // starts neutral too

    changer.StartChangeColor(0.4f, 0.6f, 0.5f);
    driver.RunSeconds(0.25f);
    EXPECT_EQ(ParamsOf(*leftIris), ParamsOf(*rightIris));  // in step, not twice as fast
    driver.RunSeconds(0.25f + 2 * driver.Step());
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_EQ(ParamsOf(*leftIris), Vec3(0.4f, 0.6f, 0.5f));
    EXPECT_EQ(ParamsOf(*rightIris), Vec3(0.4f, 0.6f, 0.5f));
    EXPECT_FALSE(right.HasOwnMaterial());  // the shared material, as for the main target
}
