/*
 * Keeps preferences in memory and mirrors them to one browser storage entry. The constructor reads
 * that entry once; later changes go to values_ first and then out as a whole, so a refused write
 * leaves the new value in memory and the next successful write carries it too.
 */
#include "engine/io/browser_preference_store.h"

#include "engine/log/log.h"

namespace engine {

namespace {

// The whole store is kept as one JSON entry so a set is a single storage write.
const std::string kEntry = std::string(BrowserPreferenceStore::kPrefix) + "prefs";

}  // namespace

BrowserPreferenceStore::BrowserPreferenceStore(BrowserStorageCalls calls) : calls_(calls) {
    if (!HasStorage()) {
        Log::Warning("Browser storage is unavailable; preferences are kept in memory only.");
        return;
    }
    Load();
}

void BrowserPreferenceStore::Load() {
    std::string text;
    if (!calls_.read(kEntry, text)) return;
    std::string error;
    std::optional<PreferenceValues> values = PreferenceValues::FromJson(text, error);
    if (!values) {
        Log::Error("Stored preferences are corrupt (" + error + "); starting from defaults.");
        // Keeps a copy under a second key, because the next change overwrites the main entry. A
        // later corrupt text replaces this copy.
        calls_.write(kEntry + ".corrupt", text);
        return;
    }
    values_ = std::move(*values);
}

bool BrowserPreferenceStore::Write() {
    if (!HasStorage()) return false;
    bool ok = calls_.write(kEntry, values_.ToJson());
    // Logs only the first failure of a run: fail, fail, ok, fail gives two lines.
    if (!ok && lastWriteOk_)
        Log::Error("Browser storage refused the preferences; changes are kept in memory only.");
    lastWriteOk_ = ok;
    return ok;
}

void BrowserPreferenceStore::SetInt(std::string_view key, int value) {
    values_.SetInt(key, value);
    Write();
}

void BrowserPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.SetString(key, value);
    Write();
}

void BrowserPreferenceStore::DeleteKey(std::string_view key) {
    values_.Delete(key);
    Write();
}

void BrowserPreferenceStore::DeleteAll() {
    values_ = {};
    if (HasStorage()) calls_.remove(kEntry);
}

// Changes already write themselves, so this mainly retries a refused write.
bool BrowserPreferenceStore::Save() {
    return Write();
}

}  // namespace engine
