/*
 * Checks how scene managers are found and initialised through a static Instance call.
 * Initialisation runs once, either from the manager's own creation step or earlier when another
 * manager asks for it, and two managers may ask for each other while initialising. A missing or
 * duplicate manager is reported in the log, which the fixture captures, and a scene reload or
 * destruction must leave no stale instance behind.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/singleton_component.h"
#include "tests/game/game_test_support.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Scene;
using engine::SceneObject;

namespace {

class Keeper;

// A manager that counts its initialisations and may call another manager from Init.
class Counter : public game::SingletonComponent<Counter> {
    FACESLING_COMPONENT(Counter)
  public:
    int initCount = 0;
    bool isKeeperReadyInMyInit = false;

  protected:
    // Defined after Keeper, because its body calls members of Keeper and needs the complete type.
    void Init() override;
};

class Keeper : public game::SingletonComponent<Keeper> {
    FACESLING_COMPONENT(Keeper)
  public:
    int initCount = 0;
    Counter* counterSeenInInit = nullptr;

  protected:
    void Init() override {
        ++initCount;
        // Re-entering its own Instance during Init must not start Init again.
        EXPECT_EQ(Keeper::Instance(), this);
        // When Counter's Init is what led here, Counter is still partway through it. The call must
        // return that same object and not start a second Init.
        counterSeenInInit = Counter::Instance();
    }
};

void Counter::Init() {
    ++initCount;
    Keeper* keeper = Keeper::Instance();
    // Instance initialises Keeper on demand, so Keeper is ready here even if its own creation step
    // has not run yet.
    isKeeperReadyInMyInit = keeper != nullptr && keeper->IsInitialized();
}

class SingletonComponentTest : public ::testing::Test {
  protected:
    LogCapture log;
    Scene scene;
};

}  // namespace

TEST_F(SingletonComponentTest, ManagersMayReachEachOtherFromInitInAnyOrder) {
    // Built detached and adopted, so both exist before either creation step runs.
    auto root = std::make_unique<SceneObject>("Managers");
    Counter& counter = root->AddComponent<Counter>();
    Keeper& keeper = root->AddDetachedChild("Keeper").AddComponent<Keeper>();
    // Ownership moves to the scene here and both creation steps run. Counter's Init asks for
    // Keeper, whose Init runs nested and gets the unfinished Counter back, and then Counter's Init
    // completes. The references taken above stay valid because the objects themselves do not move.
    scene.Adopt(std::move(root));

    EXPECT_EQ(counter.initCount, 1);
    EXPECT_EQ(keeper.initCount, 1);  // its own creation step found it already initialised
    EXPECT_TRUE(counter.isKeeperReadyInMyInit);
    EXPECT_EQ(keeper.counterSeenInInit, &counter);
    EXPECT_EQ(Counter::Instance(), &counter);
    EXPECT_EQ(Keeper::Instance(), &keeper);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(SingletonComponentTest, MissingManagerIsReportedOnEveryAccess) {
    EXPECT_EQ(Counter::Instance(), nullptr);
    // The second access logs again, so the report is not limited to the first, and callers must be
    // ready for null each time.
    EXPECT_EQ(Counter::Instance(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Counter is nothing."));
    EXPECT_EQ(log.Count(LogLevel::Error, "Counter is nothing."), 2);
}

TEST_F(SingletonComponentTest, SecondInstanceIsReportedAndLeftUninitialised) {
    SceneObject& a = scene.CreateObject("a");
    Keeper& first = a.AddComponent<Keeper>();
    SceneObject& b = scene.CreateObject("b");
    // The duplicate component still exists on its object, but its Init is skipped and Instance
    // keeps answering with the first one.
    Keeper& second = b.AddComponent<Keeper>();

    EXPECT_TRUE(log.Has(LogLevel::Error, "Keeper is duplicated."));
    EXPECT_EQ(log.Count(LogLevel::Error, "is duplicated."), 1);
    EXPECT_EQ(first.initCount, 1);
    EXPECT_EQ(second.initCount, 0);
    EXPECT_FALSE(second.IsInitialized());
    EXPECT_EQ(Keeper::Instance(), &first);
}

TEST_F(SingletonComponentTest, ReloadedSceneServesItsOwnFreshManager) {
    scene.SetSceneBuilder(
        game_test::BuilderFor("GameScene", [](SceneObject& root) { root.AddComponent<Keeper>(); }));
    ASSERT_TRUE(scene.LoadScene("GameScene"));
    Keeper* before = Keeper::Instance();
    ASSERT_NE(before, nullptr);
    // The reference empties when its target is destroyed, while the raw pointer would dangle after
    // the next load. This is why the old manager is checked through the reference and not by
    // comparing addresses, which could be reused.
    engine::Ref<Keeper> oldRef(before);

    ASSERT_TRUE(scene.LoadScene("GameScene"));
    EXPECT_TRUE(oldRef.IsEmpty());
    Keeper* after = Keeper::Instance();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->IsInitialized());
    EXPECT_EQ(after->initCount, 1);
    // No error means the old manager had given up its place before the new one started, so it was
    // not taken for a duplicate.
    EXPECT_EQ(log.Count(LogLevel::Error, "Keeper"), 0);
}

TEST_F(SingletonComponentTest, DestroyedManagerReadsMissing) {
    SceneObject& a = scene.CreateObject("a");
    a.AddComponent<Keeper>();
    ASSERT_NE(Keeper::Instance(), nullptr);
    scene.Destroy(a);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Keeper is nothing."));
}

TEST_F(SingletonComponentTest, InitIfNeededRunsInitOnce) {
    SceneObject& a = scene.CreateObject("a");
    // Adding to an active object already runs Init, so the count is 1 before the two explicit
    // calls, and both must do nothing.
    Keeper& keeper = a.AddComponent<Keeper>();
    keeper.InitIfNeeded();
    keeper.InitIfNeeded();
    EXPECT_EQ(keeper.initCount, 1);
}
