#pragma once
// PreferenceStore: the persistent key-value store of integers and texts the game
// keeps its progress in. Integers and texts live apart: reading a key as the other
// type gives the default. Backends: file (desktop), browser storage (web), memory.

#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Backends that write through on every set have nothing left to do here.
    virtual bool Save() { return true; }

    // The store the game reads and writes. Until one is set, an in-memory store.
    static PreferenceStore& Active();
    static void SetActive(PreferenceStore* store);
};

}  // namespace engine
