#pragma once
// PreferenceValues: the integers and texts of a preference store, kept apart, and
// their JSON form {"ints": {...}, "strings": {...}}. Backends add where they live.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PreferenceValues {
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;

    bool HasKey(std::string_view key) const {
        return ints.find(key) != ints.end() || strings.find(key) != strings.end();
    }
    void Delete(std::string_view key) {
        if (auto it = ints.find(key); it != ints.end()) ints.erase(it);
        if (auto it = strings.find(key); it != strings.end()) strings.erase(it);
    }
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);

    std::string ToJson() const;
    // The values in `text`, or nullopt with `error` saying what is wrong with it.
    static std::optional<PreferenceValues> FromJson(std::string_view text, std::string& error);
};

}  // namespace engine
