#include "engine/render/gles/Gl.hpp"

#include <cstdio>

namespace engine::gles {

bool ContextIsEs3() {
#if defined(STARBOARD_GL_EPOXY)
    return !epoxy_is_desktop_gl() && epoxy_gl_version() >= 30;
#else
    // An ES context names itself "OpenGL ES M.N ..." (a browser's adds "(WebGL 2.0 ...)").
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    return version && std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2 && major >= 3;
#endif
}

}  // namespace engine::gles
