// The soak run: the random bot plays the real game headless for a million frames
// (FACESLING_SOAK_FRAMES) while every frame is checked: each level ends exactly once,
// no part type is judged twice, the score stays within the full score (zero once
// scoring is off), the saved level never drops, and no transform holds a NaN. The
// resident memory at the start and end is printed and must stay flat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/io/memory_preference_store.h"
#include "engine/platform/headless/frame_driver.h"
#include "game/app/game_session.h"
#include "game/core/user_data.h"
#include "game/flow/game_manager.h"
#include "game/judge/judge_manager.h"
#include "game/judge/score_manager.h"

namespace {

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long SoakFrames() {
    const char* env = std::getenv("FACESLING_SOAK_FRAMES");
    return env && *env ? std::atol(env) : 1000000;
}

bool IsFinite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The first object whose transform holds a NaN or infinity, or null.
const engine::SceneObject* FirstNonFinite(const engine::SceneObject& o) {
    const engine::Transform& t = o.GetTransform();
    const engine::Quat q = t.LocalRotation();
    if (!IsFinite(t.LocalPosition()) || !IsFinite(t.LocalScale()) || !std::isfinite(q.x) ||
        !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return &o;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (const auto* bad = FirstNonFinite(o.Child(i))) return bad;
    return nullptr;
}

// What one level's checks remember between frames.
struct LevelWatch {
    engine::Ref<game::GameManager> manager;
    std::shared_ptr<int> ends = std::make_shared<int>(0);
    engine::Ref<game::JudgeManager> judge;
    std::array<bool, game::Consts::FACE_PARTS_TYPES> judged{};
    engine::Ref<game::ScoreManager> score;
    int lastScore = 0;
    int scoreChanges = 0;
};

}  // namespace

TEST(Soak, TheRandomBotPlaysAMillionFramesWithEveryInvariantHolding) {
    const long frames = SoakFrames();
    game::AppOptions options;
    options.headless = true;
    options.bot = game::BotKind::Random;
    options.seed = 2026;
    options.logLevel = engine::LogLevel::Off;
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    std::string error;
    auto session = game::GameSession::Create(options, error,
                                             std::make_unique<engine::MemoryPreferenceStore>());
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->Start());
    engine::Scene& scene = session->GetScene();

    LevelWatch watch;
    long levelsWatched = 0;
    int savedLevel = game::UserData::Level();
    long rssStart = 0;
    for (long frame = 0; frame < frames; ++frame) {
        session->Frame(engine::FrameDriver::kDefaultStep);
        if (frame == 10000) rssStart = ResidentKiB();  // caches and pools are warm by now

        game::GameManager* gm = scene.FindFirst<game::GameManager>();
        if (gm && gm != watch.manager.Get()) {
            // A new level only comes after the last one ended, once.
            if (levelsWatched > 0) {
                ASSERT_EQ(*watch.ends, 1) << "level " << levelsWatched << " at frame " << frame;
            }
            watch = LevelWatch{};
            watch.manager = gm;
            gm->SubscribeOnGameEnded(*gm, [ends = watch.ends](bool) { ++*ends; });
            ++levelsWatched;
        }
        ASSERT_LE(*watch.ends, 1) << "a level ended twice, frame " << frame;

        if (game::JudgeManager* judge = scene.FindFirst<game::JudgeManager>()) {
            if (judge != watch.judge.Get()) {
                watch.judge = judge;
                watch.judged = {};
            }
            for (int t = 0; t < game::Consts::FACE_PARTS_TYPES; ++t) {
                const bool isJudged = judge->IsPositionChecked(static_cast<game::FacePartsType>(t));
                ASSERT_FALSE(watch.judged[t] && !isJudged) << "type " << t << ", frame " << frame;
                watch.judged[t] = isJudged;
            }
        }
        if (game::ScoreManager* score = scene.FindFirst<game::ScoreManager>()) {
            if (score != watch.score.Get()) {
                watch.score = score;
                watch.lastScore = score->score;
                watch.scoreChanges = 0;
            }
            ASSERT_LE(score->score, score->fullScore) << "frame " << frame;
            if (!score->IsEnabled()) {
                ASSERT_EQ(score->score, 0) << "frame " << frame;
            }
            if (score->score != watch.lastScore) ++watch.scoreChanges;
            watch.lastScore = score->score;
            // One scoring per part type, and one zeroing.
            ASSERT_LE(watch.scoreChanges, game::Consts::FACE_PARTS_TYPES + 1) << "frame " << frame;
        }

        const int level = game::UserData::Level();
        ASSERT_GE(level, savedLevel) << "the saved level dropped at frame " << frame;
        savedLevel = level;

        for (size_t r = 0; r < scene.RootCount(); ++r)
            if (const auto* bad = FirstNonFinite(scene.Root(r)))
                FAIL() << bad->Name() << " has a non-finite transform at frame " << frame;
    }
    const long rssEnd = ResidentKiB();

    const auto& records = session->Reporter().Records();
    for (const auto& r : records) {
        if (r.success)
            EXPECT_GT(r.savedLevelAfter, r.level);
        else
            EXPECT_GE(r.savedLevelAfter, r.level);
    }
    std::printf(
        "soak: %ld frames, %zu levels finished, RSS %ld KiB at frame 10000, %ld KiB at the end\n",
        frames, records.size(), rssStart, rssEnd);
    RecordProperty("rss_start_kib", std::to_string(rssStart));
    RecordProperty("rss_end_kib", std::to_string(rssEnd));
    EXPECT_GT(records.size(), static_cast<size_t>(frames / 2000)) << "the bot barely played";
    // Flat: a leak of even a few bytes per frame would show over this many frames.
    // AddressSanitizer holds freed memory back on purpose (and checks leaks itself).
#ifndef __SANITIZE_ADDRESS__
    if (frames >= 100000) {
        EXPECT_LT(rssEnd - rssStart, 16 * 1024) << "resident memory grew";
    }
#endif
}
