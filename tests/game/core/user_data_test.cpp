/*
 * Checks how saved player data and the PrefsUtils helpers beneath it read and write the preference
 * store. Tests call the typed getters and setters, then look at the raw keys in the store to see
 * what was really written. Both sides matter, because some reads store their default when the key
 * is missing and others leave the store alone. Doubles are kept as text, so their format, culture
 * and unreadable input get tests of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <string>

#include "engine/log/log.h"
#include "game/core/prefs_utils.h"
#include "game/core/user_data.h"
#include "tests/game/game_test_support.h"

using game::PrefsUtils;
using game::UserData;

namespace {

class UserDataTest : public ::testing::Test {
  protected:
    game_test::ScopedPrefs prefs;
    // A shortcut to the store held by prefs, which therefore has to be declared first.
    engine::MemoryPreferenceStore& store = prefs.Store();
};

// A culture whose decimal mark is a comma, as on many phones.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Digits are grouped by three, so a stream using this culture would print 1234.5 as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST_F(UserDataTest, FreshInstallReadsDefaultsAndWritesOnlyTheBoolsAndCoin) {
    struct Case {
        const char* key;
        std::function<std::string()> read;
        const char* expected;
        bool isWritten;
        int storedInt;
    };
    const Case cases[] = {
        {"LEVEL", [] { return std::to_string(UserData::Level()); }, "0", false, 0},
        {"LAUNCH", [] { return std::to_string(UserData::Launch()); }, "0", false, 0},
        {"APP_VERSION", [] { return UserData::AppVersion(); }, "", false, 0},
        {"AD_INTER_IMPRESSIONS", [] { return std::to_string(UserData::AdInterImpressions()); }, "0",
         false, 0},
        {"AD_REWARD_IMPRESSIONS", [] { return std::to_string(UserData::AdRewardImpressions()); },
         "0", false, 0},
        {"SETTING_SOUND", [] { return std::to_string(UserData::SettingSound()); }, "1", true, 1},
        {"SETTING_VIBRATION", [] { return std::to_string(UserData::SettingVibration()); }, "1",
         true, 1},
        {"DEBUG", [] { return std::to_string(UserData::Debug()); }, "0", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The read has to come before the key check, since for the bools it is the read that
        // writes the default.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(store.HasKey(c.key), c.isWritten);
        if (c.isWritten) {
            // The fallback of -1 tells a missing key from a stored 0, which is what DEBUG holds.
            EXPECT_EQ(store.GetInt(c.key, -1), c.storedInt);
        }
    }
    EXPECT_EQ(UserData::Coin(), 0.0);
    // Written by the Coin read just above; on a missing key the getter stores its default as text.
    EXPECT_EQ(store.GetString("COIN", "missing"), "0");
}

TEST_F(UserDataTest, StoredBoolsReadAnyNonZeroAsTrue) {
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
    for (auto [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        store.SetInt("SETTING_SOUND", stored);
        EXPECT_EQ(UserData::SettingSound(), expected);
        EXPECT_EQ(store.GetInt("SETTING_SOUND"), stored);  // reading leaves it as it was
    }
}

TEST_F(UserDataTest, SettersWriteAtOnceAndRoundTrip) {
    UserData::SetLevel(-3);  // not range-checked: returned as stored
    UserData::SetLaunch(12);
    UserData::SetAppVersion("1.0.2");
    UserData::SetSettingSound(false);
    UserData::SetDebug(true);
    // The raw store is read right after the setters, with no save call in between.
    EXPECT_EQ(store.GetInt("LEVEL"), -3);
    EXPECT_EQ(UserData::Level(), -3);
    EXPECT_EQ(UserData::Launch(), 12);
    EXPECT_EQ(store.GetString("APP_VERSION"), "1.0.2");
    EXPECT_EQ(store.GetInt("SETTING_SOUND", -1), 0);
    EXPECT_FALSE(UserData::SettingSound());
    EXPECT_TRUE(UserData::Debug());
}

TEST_F(UserDataTest, CoinTextRoundTripsExactly) {
    // The text carries up to 17 significant digits, enough to restore any double exactly. That is
    // why 0.1 comes out long, while 1.5 and 100 stay short because trailing zeros are dropped.
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.10000000000000001"},
        {1.5, "1.5"},
        {100.0, "100"},
        {-2.25, "-2.25"},
        {1e20, "1e+20"},
    };
    for (auto [value, text] : cases) {
        SCOPED_TRACE(text);
        UserData::SetCoin(value);
        EXPECT_EQ(store.GetString("COIN"), text);
        EXPECT_EQ(UserData::Coin(), value);  // bit-exact
    }
}

TEST_F(UserDataTest, CoinIgnoresTheDeviceCulture) {
    // The new locale owns the facet and deletes it, so there is no matching delete here.
    std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    UserData::SetCoin(1234.5);
    std::string written = store.GetString("COIN");
    double read = UserData::Coin();
    // The old locale is put back before the checks, so a failing one can't leave the comma culture
    // on for later tests; the results wait in locals until then.
    std::locale::global(previous);
    EXPECT_EQ(written, "1234.5");
    EXPECT_EQ(read, 1234.5);
}

TEST_F(UserDataTest, UnreadableCoinTextReadsDefaultAndIsKept) {
    engine::LogCapture log;
    // In turn: a comma where a point is needed, no number at all, a number with a tail, and a
    // leading space. The whole text must be a number, so none is read in part.
    const char* cases[] = {"12,5", "abc", "1.5x", " 7"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Cleared for each text, so the count of 1 below belongs to this read alone.
        log.Clear();
        store.SetString("COIN", text);
        EXPECT_EQ(UserData::Coin(), 0.0);
        EXPECT_EQ(store.GetString("COIN"), text);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Saved value of COIN is not a number"), 1);
    }
}

TEST_F(UserDataTest, GetDoubleWithoutDefaultWritesNothing) {
    EXPECT_EQ(PrefsUtils::GetDouble("PRICE"), 0.0);
    EXPECT_FALSE(store.HasKey("PRICE"));
    store.SetString("PRICE", "");
    EXPECT_EQ(PrefsUtils::GetDouble("PRICE"), 0.0);
    // A leading plus sign is accepted as part of the number.
    store.SetString("PRICE", "+2.5");
    EXPECT_EQ(PrefsUtils::GetDouble("PRICE"), 2.5);
}

TEST_F(UserDataTest, GetBoolWithoutDefaultReadsFalseAndWritesNothing) {
    EXPECT_FALSE(PrefsUtils::GetBool("FLAG"));
    EXPECT_FALSE(store.HasKey("FLAG"));
    PrefsUtils::SetBool("FLAG", true);
    EXPECT_EQ(store.GetInt("FLAG"), 1);
    EXPECT_TRUE(PrefsUtils::GetBool("FLAG"));
}

TEST_F(UserDataTest, IndexedKeysPutTheIndicesInPlaceOfThePlaceholders) {
    // The last argument is the value and those before it are indices: 3 replaces {0} and 12
    // replaces {1}.
    PrefsUtils::SetInt("STAGE_{0}_STAR_{1}", 3, 12, 2);
    EXPECT_EQ(store.GetInt("STAGE_3_STAR_12"), 2);
    EXPECT_EQ(PrefsUtils::GetInt("STAGE_{0}_STAR_{1}", 3, 12, -1), 2);
    // Swapped indices name another key, STAGE_12_STAR_3, so the default comes back.
    EXPECT_EQ(PrefsUtils::GetInt("STAGE_{0}_STAR_{1}", 12, 3, -1), -1);
    EXPECT_FALSE(store.HasKey("STAGE_12_STAR_3"));  // the one-index read wrote nothing

    // With one index, -4 is the index and 9 the value; the minus sign goes into the key as it is.
    PrefsUtils::SetInt("ITEM_{0}", -4, 9);
    EXPECT_EQ(store.GetInt("ITEM_-4"), 9);
    EXPECT_EQ(PrefsUtils::GetInt("ITEM_{0}", -4, 0), 9);

    // Indexed bools write their default when missing, as the plain form does.
    EXPECT_TRUE(PrefsUtils::GetBool("OPEN_{0}", 5, true));
    EXPECT_EQ(store.GetInt("OPEN_5", -1), 1);
    PrefsUtils::SetBool("OPEN_{0}_{1}", 1, 2, false);
    // The default of true differs from the stored false, which shows that the stored value wins.
    EXPECT_FALSE(PrefsUtils::GetBool("OPEN_{0}_{1}", 1, 2, true));
}

TEST_F(UserDataTest, PatternsWithOddBracesAreKeptAsWritten) {
    // Only {0} has an index to take, here 7. A name in braces, a number without an index and an
    // unclosed brace stay in the key.
    PrefsUtils::SetInt("A_{x}_{0}_{5}_{", 7, 1);
    EXPECT_EQ(store.GetInt("A_{x}_7_{5}_{"), 1);
}
