// Shader programs and their uniforms.
#include "engine/ShaderProgram.h"

namespace engine {

// Holds two shader source strings and a map of named uniform values, without compiling anything.
// Each typed setter packs its value into four floats, padded with zeros, and goes through set,
// which records the kind and counts the call.
ShaderProgram::ShaderProgram(const std::string& vertex, const std::string& fragment)
    : m_vertex(vertex), m_fragment(fragment) {}

ShaderProgram* ShaderProgram::create(const std::string& vertex, const std::string& fragment) {
    auto* program = new ShaderProgram(vertex, fragment);
    program->autorelease();
    return program;
}

void ShaderProgram::set(const std::string& name, Uniform::Kind kind, std::array<float, 4> values) {
    // Creates the entry on first use; a later set may change its kind.
    Uniform& uniform = m_uniforms[name];
    uniform.kind = kind;
    uniform.values = values;
    // Counts every call, even one that repeats the same value.
    ++uniform.sets;
}

void ShaderProgram::setUniformInt(const std::string& name, int value) {
    set(name, Uniform::Kind::Int, {float(value), 0, 0, 0});
}
void ShaderProgram::setUniformFloat(const std::string& name, float value) {
    set(name, Uniform::Kind::Float, {value, 0, 0, 0});
}
void ShaderProgram::setUniformVec2(const std::string& name, const Vec2& value) {
    set(name, Uniform::Kind::Vec2, {value.x, value.y, 0, 0});
}
void ShaderProgram::setUniformVec3(const std::string& name, const Vec3& value) {
    set(name, Uniform::Kind::Vec3, {value.x, value.y, value.z, 0});
}
void ShaderProgram::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    set(name, Uniform::Kind::Vec4, {x, y, z, w});
}

// The pointer stays valid while other uniforms are added, since map entries do not move, and it
// shows later sets.
const ShaderProgram::Uniform* ShaderProgram::getUniform(const std::string& name) const {
    auto found = m_uniforms.find(name);
    return found == m_uniforms.end() ? nullptr : &found->second;
}

}  // namespace engine
