// A session's save store is the game's while the session lives; a session that ends
// leaves alone the store another session has made the game's since.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/memory_preference_store.h"
#include "engine/io/preference_store.h"
#include "game/app/game_session.h"

namespace {

std::unique_ptr<game::GameSession> NewSession(engine::PreferenceStore*& store) {
    auto owned = std::make_unique<engine::MemoryPreferenceStore>();
    store = owned.get();
    game::AppOptions options;
    options.headless = true;
    std::string error;
    auto session = game::GameSession::Create(options, error, std::move(owned));
    EXPECT_TRUE(session) << error;
    return session;
}

TEST(GameSessionStore, AnEndingSessionLeavesTheNewerSessionsStore) {
    engine::PreferenceStore* first = nullptr;
    engine::PreferenceStore* second = nullptr;
    auto older = NewSession(first);
    EXPECT_EQ(&engine::PreferenceStore::Active(), first);
    auto newer = NewSession(second);
    EXPECT_EQ(&engine::PreferenceStore::Active(), second);

    older.reset();
    EXPECT_EQ(&engine::PreferenceStore::Active(), second) << "the newer session lost its saves";

    newer.reset();
    EXPECT_NE(&engine::PreferenceStore::Active(), second) << "a store that is gone is still used";
}

}  // namespace
