/*
 * Compiles a vertex and a fragment source into one GL program and feeds its uniforms. Build puts
 * the prelude before both sources, compiles each stage, links them, and replaces the held program
 * only on success, so a failed rebuild keeps the old one working. Location remembers each lookup
 * until the next successful Build. The setters write to the program current in GL, so Use has to
 * come before them, and building or using a program needs a current GL context.
 */
#include "engine/gfx/shader_program.h"

#include <vector>

#include <fmt/format.h>
#include "engine/gfx/gl.h"

#include "engine/log/log.h"

namespace engine {

namespace {

// Returns 0 on failure, after logging. A non-zero shader belongs to the caller, who has to delete
// it.
unsigned CompileStage(GLenum stage, std::string_view name, const std::string& source) {
    unsigned shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    int length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the message is a valid empty string even when the driver
    // reports no log.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Error(fmt::format("Shader '{}': {} stage failed to compile: {}", name,
                           stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data()));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

std::string ShaderProgram::Prelude(GlslTarget target) {
    // GLSL wants #version before anything else. ES also has no default precision for floats in
    // fragment shaders or for shadow samplers, so it is declared here.
    if (target == GlslTarget::Es300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource, GlslTarget target) {
    name_ = std::string(name);
    // On an ES build the target argument is overridden.
    std::string prelude = Prelude(kGlIsEs ? GlslTarget::Es300 : target);
    unsigned vs = CompileStage(GL_VERTEX_SHADER, name, prelude + std::string(vertexSource));
    unsigned fs = CompileStage(GL_FRAGMENT_SHADER, name, prelude + std::string(fragmentSource));
    // Both stages are compiled before this check, so errors in both get logged in one go.
    // Whichever compiled is freed.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Fixed attribute slots so every program reads the same vertex layouts.
    glBindAttribLocation(program, 0, "aPosition");
    // Slots take effect at link time, so they must be bound before glLinkProgram.
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aUv");
    glBindAttribLocation(program, 3, "aColor");
    glLinkProgram(program);
    // An attached shader is only flagged here; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(fmt::format("Shader '{}' failed to link: {}", name, log));
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    // A new link may number its uniforms differently, so the old locations can't be kept.
    locations_.clear();
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int location = program_ ? glGetUniformLocation(program_, uniform) : -1;
    // A miss is stored too, so an absent uniform asks the driver once.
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
    // Sent untransposed, so GL reads m.m column by column.
    if (int l = Location(uniform); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, m.m);
}

}  // namespace engine
