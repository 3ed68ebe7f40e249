#pragma once

#include <string>

#include "engine/render/gles/Gl.hpp"

namespace engine::gles {

// A linked GLSL ES 3.00 program. Build() compiles and links; its error names the stage and gives the log.
class GlesProgram {
public:
    GlesProgram() = default;
    ~GlesProgram();
    GlesProgram(const GlesProgram&) = delete;
    GlesProgram& operator=(const GlesProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }
    // Lets go of the program without deleting it: its context is gone, and the program with it.
    void Forget() { id_ = 0; }

private:
    GLuint id_ = 0;
};

}  // namespace engine::gles
