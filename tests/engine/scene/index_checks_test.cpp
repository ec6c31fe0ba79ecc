// An index past the end of a list the caller counts itself is a bug: debug builds stop
// on it (release builds carry no check; see engine/log/assert.h).
#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace engine {
namespace {

#ifndef NDEBUG
TEST(IndexChecksDeathTest, IndexesPastTheCountStopADebugBuild) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    scene.CreateObject("child", &root);
    EXPECT_DEATH(scene.Root(1), "Scene::Root: index past RootCount");
    EXPECT_DEATH(root.Child(1), "SceneObject::Child: index past ChildCount");
    EXPECT_DEATH(root.GetTransform().Child(1), "Transform::Child: index past ChildCount");
    EXPECT_DEATH(scene.Touches().GetTouch(0), "TouchInput::GetTouch: index past TouchCount");
}
#endif

}  // namespace
}  // namespace engine
