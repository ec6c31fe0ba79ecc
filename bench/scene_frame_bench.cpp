// Per-frame cost of Scene::Step for 1,000 objects with 10 trivial components each,
// with no tweens and with 1,000 endless yoyo scale tweens running.
#include <benchmark/benchmark.h>

#include "engine/scene/scene.h"

namespace {

class Ticker : public engine::Component {
    FACESLING_COMPONENT(Ticker)
  public:
    int ticks = 0;

  protected:
    void EveryFrame() override { ++ticks; }
};

void BuildScene(engine::Scene& scene, bool withTweens) {
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject& o = scene.CreateObject("object");
        for (int c = 0; c < 10; ++c) o.AddComponent<Ticker>();
        if (withTweens)
            scene.Tweens()
                .Scale(o, {1.5f, 1.5f, 1.5f}, 0.5f + 0.001f * static_cast<float>(i))
                .Repeat(-1, engine::RepeatMode::BackAndForth);
    }
    scene.Step(1.0f / 60.0f);  // BeforeFirstFrames run once, outside the timing
}

void BM_SceneStep(benchmark::State& state) {
    const bool withTweens = state.range(0) != 0;
    engine::Scene scene;
    BuildScene(scene, withTweens);
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    state.SetLabel(withTweens ? "1000 objects x 10 components, 1000 yoyo tweens"
                              : "1000 objects x 10 components, no tweens");
    state.counters["components"] = static_cast<double>(1000 * 10);
    state.counters["tweens"] = static_cast<double>(scene.Tweens().ActiveCount());
}

}  // namespace

BENCHMARK(BM_SceneStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
