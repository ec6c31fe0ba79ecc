/*
 * Turns a pair of GLSL sources into a linked GL program and sets its uniforms. Start() compiles
 * both stages, links them and parks the three GL names in pending_; Finish() asks for the link
 * status and, on success, moves the program into program_ and empties the location cache. Until
 * then, and after a failed Finish(), the earlier program_ stays in place and usable. Set() writes
 * to whichever program is bound in GL, so Use() has to come first. The GL calls need the context
 * current, those in the destructor too.
 */
#include "engine/gfx/shader_program.h"

#include <vector>

#include <fmt/format.h>
#include "engine/gfx/gl.h"

#include "engine/log/log.h"

namespace engine {

namespace {

const char* StageName(GLenum stage) {
    return stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
}

// Does not ask for the compile status, since that query can make the caller wait; Finish() gets to
// it only after a failed link.
unsigned StartStage(GLenum stage, const std::string& source) {
    unsigned shader = glCreateShader(stage);
    if (!shader) return 0;
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Logs the stage's compiler output when it did not compile; true when it did.
bool IsStageCompiled(unsigned shader, GLenum stage, std::string_view name) {
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    int length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the terminating NUL and is 0 when there is no log; one zeroed
    // char then still gives a valid empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Error(fmt::format("Shader '{}': {} stage failed to compile: {}", name, StageName(stage),
                           log.data()));
    return false;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    Discard(pending_);
    if (program_) glDeleteProgram(program_);
}

std::string ShaderProgram::Prelude(GlslTarget target) {
    // ES fragment shaders have no default precision for float or sampler2DShadow, so the lit
    // shaders would not compile without these lines.
    if (target == GlslTarget::Es300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource, GlslTarget target) {
    // If Start() fails it leaves pending_ empty, and Finish() then returns false.
    Start(name, vertexSource, fragmentSource, target);
    return Finish();
}

void ShaderProgram::Discard(Pending& pending) {
    if (pending.vertex) glDeleteShader(pending.vertex);
    if (pending.fragment) glDeleteShader(pending.fragment);
    if (pending.program) glDeleteProgram(pending.program);
    pending = {};
}

void ShaderProgram::Start(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource, GlslTarget target) {
    Discard(pending_);
    name_ = std::string(name);
    // On an ES build the caller's target is overridden, as that GL takes only the ES prelude.
    std::string prelude = Prelude(kGlIsEs ? GlslTarget::Es300 : target);
    Pending p;
    p.vertex = StartStage(GL_VERTEX_SHADER, prelude + std::string(vertexSource));
    p.fragment = StartStage(GL_FRAGMENT_SHADER, prelude + std::string(fragmentSource));
    p.program = p.vertex && p.fragment ? glCreateProgram() : 0;
    if (!p.program) {
        Log::Error(fmt::format("Shader '{}': GL made no shader or program object", name));
        Discard(p);
        return;
    }
    glAttachShader(p.program, p.vertex);
    glAttachShader(p.program, p.fragment);
    // Fixed attribute slots so every program reads the same vertex layouts.
    glBindAttribLocation(p.program, 0, "aPosition");
    // Bindings count only from the next link, so they must come before glLinkProgram; names a
    // shader lacks are ignored.
    glBindAttribLocation(p.program, 1, "aNormal");
    glBindAttribLocation(p.program, 2, "aUv");
    glBindAttribLocation(p.program, 3, "aColor");
    // Linked at once even if a stage failed: the link then fails too, and asking only
    // for the link's status is one wait for GL instead of three.
    glLinkProgram(p.program);
    pending_ = p;
}

bool ShaderProgram::Finish() {
    if (!pending_.program) return false;
    Pending p = pending_;
    // Emptied before the result is known, so a second Finish() returns false until Start() runs
    // again.
    pending_ = {};
    int linked = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        // A stage's own error says more than the link's; both stages are reported.
        bool isVertexOk = IsStageCompiled(p.vertex, GL_VERTEX_SHADER, name_);
        bool isFragmentOk = IsStageCompiled(p.fragment, GL_FRAGMENT_SHADER, name_);
        if (isVertexOk && isFragmentOk) {
            char log[2048] = {};
            glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
            Log::Error(fmt::format("Shader '{}' failed to link: {}", name_, log));
        }
        Discard(p);
        return false;
    }
    // Still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(p.vertex);
    glDeleteShader(p.fragment);
    if (program_) glDeleteProgram(program_);
    program_ = p.program;
    // Locations belong to one linked program; old numbers could point at other uniforms in the new
    // one.
    locations_.clear();
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

// Misses are cached as -1 too, so an absent uniform costs one GL query per linked program.
int ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int location = program_ ? glGetUniformLocation(program_, uniform) : -1;
    locations_.emplace(uniform, location);
    return location;
}

void ShaderProgram::Set(const char* uniform, int v) {
    if (int l = Location(uniform); l >= 0) glUniform1i(l, v);
}
void ShaderProgram::Set(const char* uniform, float v) {
    if (int l = Location(uniform); l >= 0) glUniform1f(l, v);
}
void ShaderProgram::Set(const char* uniform, Vec2 v) {
    if (int l = Location(uniform); l >= 0) glUniform2f(l, v.x, v.y);
}
void ShaderProgram::Set(const char* uniform, Vec3 v) {
    if (int l = Location(uniform); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* uniform, Color c) {
    if (int l = Location(uniform); l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
}
void ShaderProgram::Set(const char* uniform, const Mat4& m) {
    if (int l = Location(uniform); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, m.m);
}

}  // namespace engine
