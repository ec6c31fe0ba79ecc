// A scene in steady state (no objects, routines or tweens starting) must step
// without touching the heap. Counts allocations through the global operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"

#if defined(__SANITIZE_ADDRESS__)
#define FACESLING_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FACESLING_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef FACESLING_COUNTS_ALLOCATIONS
// Reached when neither branch above chose a value: a plain build counts, while under
// AddressSanitizer both tests skip.
#define FACESLING_COUNTS_ALLOCATIONS 1
#endif

#if FACESLING_COUNTS_ALLOCATIONS
namespace {
// True only inside AllocationsOver, so allocations made by scene setup and by gtest stay out of
// the count.
bool gCounting = false;
long gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    // malloc(0) may return null, which would read here as out of memory, so a zero size asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    // The operator new above takes its memory from malloc, so it must go back through free.
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

using namespace engine;

namespace {

class Spinner : public Component {
    FACESLING_COMPONENT(Spinner)
  public:
    int updates = 0;
    float angle = 0;

  protected:
    void EveryFrame() override {
        ++updates;
        angle += 90.0f * GetScene()->Clock().deltaTime;
        GetTransform().SetLocalEulerAngles({0, angle, 0});
    }
    void AfterEveryFrame() override { ++updates; }
};

// Allocations made by `frames` steps of `scene`.
long AllocationsOver(Scene& scene, int frames) {
#if FACESLING_COUNTS_ALLOCATIONS
    gAllocations = 0;
    gCounting = true;
    // The driver is built while counting is on, so its construction must not allocate either.
    FrameDriver(scene).RunFrames(frames);
    gCounting = false;
    return gAllocations;
#else
    return 0;
#endif
}

}  // namespace

TEST(SteadyFrame, StepsWithoutHeapAllocation) {
    if (!FACESLING_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns operator new";
    Scene scene;
    std::vector<Touch> touches(1);
    scene.SetInputHook([&](Scene& s) { s.Touches().SetFrameTouches(touches); });
    for (int i = 0; i < 50; ++i) {
        SceneObject& parent = scene.CreateObject("parent");
        SceneObject& child = scene.CreateObject("child", &parent);
        for (int c = 0; c < 5; ++c) {
            parent.AddComponent<Spinner>();
            child.AddComponent<Spinner>();
        }
        // Gives the steps inactive and disabled parts to pass over: children 0, 10, 20, 30 and 40
        // go inactive, and eight parents (0, 7, up to 49) have one of their five Spinners
        // disabled.
        if (i % 10 == 0) child.SetActive(false);
        if (i % 7 == 0) parent.GetComponent<Spinner>()->SetEnabled(false);
    }
    // Long-running routines and endless tweens that started before the count.
    Spinner& owner = *scene.Root(1).GetComponent<Spinner>();
    int ticks = 0;
    owner.StartRoutine([&]() -> std::optional<float> {
        // The routine returns a value every time, never an empty optional, so it keeps ticking
        // through the counted frames.
        ++ticks;
        return 0.05f;
    });
    scene.Tweens().Scale(scene.Root(2), {2, 2, 2}, 0.5f).Repeat(-1, RepeatMode::BackAndForth);
    scene.Tweens()
        .Sequence(scene.Root(3))
        .Append(scene.Tweens().MoveLocalY(scene.Root(3), 1, 0.25f))
        .Wait(0.1f)
        .Handle()
        .Repeat(-1);
    FrameDriver(scene).RunFrames(5);  // BeforeFirstFrames, first-frame list growth

    EXPECT_EQ(AllocationsOver(scene, 120), 0);
    EXPECT_GT(ticks, 30);
    // Three tweens were made but two are counted: the move belongs to its sequence.
    EXPECT_EQ(scene.Tweens().ActiveCount(), 2u);
}

TEST(SteadyFrame, CountingSeesAllocations) {
    if (!FACESLING_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns operator new";
    // Guards the test above against a counter that never counts.
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    FrameDriver(scene).RunFrames(2);
    // Starts a new tween in each frame. The two frames run before it take the first-frame work out
    // of the count.
    scene.SetInputHook([&](Scene& s) { s.Tweens().Scale(o, {2, 2, 2}, 1.0f); });
    EXPECT_GT(AllocationsOver(scene, 3), 0);
}
