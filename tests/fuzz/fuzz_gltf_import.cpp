// Fuzzes the glTF importer on raw bytes: any file gives a model or an error, never a
// crash, a hang or an unbounded allocation.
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
    std::string error;
    auto model = engine::ImportGlb(std::span<const std::uint8_t>(data, size), "fuzz", error);
    if (!model && error.empty()) {
        std::fprintf(stderr, "fuzz_gltf_import: refused without a reason\n");
        std::abort();
    }
    return 0;
}
