/*
 * Advances tweens over time and writes their eased values to a target. Advance uses up the delay,
 * adds to the elapsed time and calls Seek, which turns a time into an eased fraction for apply. A
 * Sequence overrides Seek to place its items on one timeline, and drives nested tweens through
 * their Seek, not their Advance, so each item's done flag stands in for the nested tween's own
 * completion state. Apply functions and callbacks can cancel the tween being run, which is why
 * liveness is tested again after them.
 */
#include "engine/time/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Tween::EnsureStarted() {
    // The start value is captured once, on the first Seek after the delay, so later loops begin
    // from the same value.
    if (started_) return;
    started_ = true;
    if (capture) capture();
}

void Tween::Seek(float time) {
    EnsureStarted();
    if (!apply) return;
    float t;
    if (duration_ <= 0.0f) {
        t = 1.0f;
    } else if (repeats_ == 1) {
        t = std::clamp(time / duration_, 0.0f, 1.0f);
    } else {
        float cycles = time / duration_;
        float whole = std::floor(cycles);
        float frac = cycles - whole;
        // With duration 2, three loops and BackAndForth, time 2.5 gives cycles 1.25, so whole is 1
        // and t is 0.75. Time 6 gives exactly 3 cycles, whose fraction of 0 would jump back to the
        // start, so the end is pinned to loop 2 at fraction 1.
        bool finished = repeats_ > 0 && cycles >= static_cast<float>(repeats_);
        if (finished) {
            whole = static_cast<float>(repeats_ - 1);
            frac = 1.0f;
        }
        bool backwards =
            repeatMode == RepeatMode::BackAndForth && (static_cast<long>(whole) % 2 == 1);
        t = backwards ? 1.0f - frac : frac;
    }
    apply(EaseValue(ease, t));
}

bool Tween::Advance(float dt) {
    if (cancelled_ || completed_) return false;
    if (!TargetAlive()) {
        cancelled_ = true;
        return false;
    }
    if (delayElapsed_ < delay) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay) return true;
        dt = delayElapsed_ - delay;  // carry the rest of the frame into the tween
    }
    elapsed_ += dt;
    float total = TotalDuration();
    // An endless tween has a negative total and is never done.
    bool done = total >= 0.0f && elapsed_ >= total;
    // Seeking to total exactly makes the last step land on the end value, however long the frame
    // was.
    Seek(done ? total : elapsed_);
    if (cancelled_ || !TargetAlive()) return false;
    if (done) {
        // Set before the callback, so the tween already counts as dead when onFinished runs.
        completed_ = true;
        if (onFinished) onFinished();
        return false;
    }
    return true;
}

void Sequence::Add(Item item) {
    // A nested tween's own delay holds it back inside the sequence.
    float end = item.tween
                    ? item.start + item.tween->delay + std::max(0.0f, item.tween->TotalDuration())
                    : item.start;
    // Length is fixed here, so a delay, duration or repeat count changed after adding does not
    // lengthen the sequence. An endless tween reports -1 and adds no length of its own.
    length_ = std::max(length_, end);
    if (item.tween) item.tween->nested = true;
    items_.push_back(std::move(item));
}

void Sequence::Append(std::shared_ptr<Tween> t) {
    if (!t) return;
    lastStart_ = length_;
    Add({length_, std::move(t), {}, false});
}

void Sequence::WithPrevious(std::shared_ptr<Tween> t) {
    if (!t) return;
    Add({lastStart_, std::move(t), {}, false});
}

void Sequence::At(float atTime, std::shared_ptr<Tween> t) {
    if (!t) return;
    Add({atTime, std::move(t), {}, false});
}

void Sequence::Wait(float seconds) {
    // WithPrevious after a wait runs alongside it: after a 2 second tween and Wait(1), it starts
    // at 2, while Append starts at 3.
    lastStart_ = length_;
    length_ += std::max(0.0f, seconds);
}

void Sequence::Call(std::function<void()> fn) {
    lastStart_ = length_;
    Add({length_, nullptr, std::move(fn), false});
}

void Sequence::CallAt(float atTime, std::function<void()> fn) {
    Add({atTime, nullptr, std::move(fn), false});
}

void Sequence::Seek(float time) {
    // A sequence plays its timeline once per loop; items fire in insertion order.
    int cycle = 0;
    float local = time;
    if (length_ > 0.0f && repeats_ != 1) {
        float cycles = time / length_;
        // With length 2 and three loops, time 4.5 is loop 2 at 0.5, and time 6 is held at loop 2's
        // end instead of opening a fourth.
        if (repeats_ > 0 && cycles >= static_cast<float>(repeats_)) {
            cycle = repeats_ - 1;
            local = length_;
        } else {
            cycle = static_cast<int>(std::floor(cycles));
            local = time - static_cast<float>(cycle) * length_;
        }
    }
    // Finish every loop this frame went past before starting the next one afresh.
    while (playedCycle_ < cycle) {
        if (!PlayCycleTo(playedCycle_, length_)) return;
        for (Item& item : items_) item.done = false;
        ++playedCycle_;
    }
    PlayCycleTo(cycle, local);
}

void Sequence::CancelTweensOf(const SceneObject& target) {
    // Cancels the whole sequence if it belongs to the target; the loop then reaches single items,
    // including those in nested sequences.
    Tween::CancelTweensOf(target);
    for (Item& item : items_)
        if (item.tween) item.tween->CancelTweensOf(target);
}

bool Sequence::PlayCycleTo(int cycle, float local) {
    if (repeatMode == RepeatMode::BackAndForth && cycle % 2 == 1) {
        // Going back: tweens run in reverse; callbacks fire only going forward.
        float mirrored = length_ - local;
        for (size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            if (!item.tween || !item.tween->IsAlive()) continue;
            float total = std::max(0.0f, item.tween->TotalDuration());
            float begin = item.start + item.tween->delay;
            // With length 3 and local 1, mirrored is 2, so a tween beginning at 1.5 is placed at
            // 0.5. Clamping holds tweens outside their span at an end.
            item.tween->Seek(std::clamp(mirrored - begin, 0.0f, total));
        }
        return IsAlive();
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.done || local < item.start) continue;
        if (item.callback) {
            item.done = true;
            // The copy keeps the function alive if the callback adds items and the vector
            // reallocates.
            auto fn = item.callback;
            fn();
            if (!IsAlive()) return false;
            continue;
        }
        Tween& t = *item.tween;
        float begin = item.start + t.delay;
        if (local < begin) continue;
        if (!t.IsAlive()) {
            // Its target died or it was killed: it neither moves nor calls back.
            item.done = true;
            continue;
        }
        float total = std::max(0.0f, t.TotalDuration());
        float into = std::min(local - begin, total);
        t.Seek(into);
        if (!IsAlive()) return false;
        if (into >= total) {
            // A finished item is not sought again in this loop, so a later item can take over the
            // same value.
            item.done = true;
            // Seek does not complete a nested tween, so its callback is run from here, once per
            // forward loop.
            if (t.onFinished && t.IsAlive()) t.onFinished();
            if (!IsAlive()) return false;
        }
    }
    return true;
}

TweenHandle& TweenHandle::Curve(Ease e) {
    if (auto t = tween_.lock()) t->ease = e;
    return *this;
}

TweenHandle& TweenHandle::Delay(float seconds) {
    if (auto t = tween_.lock()) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::Repeat(int loops, RepeatMode type) {
    if (auto t = tween_.lock()) {
        // Zero loops counts as one; a negative number repeats endlessly.
        t->repeats_ = loops == 0 ? 1 : loops;
        t->repeatMode = type;
    }
    return *this;
}

TweenHandle& TweenHandle::Then(std::function<void()> fn) {
    if (auto t = tween_.lock()) t->onFinished = std::move(fn);
    return *this;
}

void TweenHandle::Cancel() {
    if (auto t = tween_.lock()) t->Cancel();
}

bool TweenHandle::IsActive() const {
    auto t = tween_.lock();
    return t && t->IsAlive();
}

}  // namespace engine
