// Fuzzes the preference file reader: any bytes are refused with a reason or read;
// what is read writes back to a file that reads again to the same values, and no
// number is read as another number.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/io/preference_values.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_prefs_file: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<engine::PreferenceValues> values =
        engine::PreferenceValues::FromJson(text, error);
    if (!values) {
        Check(!error.empty(), "a refused file says why");
        return 0;
    }
    // Every integer read is the number the file holds.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    for (const auto& [key, value] : values->ints)
        Check(doc["ints"][key].dump() == std::to_string(value),
              "an integer reads as the file's number");

    std::string again = values->ToJson();
    std::optional<engine::PreferenceValues> reread =
        engine::PreferenceValues::FromJson(again, error);
    Check(reread.has_value(), "what was read writes back readable");
    Check(reread->ints == values->ints && reread->strings == values->strings,
          "what was read writes back the same");
    return 0;
}
