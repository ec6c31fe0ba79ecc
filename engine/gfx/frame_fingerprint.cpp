/*
 * Condenses what a scene would draw into a single hash, by walking its objects depth first and
 * feeding a visitor that hashes each value it is shown. An active object contributes its place
 * once, then its enabled drawing components, each through its reflected fields followed by state
 * that reflection does not give. The same component step serves both public functions, so a whole
 * frame and a single component are hashed by the same rules. Values carry no labels in the hash,
 * so the visiting order is part of the result. Pointers are hashed by address, which makes a
 * digest comparable only within one run of the program.
 */
#include "engine/gfx/frame_fingerprint.h"

#include <cmath>
#include <cstring>

#include "engine/math/fnv1a.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// FNV-1a over the values, in visiting order.
class Digest final : public FieldVisitor {
  public:
    template <class T>
    void Value(const T& v) {
        hash_.Value(v);
    }
    // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
    // hashes differently from "a" then "bc".
    void Text(const std::string& s) {
        Value(s.size());
        hash_.Bytes(s.data(), s.size());
    }
    // Rounded to 1/4096: a place recomputed each frame wobbles in its last bits, which no
    // pixel shows, and should not count as motion.
    void Floats(const float* v, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            float x = v[i];
            // For example 1.5 becomes 6144, while 0.0001 becomes 0.41 and rounds to 0, the same as
            // no offset. NaN and the infinities cannot go through llround, so each gets its own
            // fixed mark: 2^62 plus 1 for NaN, 2 for positive and 3 for negative infinity.
            std::int64_t q = std::isfinite(x) ? std::llround(static_cast<double>(x) * 4096.0)
                                              : (x != x ? 1 : (x > 0 ? 2 : 3)) + (1ll << 62);
            Value(q);
        }
    }
    // Identity only: a change inside the object pointed to does not show here, so callers add a
    // revision or the contents where those can change.
    void Pointer(const void* p) { Value(reinterpret_cast<std::uintptr_t>(p)); }
    std::uint64_t Result() const { return hash_.Result(); }

    // The visitor interface hands out mutable references, but these overrides only read them.
    // Field names are ignored, so a value counts by its position in the visit.
    void Field(std::string_view, bool& v) override { Value(v); }
    void Field(std::string_view, int& v) override { Value(v); }
    void Field(std::string_view, float& v) override { Floats(&v, 1); }
    void Field(std::string_view, std::string& v) override { Text(v); }
    void Field(std::string_view, Vec2& v) override { Floats(&v.x, 2); }
    void Field(std::string_view, Vec3& v) override { Floats(&v.x, 3); }
    void Field(std::string_view, Quat& v) override { Floats(&v.x, 4); }
    void Field(std::string_view, Color& v) override { Floats(&v.r, 4); }
    void Field(std::string_view, RefBase& v) override { Pointer(v.Target()); }
    void Field(std::string_view, AssetHandleBase& v) override { Text(v.Path()); }
    void EnumField(std::string_view, int& v, std::span<const char* const>) override { Value(v); }
    // The size comes before the elements, so an added or removed element changes the digest even
    // if its own fields hash like its neighbour's. Elements come back through this same visitor.
    void List(std::string_view, ListAccess& list) override {
        Value(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }

  private:
    Fnv1a hash_;
};

// The null pointer is hashed before the early return, so gaining or losing a material still
// changes the digest.
void AddMaterial(const Material* m, Digest& d) {
    d.Pointer(m);
    if (!m) return;
    d.Text(m->ShaderName());
    Color c = m->MainColor();
    d.Floats(&c.r, 4);
    d.Pointer(m->MainTexture().get());
    // A texture repainted in place keeps its address, and only its revision tells the two pictures
    // apart.
    if (m->MainTexture()) d.Value(m->MainTexture()->Revision());
    Vec2 offset = m->MainTextureOffset(), scale = m->MainTextureScale();
    d.Floats(&offset.x, 2);
    d.Floats(&scale.x, 2);
    d.Value(m->RenderQueue());
    for (const auto& [name, v] : m->Floats()) {
        d.Text(name);
        d.Floats(&v, 1);
    }
    for (const auto& [name, v] : m->Ints()) {
        d.Text(name);
        d.Value(v);
    }
    for (const auto& keyword : m->Keywords()) d.Text(keyword);
}

// Vertex data is not hashed: the revision stands for it, which keeps the cost independent of the
// mesh's size. Changed geometry shows only if the revision moves.
void AddMesh(const Mesh* mesh, Digest& d) {
    d.Pointer(mesh);
    if (mesh) d.Value(mesh->Revision());
}

// What a drawing component adds beyond its reflected fields: state set in code.
void AddRuntimeState(Component& c, Digest& d) {
    if (auto* r = dynamic_cast<Renderer*>(&c)) {
        AddMaterial(r->SharedMaterial().get(), d);  // the one the renderer draws with
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) AddMesh(mr->SharedMesh().get(), d);
        if (auto* smr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            AddMesh(smr->SharedMesh().get(), d);
            d.Floats(smr->BlendShapeWeights().data(), smr->BlendShapeWeights().size());
        }
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) d.Pointer(sr->GetSprite().get());
        if (auto* pr = dynamic_cast<ParticleRenderer*>(r)) {
            if (const ParticleEmitter* emitter = pr->Emitter()) {
                // Particles are hashed one by one, so a running effect changes the digest as soon
                // as one of them moves by more than the rounding hides. A renderer without an
                // emitter adds nothing here.
                d.Value(emitter->Particles().size());
                for (const Particle& p : emitter->Particles()) {
                    d.Floats(&p.position.x, 3);
                    d.Floats(&p.color.r, 4);
                    d.Floats(&p.size, 1);
                }
            }
        }
    } else if (auto* image = dynamic_cast<Image*>(&c)) {
        Color color = image->DrawColor();
        d.Floats(&color.r, 4);
        d.Pointer(image->sprite.Get().get());
    } else if (auto* rect = dynamic_cast<UiRect*>(&c)) {
        // The resolved rectangle also depends on things outside this component, so it is hashed as
        // computed and not left to the reflected fields.
        Rect r = rect->GetWorldRect();
        d.Floats(&r.x, 4);
    } else if (auto* canvas = dynamic_cast<Canvas*>(&c)) {
        float scale = canvas->ScaleFactor();
        d.Floats(&scale, 1);
    }
}

// Decides which components count at all. A new kind of drawing component that derives from none of
// these has to be added here, or its changes would leave the frame's digest as it was.
bool IsDrawing(Component& c) {
    return dynamic_cast<Renderer*>(&c) || dynamic_cast<Image*>(&c) || dynamic_cast<Text*>(&c) ||
           dynamic_cast<Camera*>(&c) || dynamic_cast<Light*>(&c) || dynamic_cast<UiRect*>(&c) ||
           dynamic_cast<Canvas*>(&c);
}

void AddPlace(SceneObject& o, Digest& d) {
    d.Pointer(&o);
    d.Value(o.Layer());
    // The world matrix includes the parents' transforms, so moving a parent that draws nothing
    // still changes the digest of each drawing child.
    Mat4 world = o.GetTransform().LocalToWorld();
    d.Floats(world.m, 16);
}

void AddComponent(Component& c, Digest& d) {
    d.Text(c.TypeName());
    c.Reflect(d);
    AddRuntimeState(c, d);
}

void AddObject(SceneObject& o, Digest& d) {
    // Returns before the children, so a whole inactive subtree is skipped.
    if (!o.ActiveSelf()) return;
    bool isPlaced = false;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (!c.IsEnabled() || !IsDrawing(c)) continue;
        if (!isPlaced) {
            // Once per drawing object: where it is, whatever moved it.
            isPlaced = true;
            AddPlace(o, d);
        }
        AddComponent(c, d);
    }
    // The child count marks the tree's shape between one object's values and the next, and it
    // includes inactive children.
    d.Value(o.ChildCount());
    for (size_t i = 0; i < o.ChildCount(); ++i) AddObject(o.Child(i), d);
}

}  // namespace

std::uint64_t FrameFingerprint(Scene& scene, int width, int height) {
    Digest d;
    d.Value(width);
    d.Value(height);
    for (size_t i = 0; i < scene.RootCount(); ++i) AddObject(scene.Root(i), d);
    return d.Result();
}

// Does not test whether the component is enabled, its object active or its kind a drawing one;
// FrameFingerprint filters on those, and here that is up to the caller.
std::uint64_t DrawnComponentDigest(Component& component) {
    Digest d;
    AddPlace(component.Owner(), d);
    AddComponent(component, d);
    return d.Result();
}

}  // namespace engine
