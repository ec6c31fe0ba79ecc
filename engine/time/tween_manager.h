#pragma once
// The scene's tweens: factories for the tween kinds the game uses, sequences, and
// the per-frame step. Tweens created during the step start advancing next frame.

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/time/tween.h"

namespace engine {

class SequenceBuilder;

class TweenManager {
  public:
    // A float from `from` to `to`, handed to `set` every step.
    TweenHandle Float(SceneObject& target, float from, float to, float duration,
                      std::function<void(float)> set);
    // A float read by `get` when the tween starts.
    TweenHandle Float(SceneObject& target, std::function<float()> get, float to, float duration,
                      std::function<void(float)> set);
    TweenHandle Move(SceneObject& target, Vec3 worldTo, float duration);
    TweenHandle MoveLocal(SceneObject& target, Vec3 localTo, float duration);
    TweenHandle MoveLocalY(SceneObject& target, float localY, float duration);
    TweenHandle Scale(SceneObject& target, Vec3 to, float duration);
    // Turns by `degrees` about `axis` (world axis, or the parent's axes with `local`).
    TweenHandle RotateAround(SceneObject& target, Vec3 axis, float degrees, float duration,
                             bool local = false);
    SequenceBuilder Sequence(SceneObject& target);

    // Stops every tween of `target` at once, without completion callbacks; tweens of
    // `target` inside another object's sequence are skipped by that sequence.
    void CancelAllOf(const SceneObject& target);
    void CancelAll();
    void Step(float dt);
    size_t ActiveCount() const;

    // Makes a tween owned by the manager (used by the factories and builders).
    std::shared_ptr<Tween> Add(std::shared_ptr<Tween> tween);

  private:
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> added_;
    bool stepping_ = false;
};

class SequenceBuilder {
  public:
    explicit SequenceBuilder(std::shared_ptr<engine::Sequence> seq) : seq_(std::move(seq)) {}

    SequenceBuilder& Append(const TweenHandle& t);
    SequenceBuilder& WithPrevious(const TweenHandle& t);
    SequenceBuilder& At(float atTime, const TweenHandle& t);
    SequenceBuilder& Wait(float seconds);
    SequenceBuilder& Call(std::function<void()> fn);
    SequenceBuilder& CallAt(float atTime, std::function<void()> fn);
    TweenHandle Handle() const { return TweenHandle(seq_); }
    operator TweenHandle() const { return Handle(); }

  private:
    std::shared_ptr<engine::Sequence> seq_;
};

}  // namespace engine
