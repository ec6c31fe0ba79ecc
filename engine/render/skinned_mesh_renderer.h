#pragma once
// SkinnedMeshRenderer: draws a mesh deformed by blend-shape weights (0..100 per shape,
// 100 = the full delta; values outside that range extrapolate). The blended result is
// the renderer's own mesh, recomputed only when a weight (or the source mesh) changed
// and the mesh is asked for to be drawn: a headless run, which draws nothing, never
// blends. Its revision moves only then, so the GPU uploads only then.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    FACESLING_COMPONENT(SkinnedMeshRenderer)

  public:
    // The source mesh (shared, never modified). Weights are resized to its shapes;
    // weights already set are kept.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_.Get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh, std::string path = {});

    int BlendShapeCount() const;
    // Index out of range or a non-finite weight: logged and ignored.
    void SetBlendShapeWeight(int index, float weight);
    // 0 for an index out of range.
    float GetBlendShapeWeight(int index) const;
    // False (logged) when the mesh has no shape of that name.
    bool SetBlendShapeWeight(std::string_view name, float weight);
    const std::vector<float>& BlendShapeWeights() const { return weights_; }

    // The mesh to draw: the shared mesh when it has no blend shapes, else the blended copy,
    // brought up to date first if a weight changed. Null without a mesh.
    std::shared_ptr<Mesh> RenderMesh();
    // How many times the blended vertices were computed (for tests and stats).
    int BlendCount() const { return blendCount_; }

    void Reflect(FieldVisitor& v) override;

  private:
    bool NeedsBlend() const;
    std::string MeshName() const;  // for messages
    void Blend();

    RenderAsset<Mesh> mesh_;
    std::vector<float> weights_;  // serialised: one per blend shape
    // Runtime only:
    std::shared_ptr<Mesh> blended_;
    std::vector<float> blendedWeights_;    // the weights blended_ was made with
    std::shared_ptr<Mesh> blendedSource_;  // the source blended_ was made from
    std::uint64_t blendedSourceRevision_ = 0;
    int blendCount_ = 0;
};

}  // namespace engine
