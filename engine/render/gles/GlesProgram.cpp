/*
 * Compiles a vertex and a fragment shader and links them into one program, which the object then
 * owns until its destructor deletes it. Build stops at the first stage that fails, frees what it
 * has made so far and returns false. Building and destroying both need the GL context to be
 * current.
 */
#include "engine/render/gles/GlesProgram.hpp"

#include <algorithm>
#include <vector>

namespace engine::gles {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null and is 0 without a log, so one zeroed byte
    // at least keeps the result a valid string.
    std::vector<char> log(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, const char* source, const char* name, std::string* error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error) {
            *error = std::string("shader \"") + name + "\" (" +
                     (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     ") does not compile: " + ShaderLog(shader);
        }
        glDeleteShader(shader);
        // GL names no shader 0, so Build can take it as failure.
        return 0;
    }
    return shader;
}

}  // namespace

GlesProgram::~GlesProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlesProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                        std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // While attached, a shader is only marked for deletion; it goes with the program, so neither
    // outcome below has to free it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(id_, GLsizei(log.size()), nullptr, log.data());
        if (error) *error = std::string("shader \"") + name + "\" does not link: " + log.data();
        // The log has to be read before this, and the zeroed id keeps the destructor from deleting
        // the program again.
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace engine::gles
