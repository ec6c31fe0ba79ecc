#pragma once
// A fresh in-memory preference store, active for one fuzz input, so no input sees
// what an earlier one saved.

#include "engine/io/memory_preference_store.h"

namespace fuzz {

class FreshPrefs {
  public:
    FreshPrefs() : previous_(&engine::PreferenceStore::Active()) {
        engine::PreferenceStore::SetActive(&store_);
    }
    ~FreshPrefs() { engine::PreferenceStore::SetActive(previous_); }
    FreshPrefs(const FreshPrefs&) = delete;
    FreshPrefs& operator=(const FreshPrefs&) = delete;

    engine::MemoryPreferenceStore& Store() { return store_; }

  private:
    engine::MemoryPreferenceStore store_;
    engine::PreferenceStore* previous_;
};

}  // namespace fuzz
