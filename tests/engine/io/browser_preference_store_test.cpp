// The browser store through a fake storage table: values persist across instances
// under the "facesling:" prefix, corrupt data starts from defaults, and without
// storage the store works from memory with one warning.
#include "engine/io/browser_preference_store.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/log/log.h"

namespace {

// Every store made with FakeStorage() reads and writes this one map, which outlives the stores.
// That lets a second store find what the first one saved.
std::map<std::string, std::string> gStorage;
bool gRefuseWrites = false;

// The lambdas capture nothing and work on the globals, so copies of the returned calls still share
// one storage. A test can flip gRefuseWrites after a store already holds its copy.
engine::BrowserStorageCalls FakeStorage() {
    engine::BrowserStorageCalls calls;
    calls.read = [](const std::string& key, std::string& value) {
        auto it = gStorage.find(key);
        // A missing key returns false and leaves value as the caller had it.
        if (it == gStorage.end()) return false;
        value = it->second;
        return true;
    };
    calls.write = [](const std::string& key, const std::string& value) {
        if (gRefuseWrites) return false;
        gStorage[key] = value;
        return true;
    };
    calls.remove = [](const std::string& key) { gStorage.erase(key); };
    return calls;
}

class BrowserPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gStorage.clear();
        gRefuseWrites = false;
    }
};

TEST_F(BrowserPrefsTest, ValuesPersistUnderThePrefix) {
    {
        engine::BrowserPreferenceStore store(FakeStorage());
        store.SetInt("level", 3);
        store.SetString("name", "abby");
    }
    // Two preferences were set, yet one entry is expected: the store keeps its values together in
    // a single record.
    ASSERT_EQ(gStorage.size(), 1u);
    // rfind with position 0 can match at the very start alone, so a result of 0 means the key
    // begins with the prefix.
    EXPECT_EQ(gStorage.begin()->first.rfind("facesling:", 0), 0u);
    engine::BrowserPreferenceStore store(FakeStorage());
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_EQ(store.GetString("name"), "abby");
    store.DeleteAll();
    EXPECT_TRUE(gStorage.empty());
}

TEST_F(BrowserPrefsTest, CorruptDataStartsFromDefaultsAndRefusedWritesAreReported) {
    gStorage["facesling:prefs"] = "{\"ints\": ";
    engine::LogCapture log;
    engine::BrowserPreferenceStore store(FakeStorage());
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Stored preferences are corrupt"), 1);
    EXPECT_EQ(gStorage["facesling:prefs.corrupt"], "{\"ints\": ") << "kept aside";
    // Refusal starts after construction, because the copy kept aside above had to be written
    // first. Both SetInt calls and Save() are then refused, yet one error line is expected in
    // total.
    gRefuseWrites = true;
    store.SetInt("level", 1);
    store.SetInt("level", 2);
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Browser storage refused"), 1);
}

TEST_F(BrowserPrefsTest, WithoutStorageItKeepsValuesInMemoryAndWarnsOnce) {
    engine::LogCapture log;
    engine::BrowserPreferenceStore store;
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Browser storage is unavailable"), 1);
}

}  // namespace
