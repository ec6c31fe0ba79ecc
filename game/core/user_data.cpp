/*
 * Gives each saved value a getter and a setter over one key of the active preference store. Ints
 * and the version string go to the store directly, while bools and the coin count pass through
 * PrefsUtils. Nothing is cached here, so each getter call reads the store again.
 */
#include "game/core/user_data.h"

#include "engine/io/preference_store.h"
#include "game/core/prefs_utils.h"

namespace game {

namespace {
// Looked up on each call rather than kept, so a change of the active store takes effect at once.
engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Active();
}
}  // namespace

int UserData::Level() {
    return Store().GetInt(KEY_LEVEL, 0);
}
void UserData::SetLevel(int value) {
    Store().SetInt(KEY_LEVEL, value);
}

// Coins are stored as text; text that is not a number reads 0 and stays in the store until the
// next SetCoin.
double UserData::Coin() {
    return PrefsUtils::GetDouble(KEY_COIN, 0.0);
}
void UserData::SetCoin(double value) {
    PrefsUtils::SetDouble(KEY_COIN, value);
}

int UserData::Launch() {
    return Store().GetInt(KEY_LAUNCH, 0);
}
void UserData::SetLaunch(int value) {
    Store().SetInt(KEY_LAUNCH, value);
}

std::string UserData::AppVersion() {
    return Store().GetString(KEY_APP_VERSION, "");
}
void UserData::SetAppVersion(const std::string& value) {
    Store().SetString(KEY_APP_VERSION, value);
}

// Sound is on by default: without the key, true is returned and 1 is stored.
bool UserData::SettingSound() {
    return PrefsUtils::GetBool(KEY_SETTING_SOUND, true);
}
void UserData::SetSettingSound(bool value) {
    PrefsUtils::SetBool(KEY_SETTING_SOUND, value);
}

bool UserData::SettingVibration() {
    return PrefsUtils::GetBool(KEY_SETTING_VIBRATION, true);
}
void UserData::SetSettingVibration(bool value) {
    PrefsUtils::SetBool(KEY_SETTING_VIBRATION, value);
}

int UserData::AdInterImpressions() {
    return Store().GetInt(KEY_AD_INTER_IMPRESSIONS, 0);
}
void UserData::SetAdInterImpressions(int value) {
    Store().SetInt(KEY_AD_INTER_IMPRESSIONS, value);
}

int UserData::AdRewardImpressions() {
    return Store().GetInt(KEY_AD_REWARD_IMPRESSIONS, 0);
}
void UserData::SetAdRewardImpressions(int value) {
    Store().SetInt(KEY_AD_REWARD_IMPRESSIONS, value);
}

bool UserData::Debug() {
    return PrefsUtils::GetBool(KEY_DEBUG, false);
}
void UserData::SetDebug(bool value) {
    PrefsUtils::SetBool(KEY_DEBUG, value);
}

}  // namespace game
