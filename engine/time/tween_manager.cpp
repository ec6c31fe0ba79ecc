/*
 * Creates tweens for common properties, owns them and advances them once per Step. Each factory
 * packs its reads and writes into capture and apply closures, registers the tween through Add and
 * returns a weak handle, so the manager's lists keep it alive. Tweens added while a step runs wait
 * in a second list and join the main one afterwards. Putting a tween into a sequence marks it
 * nested; the next Step then drops it from the lists, and the sequence's item keeps it alive.
 */
#include "engine/time/tween_manager.h"

#include <algorithm>
#include <memory>

#include "engine/scene/scene_object.h"

namespace engine {

// Growing tweens_ during a step would invalidate the reference Step holds to the current element.
std::shared_ptr<Tween> TweenManager::Add(std::shared_ptr<Tween> tween) {
    (stepping_ ? added_ : tweens_).push_back(tween);
    return tween;
}

TweenHandle TweenManager::Float(SceneObject& target, float from, float to, float duration,
                                std::function<void(float)> set) {
    auto t = std::make_shared<Tween>(&target, duration);
    // The start is known already, so no capture is needed: from 10 to 20 at e = 0.25 sets 12.5.
    t->apply = [from, to, set = std::move(set)](float e) {
        if (set) set(from + (to - from) * e);
    };
    return TweenHandle(Add(t));
}

TweenHandle TweenManager::Float(SceneObject& target, std::function<float()> get, float to,
                                float duration, std::function<void(float)> set) {
    auto t = std::make_shared<Tween>(&target, duration);
    // Both closures must see the same start value, so it lives in a shared cell that capture fills
    // and apply reads. An empty get leaves it at 0.
    auto from = std::make_shared<float>(0.0f);
    t->capture = [from, get = std::move(get)] { *from = get ? get() : 0.0f; };
    t->apply = [from, to, set = std::move(set)](float e) {
        if (set) set(*from + (to - *from) * e);
    };
    return TweenHandle(Add(t));
}

namespace {

// Builds a tween of a Vec3 read at start from the target and written back each step.
template <class Get, class Set>
std::shared_ptr<Tween> VectorTween(SceneObject& target, Vec3 to, float duration, Get get, Set set) {
    auto t = std::make_shared<Tween>(&target, duration);
    auto from = std::make_shared<Vec3>();
    // This raw pointer relies on the target check that Advance and the sequence make before
    // seeking.
    Transform* tr = &target.GetTransform();
    t->capture = [from, tr, get] { *from = get(*tr); };
    // Unclamped, so an eased value outside 0..1 carries past the end points.
    t->apply = [from, tr, to, set](float e) { set(*tr, Vec3::LerpUnclamped(*from, to, e)); };
    return t;
}

}  // namespace

TweenHandle TweenManager::Move(SceneObject& target, Vec3 worldTo, float duration) {
    return TweenHandle(Add(VectorTween(
        target, worldTo, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vec3 v) { t.SetPosition(v); })));
}

TweenHandle TweenManager::MoveLocal(SceneObject& target, Vec3 localTo, float duration) {
    return TweenHandle(Add(VectorTween(
        target, localTo, duration, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); })));
}

TweenHandle TweenManager::MoveLocalY(SceneObject& target, float localY, float duration) {
    Transform* tr = &target.GetTransform();
    return Float(
        target, [tr] { return tr->LocalPosition().y; }, localY, duration,
        [tr](float y) {
            // Reads the whole position afresh each step, so x and z changes made elsewhere
            // meanwhile are kept.
            Vec3 p = tr->LocalPosition();
            p.y = y;
            tr->SetLocalPosition(p);
        });
}

TweenHandle TweenManager::Scale(SceneObject& target, Vec3 to, float duration) {
    return TweenHandle(Add(VectorTween(
        target, to, duration, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vec3 v) { t.SetLocalScale(v); })));
}

TweenHandle TweenManager::RotateAround(SceneObject& target, Vec3 axis, float degrees,
                                       float duration, bool local) {
    auto t = std::make_shared<Tween>(&target, duration);
    auto from = std::make_shared<Quat>();
    Transform* tr = &target.GetTransform();
    t->capture = [from, tr, local] { *from = local ? tr->LocalRotation() : tr->Rotation(); };
    t->apply = [from, tr, axis, degrees, local](float e) {
        // Scaling the angle, rather than blending two rotations, allows more than a full turn: 720
        // degrees at e = 0.25 is 180. Each step starts from the captured rotation, so errors do
        // not build up.
        Quat turn = Quat::AngleAxis(degrees * e, axis);
        if (local)
            tr->SetLocalRotation(turn * *from);
        else
            tr->SetRotation(turn * *from);
    };
    return TweenHandle(Add(t));
}

SequenceBuilder TweenManager::Sequence(SceneObject& target) {
    // Qualified because the plain name means this method here. An empty sequence has length 0 and
    // finishes in its first Step, so fill it before then.
    auto seq = std::make_shared<engine::Sequence>(&target);
    Add(seq);
    return SequenceBuilder(seq);
}

void TweenManager::CancelAllOf(const SceneObject& target) {
    // Only marks tweens as cancelled and leaves the lists alone, so callbacks may call it during a
    // step.
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) t->CancelTweensOf(target);
}

void TweenManager::CancelAll() {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) t->Cancel();
    // During a step the lists must keep their elements; the sweep at the end of Step removes the
    // cancelled ones.
    if (!stepping_) {
        tweens_.clear();
        added_.clear();
    }
}

void TweenManager::Step(float dt) {
    stepping_ = true;
    // Index loop: callbacks may add tweens (to added_) or kill any tween.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<Tween>& t = tweens_[i];
        // The owning sequence drives nested tweens; advancing them here too would move them twice.
        if (t->nested) continue;
        t->Advance(dt);
    }
    stepping_ = false;
    // Sweeping waits until the loop is over, so indices stay valid while callbacks run.
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(),
                       [](const std::shared_ptr<Tween>& t) { return t->nested || !t->IsAlive(); }),
        tweens_.end());
    for (auto& t : added_)
        if (!t->nested && t->IsAlive()) tweens_.push_back(std::move(t));
    added_.clear();
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->nested && t->IsAlive()) ++n;
    return n;
}

SequenceBuilder& SequenceBuilder::Append(const TweenHandle& t) {
    // A dead handle locks to null, which the sequence ignores. Append a tween before the next
    // Step, or the manager starts it on its own.
    seq_->Append(t.Lock());
    return *this;
}
SequenceBuilder& SequenceBuilder::WithPrevious(const TweenHandle& t) {
    seq_->WithPrevious(t.Lock());
    return *this;
}
SequenceBuilder& SequenceBuilder::At(float atTime, const TweenHandle& t) {
    seq_->At(atTime, t.Lock());
    return *this;
}
SequenceBuilder& SequenceBuilder::Wait(float seconds) {
    seq_->Wait(seconds);
    return *this;
}
SequenceBuilder& SequenceBuilder::Call(std::function<void()> fn) {
    seq_->Call(std::move(fn));
    return *this;
}
SequenceBuilder& SequenceBuilder::CallAt(float atTime, std::function<void()> fn) {
    seq_->CallAt(atTime, std::move(fn));
    return *this;
}

}  // namespace engine
