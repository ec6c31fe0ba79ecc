#pragma once
// Test component that writes every lifecycle call into a shared journal ("tag.Call")
// (or the scene's Journal service) and can run a hook from any of them, so tests can
// act from inside a callback.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
    FACESLING_COMPONENT(Recorder)
  public:
    using Hook = std::function<void(Recorder&)>;

    Recorder() = default;
    Recorder(std::string t, Journal* j) : tag(std::move(t)), journal(j) {}

    std::string tag = "r";
    Journal* journal = nullptr;
    Hook onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

    // Serialised so instantiate copies it; the journal pointer is runtime state.
    void Reflect(FieldVisitor& v) override { v.Field("tag", tag); }

  protected:
    // Copies made by instantiate have no journal pointer; they use the scene's.
    void Note(const char* what) {
        Journal* j = journal;
        if (!j && GetScene()) j = GetScene()->GetService<Journal>();
        if (j) j->push_back(tag + "." + what);
    }
    void Run(const Hook& h) {
        if (h) h(*this);
    }
    void OnCreated() override {
        Note("OnCreated");
        Run(onAwake);
    }
    void OnEnabled() override {
        Note("OnEnabled");
        Run(onEnable);
    }
    void BeforeFirstFrame() override {
        Note("BeforeFirstFrame");
        Run(onStart);
    }
    void EveryFrame() override {
        Note("EveryFrame");
        Run(onUpdate);
    }
    void AfterEveryFrame() override { Note("AfterEveryFrame"); }
    void OnDisabled() override {
        Note("OnDisabled");
        Run(onDisable);
    }
    void OnDestroyed() override {
        Note("OnDestroyed");
        Run(onDestroy);
    }
};

inline Recorder& AddRecorder(SceneObject& o, std::string tag, Journal& journal) {
    return o.AddComponent<Recorder>(std::move(tag), &journal);
}

// Entries of `journal` that start with `prefix`, in order.
inline Journal Only(const Journal& journal, const std::string& prefix) {
    Journal out;
    for (auto& s : journal)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

}  // namespace engine::testing
