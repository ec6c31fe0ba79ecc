/*
 * Keeps waiting routines in entries_ and resumes each one once game time reaches its due time.
 * While RunDue iterates, running_ sends new routines to added_ and turns stops into marks, so no
 * entry moves or dies under a running step. Compacting and merging follow when the loop ends.
 */
#include "engine/time/routine_runner.h"

#include <algorithm>

#include "engine/scene/component.h"

namespace engine {

RoutineHandle RoutineRunner::Start(Component& owner, RoutineStep step, float now) {
    std::uint64_t id = nextId_++;
    // An empty step still uses up an id: the handle looks valid, but IsRunning reports false.
    if (!step) return {id};
    std::optional<float> wait = step();
    // The first step may have disabled or destroyed its own owner.
    if (!wait.has_value() || !owner.IsActiveAndEnabled()) return {id};
    Entry e{id, &owner, owner.Life(), std::move(step), now + std::max(0.0f, *wait), false};
    (running_ ? added_ : entries_).push_back(std::move(e));
    return {id};
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.id == handle.id) e.stopped = true;
    if (!running_) Compact();
}

void RoutineRunner::StopAllOwnedBy(const Component& owner) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.owner == &owner) e.stopped = true;
    if (!running_) Compact();
}

void RoutineRunner::RunDue(float now) {
    running_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // Liveness comes from the shared life slot; the owner pointer is only ever compared, so it
        // may outlast its object.
        if (e.stopped || !e.ownerLife->alive) {
            e.stopped = true;
            continue;
        }
        if (now < e.dueTime) continue;
        // The step may start or stop routines; `added_` takes the new ones.
        std::optional<float> wait = e.step();
        Entry& after = entries_[i];
        // A step can stop its own routine and still return a wait; the stop wins. The wait counts
        // from now, not from the old due time: due at 1.0, run at 1.1, wait 0.5 gives 1.6.
        if (!wait.has_value())
            after.stopped = true;
        else if (!after.stopped)
            after.dueTime = now + std::max(0.0f, *wait);
    }
    running_ = false;
    Compact();
    // Routines started during the loop join here, so even a wait of 0 resumes in the next RunDue.
    for (Entry& e : added_) entries_.push_back(std::move(e));
    added_.clear();
}

void RoutineRunner::Compact() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.stopped; }),
        entries_.end());
    added_.erase(
        std::remove_if(added_.begin(), added_.end(), [](const Entry& e) { return e.stopped; }),
        added_.end());
}

void RoutineRunner::Clear() {
    // The caller may be a running step, and erasing its entry would destroy the function being
    // executed.
    if (running_) {
        for (auto* list : {&entries_, &added_})
            for (Entry& e : *list) e.stopped = true;
        return;
    }
    entries_.clear();
    added_.clear();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    for (auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (e.id == handle.id && !e.stopped && e.ownerLife->alive) return true;
    return false;
}

size_t RoutineRunner::Count() const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (!e.stopped) ++n;
    return n;
}

}  // namespace engine
