#pragma once
// BrowserPreferenceStore: preferences in the browser's local storage under the
// "facesling:" prefix. The web platform supplies the storage calls through a small
// function table; without one (or when storage is unavailable) values live in memory
// and one warning says so. Reading storage is left to the web platform.

#include <string>
#include <string_view>

#include "engine/io/memory_preference_store.h"

namespace engine {

// What the web platform supplies; every call gets the full prefixed key.
struct BrowserStorageCalls {
    // Fills `value` and returns true when the key exists.
    bool (*read)(const std::string& key, std::string& value) = nullptr;
    // False when the browser refused (quota, private mode).
    bool (*write)(const std::string& key, const std::string& value) = nullptr;
    void (*remove)(const std::string& key) = nullptr;
};

class BrowserPreferenceStore final : public MemoryPreferenceStore {
  public:
    static constexpr const char* kPrefix = "facesling:";

    // With empty calls the store is memory-backed and warns once.
    explicit BrowserPreferenceStore(BrowserStorageCalls calls = {});

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

    bool HasStorage() const { return calls_.read && calls_.write && calls_.remove; }

  private:
    void Load();
    bool Write();

    BrowserStorageCalls calls_;
    bool lastWriteOk_ = true;
};

}  // namespace engine
