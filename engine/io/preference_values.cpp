/*
 * Holds integers and texts in two maps, keeps a key in one of them at a time, and converts both to
 * JSON and back. The setters keep that rule for live values; FromJson keeps it for stored text by
 * refusing a key found in both sections. Reading is all or nothing: the first fault returns
 * nullopt, so the caller never receives half the values.
 */
#include "engine/io/preference_values.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/json_depth.h"

namespace engine {

// A key holds one type at a time: setting it as an integer drops its text, and back.
void PreferenceValues::SetInt(std::string_view key, int value) {
    if (auto it = strings.find(key); it != strings.end()) strings.erase(it);
    ints[std::string(key)] = value;
}

void PreferenceValues::SetString(std::string_view key, std::string_view value) {
    if (auto it = ints.find(key); it != ints.end()) ints.erase(it);
    strings[std::string(key)] = std::string(value);
}

std::string PreferenceValues::ToJson() const {
    // Both sections are created up front, so an empty store still writes two empty objects.
    nlohmann::json doc = {{"ints", nlohmann::json::object()},
                          {"strings", nlohmann::json::object()}};
    for (auto& [k, v] : ints) doc["ints"][k] = v;
    for (auto& [k, v] : strings) doc["strings"][k] = v;
    // Invalid UTF-8 in a text is replaced rather than refusing to save everything.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<PreferenceValues> PreferenceValues::FromJson(std::string_view text,
                                                           std::string& error) {
    if (!CheckJsonDepth(text, error)) return std::nullopt;
    // The false turns exceptions off: bad text comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the top level is not an object";
        return std::nullopt;
    }
    PreferenceValues out;
    // Section names and shapes are checked before any value is read. A missing section is
    // accepted, so {} gives an empty store.
    for (auto& [name, section] : doc.items()) {
        if (name != "ints" && name != "strings") {
            error = "unknown section \"" + name + "\"";
            return std::nullopt;
        }
        if (!section.is_object()) {
            error = "\"" + name + "\" is not an object";
            return std::nullopt;
        }
    }
    if (auto it = doc.find("ints"); it != doc.end()) {
        for (auto& [k, v] : it->items()) {
            // Above 2^63 a number only fits unsigned: read as signed it would wrap.
            const bool fits =
                v.is_number_unsigned()
                    ? v.get<unsigned long long>() <=
                          static_cast<unsigned long long>(std::numeric_limits<int>::max())
                    : v.is_number_integer() &&
                          v.get<long long>() >= std::numeric_limits<int>::min() &&
                          v.get<long long>() <= std::numeric_limits<int>::max();
            // 2147483648 is parsed as unsigned and exceeds the int maximum, so it is refused; -5
            // takes the signed branch and passes; 3.0 is a float and fails both.
            if (!fits) {
                error = "ints/" + k + " is not a 32-bit integer";
                return std::nullopt;
            }
            out.ints[k] = v.get<int>();
        }
    }
    if (auto it = doc.find("strings"); it != doc.end()) {
        for (auto& [k, v] : it->items()) {
            if (!v.is_string()) {
                error = "strings/" + k + " is not a text";
                return std::nullopt;
            }
            // This works because the integers were read first and are complete by now.
            if (out.ints.count(k)) {
                error = "key \"" + k + "\" is both an integer and a text";
                return std::nullopt;
            }
            out.strings[k] = v.get<std::string>();
        }
    }
    return out;
}

}  // namespace engine
