/*
 * Keeps the process-wide choice of store in a plain pointer it does not own: a store given to
 * SetActive must outlive its use, and null brings the fallback back.
 */
#include "engine/io/preference_store.h"

#include "engine/io/memory_preference_store.h"

namespace engine {

namespace {

PreferenceStore* gActiveStore = nullptr;

PreferenceStore& FallbackStore() {
    static MemoryPreferenceStore store;
    return store;
}

}  // namespace

PreferenceStore& PreferenceStore::Active() {
    return gActiveStore ? *gActiveStore : FallbackStore();
}

void PreferenceStore::SetActive(PreferenceStore* store) {
    gActiveStore = store;
}

}  // namespace engine
