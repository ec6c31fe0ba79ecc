#pragma once
// MemoryPreferenceStore: keeps preferences in memory only; for tests and as the
// fallback when nothing persistent is available. Nothing survives the process.

#include "engine/io/preference_store.h"
#include "engine/io/preference_values.h"

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
  public:
    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override { values_.SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override {
        values_.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override { values_.Delete(key); }
    void DeleteAll() override { values_ = {}; }

    const PreferenceValues& Values() const { return values_; }

  protected:
    PreferenceValues values_;
};

}  // namespace engine
