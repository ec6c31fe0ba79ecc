#pragma once
// PrefsUtils: the value kinds the preference store lacks (bools as 1/0, doubles as
// culture-independent text) and keys built from a pattern and indices ("{0}", "{1}").
// It works on the active store; when values reach the disk is the store's business.

#include <string>
#include <string_view>

namespace game {

struct PrefsUtils {
    // Missing key: the default is written and returned.
    static bool GetBool(std::string_view key, bool defaultValue);
    // Missing key reads false; nothing is written.
    static bool GetBool(std::string_view key);
    static void SetBool(std::string_view key, bool value);

    // Missing key: the default is written and returned. Text that is not a number
    // reads as the default (with a warning) and is left as it is.
    static double GetDouble(std::string_view key, double defaultValue);
    // Missing, empty or unreadable text reads 0; nothing is written.
    static double GetDouble(std::string_view key);
    static void SetDouble(std::string_view key, double value);

    static int GetInt(std::string_view keyFormat, int index, int defaultValue);
    static void SetInt(std::string_view keyFormat, int index, int value);
    static bool GetBool(std::string_view keyFormat, int index, bool defaultValue);
    static void SetBool(std::string_view keyFormat, int index, bool value);
    static int GetInt(std::string_view keyFormat, int index1, int index2, int defaultValue);
    static void SetInt(std::string_view keyFormat, int index1, int index2, int value);
    static bool GetBool(std::string_view keyFormat, int index1, int index2, bool defaultValue);
    static void SetBool(std::string_view keyFormat, int index1, int index2, bool value);

    // Shortest text with 17 significant digits at most that reads back to the same
    // double, always with '.' as the decimal mark whatever the device's locale.
    static std::string DoubleToString(double value);
    // False when `text` is not wholly a number in that form.
    static bool StringToDouble(std::string_view text, double& out);
};

}  // namespace game
