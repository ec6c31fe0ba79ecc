#pragma once
// ShaderProgram: one linked GL program built from vertex and fragment sources that
// carry no #version line; the prelude for the target (desktop GL 3.3 core or GLSL
// ES 3.00) is put in front. Uniform locations are cached by name. Building may be split
// in two: Start() hands the sources to GL and Finish() asks how it went, so that a GL
// that compiles elsewhere (WebGL's GPU process) works while the caller goes on.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

enum class GlslTarget { Desktop330, Es300 };

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // The line(s) put before every shader source for a target.
    static std::string Prelude(GlslTarget target);

    // False (the compiler's log and `name` logged) when compiling or linking fails.
    bool Build(std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource, GlslTarget target = GlslTarget::Desktop330);
    // Compiles and links without waiting for the result; Finish() gives it. A program
    // already started is started again from these sources.
    void Start(std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource, GlslTarget target = GlslTarget::Desktop330);
    bool IsPending() const { return pending_.program != 0; }
    // The started program's result, as Build gives it; false when none was started.
    bool Finish();
    bool IsValid() const { return program_ != 0; }
    unsigned Id() const { return program_; }
    const std::string& Name() const { return name_; }

    void Use() const;
    // -1 when the program has no such active uniform (setters then do nothing).
    int Location(const char* uniform);
    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, Vec2 v);
    void Set(const char* uniform, Vec3 v);
    void Set(const char* uniform, Color c);
    void Set(const char* uniform, const Mat4& m);

  private:
    struct Pending {
        unsigned program = 0;
        unsigned vertex = 0;
        unsigned fragment = 0;
    };
    void Discard(Pending& pending);

    unsigned program_ = 0;
    Pending pending_;
    std::string name_;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
