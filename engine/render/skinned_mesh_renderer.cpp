/*
 * Stores blend-shape weights and turns them into a deformed copy of a shared mesh on demand. The
 * setters only record weights; RenderMesh() compares them, the source pointer and its revision
 * with what the last blend used, and runs Blend() when something differs. The source is only read
 * here, so renderers that share it can hold different weights.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh, std::string path) {
    mesh_.Set(std::move(mesh), std::move(path));
    // Weights are kept by index, not by shape name: going from 2 shapes to 3 keeps both and adds a
    // 0, going to 1 drops the second. A null mesh leaves the weights as they are.
    if (mesh_) weights_.resize(static_cast<size_t>(mesh_->BlendShapeCount()), 0.0f);
}

int SkinnedMeshRenderer::BlendShapeCount() const {
    return mesh_ ? mesh_->BlendShapeCount() : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Warning(fmt::format("SkinnedMeshRenderer '{}': no blend shape {} (mesh has {})",
                                 MeshName(), index, BlendShapeCount()));
        return;
    }
    // A NaN never equals itself, so NeedsBlend() would ask for a new blend on every call, and the
    // vertices would turn into NaN too.
    if (!std::isfinite(weight)) {
        Log::Warning(fmt::format("SkinnedMeshRenderer '{}': blend shape {} weight is not a number",
                                 MeshName(), index));
        return;
    }
    if (weights_.size() < static_cast<size_t>(BlendShapeCount()))
        weights_.resize(static_cast<size_t>(BlendShapeCount()), 0.0f);
    weights_[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= weights_.size() || index >= BlendShapeCount())
        return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

bool SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view name, float weight) {
    int index = mesh_ ? mesh_->BlendShapeIndex(name) : -1;
    if (index < 0) {
        Log::Warning(
            fmt::format("SkinnedMeshRenderer '{}': no blend shape named '{}'", MeshName(), name));
        return false;
    }
    SetBlendShapeWeight(index, weight);
    return true;
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::RenderMesh() {
    if (!mesh_) return nullptr;
    if (mesh_->BlendShapeCount() == 0) return mesh_.Get();
    if (NeedsBlend()) Blend();
    return blended_;
}

void SkinnedMeshRenderer::Reflect(FieldVisitor& v) {
    v.Field("mesh", mesh_);
    v.List("blendShapeWeights", weights_);
    Renderer::Reflect(v);
}

std::string SkinnedMeshRenderer::MeshName() const {
    return mesh_ ? mesh_->Name() : std::string("(no mesh)");
}

bool SkinnedMeshRenderer::NeedsBlend() const {
    if (!blended_ || blendedSource_ != mesh_.Get() || blendedSourceRevision_ != mesh_->Revision())
        return true;
    size_t n = static_cast<size_t>(mesh_->BlendShapeCount());
    for (size_t i = 0; i < n; ++i) {
        // A weight missing from a short list counts as 0, as it does in Blend().
        float w = i < weights_.size() ? weights_[i] : 0.0f;
        if (w != blendedWeights_[i]) return true;
    }
    return false;
}

void SkinnedMeshRenderer::Blend() {
    const Mesh& source = *mesh_.Get();
    const size_t shapeCount = static_cast<size_t>(source.BlendShapeCount());
    const bool isNewCopy =
        !blended_ || blendedSource_ != mesh_.Get() || blendedSourceRevision_ != source.Revision();
    if (isNewCopy) {
        // Topology, UVs and colours come from the source once; only positions and normals move.
        auto copy = std::make_shared<Mesh>(source.Name() + " (Blended)");
        copy->positions_ = source.positions_;
        copy->normals_ = source.normals_;
        copy->uvs_ = source.uvs_;
        copy->colors_ = source.colors_;
        copy->indices_ = source.indices_;
        // Carries on the old copy's count so that a revision already seen is not reused: a copy at
        // 7 is replaced by one at 8, which the end of this method makes 9.
        if (blended_) copy->revision_ = blended_->revision_ + 1;
        blended_ = std::move(copy);
        blendedSource_ = mesh_.Get();
        blendedSourceRevision_ = source.Revision();
    }

    blendedWeights_.assign(shapeCount, 0.0f);
    for (size_t i = 0; i < shapeCount && i < weights_.size(); ++i) blendedWeights_[i] = weights_[i];

    auto& positions = blended_->positions_;
    auto& normals = blended_->normals_;
    // Start from the source again, or the deltas would pile up from one blend to the next.
    positions = source.positions_;
    normals = source.normals_;
    bool normalsMoved = false;
    for (size_t s = 0; s < shapeCount; ++s) {
        // A weight of 50 gives k = 0.5, so a delta of (0, 2, 0) moves the vertex by (0, 1, 0); 150
        // gives 1.5 times the delta.
        const float k = blendedWeights_[s] / 100.0f;
        if (k == 0.0f) continue;
        const BlendShape& shape = source.blendShapes_[s];
        for (size_t v = 0; v < positions.size(); ++v) positions[v] += shape.deltaPositions[v] * k;
        if (!shape.deltaNormals.empty() && normals.size() == positions.size()) {
            for (size_t v = 0; v < normals.size(); ++v) normals[v] += shape.deltaNormals[v] * k;
            normalsMoved = true;
        }
    }
    // Adding scaled deltas changes a normal's length, so it is brought back to unit length once
    // all shapes are summed.
    if (normalsMoved)
        for (auto& n : normals) n = n.Normalized();
    blended_->MarkBoundsStale();
    ++blended_->revision_;
    ++blendCount_;
}

}  // namespace engine
