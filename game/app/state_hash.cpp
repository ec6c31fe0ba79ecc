/*
 * Reduces a scene to one number by feeding values into a running hash in a fixed order: the
 * scene's name, the object trees from the roots down, then the game's state, level and score, and
 * the saved level. The order counts, so the same objects in another order hash differently. Text
 * lengths and child counts go in as well, which keeps neighbouring names and subtrees from running
 * together.
 */
#include "game/app/state_hash.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/math/fnv1a.h"
#include "game/core/user_data.h"
#include "game/flow/game_manager.h"
#include "game/judge/score_manager.h"

namespace game {

namespace {

// FNV-1a over fixed-width values, so that every build hashes alike.
class StateDigest {
  public:
    void Int(std::int64_t v) { hash_.Value(v); }
    // -0 and +0 are the same place; every NaN is one value.
    void Float(float v) {
        // Not idle: -0 compares equal to 0, so it enters here and leaves as +0, whose bits differ.
        if (v == 0.0f) v = 0.0f;
        std::uint32_t bits = 0;
        if (v != v)
            bits = 0x7fc00000u;
        else
            std::memcpy(&bits, &v, sizeof bits);
        Int(bits);
    }
    void Text(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        hash_.Bytes(s.data(), s.size());
    }
    std::uint64_t Value() const { return hash_.Result(); }

  private:
    engine::Fnv1a hash_;
};

void HashObject(const engine::SceneObject& o, StateDigest& h) {
    // An inactive object is skipped with its whole subtree, though its parent's child count still
    // includes it.
    if (!o.ActiveInHierarchy()) return;
    const engine::Transform& t = o.GetTransform();
    const engine::Vec3 p = t.Position();
    const engine::Quat q = t.Rotation();
    const engine::Vec3 s = t.WorldScale();
    h.Text(o.Name());
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) h.Float(v);
    h.Int(static_cast<std::int64_t>(o.ChildCount()));
    for (size_t i = 0; i < o.ChildCount(); ++i) HashObject(o.Child(i), h);
}

}  // namespace

std::uint64_t HashSceneState(const engine::Scene& scene) {
    StateDigest h;
    h.Text(scene.LoadedSceneName());
    for (size_t i = 0; i < scene.RootCount(); ++i) HashObject(scene.Root(i), h);
    if (const GameManager* gm = scene.FindFirst<GameManager>()) {
        h.Int(static_cast<int>(gm->state));
        h.Int(gm->level);
    }
    if (const ScoreManager* score = scene.FindFirst<ScoreManager>()) {
        h.Int(score->score);
        h.Int(score->stars);
        h.Int(score->IsEnabled() ? 1 : 0);
    }
    h.Int(UserData::Level());
    return h.Value();
}

std::string StateHashText(std::uint64_t hash) {
    return fmt::format("{:016x}", hash);
}

}  // namespace game
