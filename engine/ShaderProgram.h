// A shader program by name with its named uniforms. Headless nothing is compiled; the values set
// are kept (with a count of the sets) for the painter and for tests.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class ShaderProgram : public Ref {
public:
    struct Uniform {
        enum class Kind { Int, Float, Vec2, Vec3, Vec4 };
        Kind kind = Kind::Float;
        std::array<float, 4> values{};
        unsigned sets = 0;
    };

    // A program from its two sources (file names or the text itself, kept as given).
    static ShaderProgram* create(const std::string& vertex, const std::string& fragment);
    ShaderProgram(const std::string& vertex, const std::string& fragment);

    const std::string& getVertexSource() const { return m_vertex; }
    const std::string& getFragmentSource() const { return m_fragment; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    // The uniform of that name, or null when it was never set.
    const Uniform* getUniform(const std::string& name) const;
    const std::map<std::string, Uniform>& getUniforms() const { return m_uniforms; }

private:
    void set(const std::string& name, Uniform::Kind kind, std::array<float, 4> values);

    std::string m_vertex;
    std::string m_fragment;
    std::map<std::string, Uniform> m_uniforms;
};

}  // namespace engine
