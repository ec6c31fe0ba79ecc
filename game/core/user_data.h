#pragma once
// UserData: every value the game keeps between runs, one typed property per key of
// the preference store, with its default. Reading a missing bool or the coin count
// writes its default; other getters write nothing.

#include <string>

namespace game {

struct UserData {
    static int Level();
    static void SetLevel(int value);
    static double Coin();
    static void SetCoin(double value);
    static int Launch();
    static void SetLaunch(int value);
    static std::string AppVersion();
    static void SetAppVersion(const std::string& value);
    static bool SettingSound();
    static void SetSettingSound(bool value);
    static bool SettingVibration();
    static void SetSettingVibration(bool value);
    static int AdInterImpressions();
    static void SetAdInterImpressions(int value);
    static int AdRewardImpressions();
    static void SetAdRewardImpressions(int value);
    static bool Debug();
    static void SetDebug(bool value);

  private:
    static constexpr const char* KEY_LEVEL = "LEVEL";
    static constexpr const char* KEY_COIN = "COIN";
    static constexpr const char* KEY_LAUNCH = "LAUNCH";
    static constexpr const char* KEY_APP_VERSION = "APP_VERSION";
    static constexpr const char* KEY_SETTING_SOUND = "SETTING_SOUND";
    static constexpr const char* KEY_SETTING_VIBRATION = "SETTING_VIBRATION";
    static constexpr const char* KEY_AD_INTER_IMPRESSIONS = "AD_INTER_IMPRESSIONS";
    static constexpr const char* KEY_AD_REWARD_IMPRESSIONS = "AD_REWARD_IMPRESSIONS";
    static constexpr const char* KEY_DEBUG = "DEBUG";
};

}  // namespace game
