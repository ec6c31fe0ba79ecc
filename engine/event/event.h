#pragma once
// Event<Args...>: a list of callbacks raised synchronously in the order they were
// added. Listeners added or removed during a raise take part from the next raise.
// A listener bound to an object is skipped once that object is destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

struct ListenerId {
    std::uint64_t value = 0;
    bool IsValid() const { return value != 0; }
};

template <class... Args>
class Event {
  public:
    using Callback = std::function<void(Args...)>;

    ListenerId Add(Callback fn) { return AddEntry(std::move(fn), nullptr); }
    // Bound to `owner`: never called after `owner` is destroyed.
    ListenerId Add(const Object& owner, Callback fn) {
        return AddEntry(std::move(fn), owner.Life());
    }

    void Remove(ListenerId id) {
        for (auto& e : entries_)
            if (e->id == id.value) MarkRemoved(*e);
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) MarkRemoved(*e);
        if (raising_ == 0) Compact();
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (!e->removed && (!e->bound || e->life->alive)) ++n;
        return n;
    }

    void Raise(Args... args) {
        // Every raise, nested ones included, sees the listeners as they were when it
        // began: those added later wait for the next raise, and those removed during
        // an outer raise are gone for a nested one.
        const std::uint64_t serial = ++raiseCount_;
        ++raising_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];  // entries are boxed, so adding never moves them
            if (!e.TakesPartIn(serial)) continue;
            if (e.bound && !e.life->alive) continue;
            e.fn(args...);
        }
        if (--raising_ == 0) Compact();
    }

  private:
    struct Entry {
        std::uint64_t id;
        Callback fn;
        std::shared_ptr<LifeSlot> life;
        bool bound;
        std::uint64_t addedAt = 0;  // raises begun before the listener was added
        bool removed = false;
        std::uint64_t removedAt = 0;  // raises begun before the listener was removed
        bool TakesPartIn(std::uint64_t serial) const {
            return addedAt < serial && (!removed || removedAt >= serial);
        }
    };

    ListenerId AddEntry(Callback fn, std::shared_ptr<LifeSlot> life) {
        std::uint64_t id = nextId_++;
        bool bound = life != nullptr;
        entries_.push_back(std::make_unique<Entry>(
            Entry{id, std::move(fn), std::move(life), bound, raiseCount_, false, 0}));
        return {id};
    }
    void MarkRemoved(Entry& e) {
        if (e.removed) return;
        e.removed = true;
        e.removedAt = raiseCount_;
    }
    void Compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
            return e->removed || (e->bound && !e->life->alive);
        });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t raiseCount_ = 0;  // raises begun so far
    int raising_ = 0;
};

}  // namespace engine
