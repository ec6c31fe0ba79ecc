/*
 * Translates bools, doubles and indexed keys into the ints and strings the preference store holds.
 * The indexed overloads build the full key first; a bool read with a default then writes that
 * default when the key is missing, while an int read does not. Doubles pass through DoubleToString
 * and StringToDouble, which must stay a matching pair or saved values become unreadable.
 */
#include "game/core/prefs_utils.h"

#include <charconv>
#include <system_error>

#include "engine/io/preference_store.h"
#include "engine/log/log.h"
#include "engine/math/number_text.h"
#include "game/data/text_format.h"

namespace game {

namespace {

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Active();
}

// A pattern "stage{0}" with index 3 gives the key "stage3".
std::string KeyWith(std::string_view keyFormat, int index) {
    return FormatPlaceholders(keyFormat, {std::to_string(index)});
}

std::string KeyWith(std::string_view keyFormat, int index1, int index2) {
    return FormatPlaceholders(keyFormat, {std::to_string(index1), std::to_string(index2)});
}

// Reads the stored text of `key`; an unreadable text gives `fallback` and a warning.
double ReadDouble(std::string_view key, double fallback) {
    std::string text = Store().GetString(key);
    // Empty text reads 0 whatever the fallback is, and gives no warning.
    if (text.empty()) return 0.0;
    double value = 0.0;
    if (PrefsUtils::StringToDouble(text, value)) return value;
    engine::Log::Warning("Saved value of " + std::string(key) + " is not a number: \"" + text +
                         "\"; using " + PrefsUtils::DoubleToString(fallback) + ".");
    return fallback;
}

}  // namespace

bool PrefsUtils::GetBool(std::string_view key, bool defaultValue) {
    // HasKey tells a stored 0 from a missing key, so a saved false is not replaced by a default of
    // true.
    if (Store().HasKey(key)) return Store().GetInt(key, 0) != 0;
    SetBool(key, defaultValue);
    return defaultValue;
}

bool PrefsUtils::GetBool(std::string_view key) {
    return Store().GetInt(key, 0) != 0;
}

void PrefsUtils::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

double PrefsUtils::GetDouble(std::string_view key, double defaultValue) {
    if (Store().HasKey(key)) return ReadDouble(key, defaultValue);
    // Once written, this default wins: a later call with another default still returns the first
    // one.
    SetDouble(key, defaultValue);
    return defaultValue;
}

double PrefsUtils::GetDouble(std::string_view key) {
    return ReadDouble(key, 0.0);
}

void PrefsUtils::SetDouble(std::string_view key, double value) {
    Store().SetString(key, DoubleToString(value));
}

int PrefsUtils::GetInt(std::string_view keyFormat, int index, int defaultValue) {
    return Store().GetInt(KeyWith(keyFormat, index), defaultValue);
}

void PrefsUtils::SetInt(std::string_view keyFormat, int index, int value) {
    Store().SetInt(KeyWith(keyFormat, index), value);
}

bool PrefsUtils::GetBool(std::string_view keyFormat, int index, bool defaultValue) {
    // The built key is a temporary, but it lives until the whole return expression is done, long
    // enough for the string_view parameter.
    return GetBool(KeyWith(keyFormat, index), defaultValue);
}

void PrefsUtils::SetBool(std::string_view keyFormat, int index, bool value) {
    SetBool(KeyWith(keyFormat, index), value);
}

int PrefsUtils::GetInt(std::string_view keyFormat, int index1, int index2, int defaultValue) {
    return Store().GetInt(KeyWith(keyFormat, index1, index2), defaultValue);
}

void PrefsUtils::SetInt(std::string_view keyFormat, int index1, int index2, int value) {
    Store().SetInt(KeyWith(keyFormat, index1, index2), value);
}

bool PrefsUtils::GetBool(std::string_view keyFormat, int index1, int index2, bool defaultValue) {
    return GetBool(KeyWith(keyFormat, index1, index2), defaultValue);
}

void PrefsUtils::SetBool(std::string_view keyFormat, int index1, int index2, bool value) {
    SetBool(KeyWith(keyFormat, index1, index2), value);
}

std::string PrefsUtils::DoubleToString(double value) {
    return engine::Precise17Text(value);
}

bool PrefsUtils::StringToDouble(std::string_view text, double& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Empty text has no first character to read, so the length test must come first; "+5" goes on
    // as "5".
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    return engine::ParseNumber(std::string_view(first, static_cast<size_t>(last - first)), out);
}

}  // namespace game
