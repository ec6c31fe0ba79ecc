/*
 * Each lookup searches the map of the requested type alone, so a key held as text gives GetInt its
 * default. GetString returns its own copy either way.
 */
#include "engine/io/memory_preference_store.h"

namespace engine {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.ints.find(key);
    return it == values_.ints.end() ? defaultValue : it->second;
}

std::string MemoryPreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    auto it = values_.strings.find(key);
    return it == values_.strings.end() ? std::string(defaultValue) : it->second;
}

}  // namespace engine
