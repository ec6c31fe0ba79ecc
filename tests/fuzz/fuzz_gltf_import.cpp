// Fuzzes the glTF importer on raw bytes: any file gives a model or an error, never a
// crash, a hang or an unbounded allocation. Every mesh is also built straight from
// its accessors, so offsets, strides, counts and sparse data are reached even where
// no node places the mesh.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/io/gltf_importer.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    auto model = engine::ImportGlb(bytes, "fuzz", error);
    if (!model && error.empty()) {
        std::fprintf(stderr, "fuzz_gltf_import: refused without a reason\n");
        std::abort();
    }
    auto meshes = engine::ImportGlbMeshes(bytes, "fuzz", error);
    for (const auto& mesh : meshes)
        for (std::uint32_t index : mesh->Indices())
            if (index >= mesh->VertexCount()) {
                std::fprintf(stderr, "fuzz_gltf_import: an index past the vertices\n");
                std::abort();
            }
    return 0;
}
