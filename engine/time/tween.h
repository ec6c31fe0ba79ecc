#pragma once
// Tween: animates a value of a target object over time. A sequence is a tween whose
// timeline holds other tweens, waits and callbacks. A tween whose target is
// destroyed dies with it and never calls back.

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/time/ease.h"

namespace engine {

enum class RepeatMode { Restart, BackAndForth };

class Tween {
  public:
    using Apply = std::function<void(float eased)>;
    using Capture = std::function<void()>;

    Tween(SceneObject* target, float duration) : target_(target), duration_(duration) {}
    virtual ~Tween() = default;

    // Moves the tween by `dt` seconds; false once it is finished or dead.
    bool Advance(float dt);
    void Cancel() { cancelled_ = true; }
    bool IsAlive() const { return !cancelled_ && !completed_ && TargetAlive(); }
    bool IsCompleted() const { return completed_; }
    SceneObject* Target() const { return target_.Get(); }
    bool HasTarget(const SceneObject& o) const { return target_.Get() == &o; }

    // Length of one loop, and of the whole tween (negative: endless).
    virtual float Duration() const { return duration_; }
    float TotalDuration() const { return repeats_ < 0 ? -1.0f : Duration() * repeats_; }

    Ease ease = kDefaultEase;
    float delay = 0.0f;
    int repeats_ = 1;  // -1: endless
    RepeatMode repeatMode = RepeatMode::Restart;
    std::function<void()> onFinished;
    Capture capture;  // reads the start value when the tween first runs
    Apply apply;
    bool nested = false;  // owned by a sequence, not updated by the manager

    // Places the tween at `time` seconds after its start (delay excluded).
    virtual void Seek(float time);
    // Kills this tween, or the parts of it, that animate `target`.
    virtual void CancelTweensOf(const SceneObject& target) {
        if (HasTarget(target)) Cancel();
    }

  protected:
    bool TargetAlive() const { return target_.Get() != nullptr; }
    void EnsureStarted();

  private:
    Ref<SceneObject> target_;
    float duration_;
    float delayElapsed_ = 0.0f;
    float elapsed_ = 0.0f;
    bool started_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
};

class Sequence final : public Tween {
  public:
    explicit Sequence(SceneObject* target) : Tween(target, 0.0f) {}

    void Append(std::shared_ptr<Tween> t);
    void WithPrevious(std::shared_ptr<Tween> t);
    void At(float atTime, std::shared_ptr<Tween> t);
    void Wait(float seconds);
    void Call(std::function<void()> fn);
    void CallAt(float atTime, std::function<void()> fn);
    void Seek(float time) override;
    void CancelTweensOf(const SceneObject& target) override;
    float Duration() const override { return length_; }

  private:
    struct Item {
        float start = 0.0f;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        bool done = false;
    };
    void Add(Item item);
    // Plays loop `cycle` up to `local` seconds into it; false once the sequence died.
    bool PlayCycleTo(int cycle, float local);

    std::vector<Item> items_;
    int playedCycle_ = 0;  // loop whose items' done flags are current
    float length_ = 0.0f;
    float lastStart_ = 0.0f;
};

// What callers hold: a weak handle with fluent setters. Setting anything on a dead
// tween does nothing.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> t) : tween_(std::move(t)) {}

    TweenHandle& Curve(Ease e);
    TweenHandle& Delay(float seconds);
    TweenHandle& Repeat(int loops, RepeatMode type = RepeatMode::Restart);
    TweenHandle& Then(std::function<void()> fn);
    void Cancel();
    bool IsActive() const;
    std::shared_ptr<Tween> Lock() const { return tween_.lock(); }

  private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
