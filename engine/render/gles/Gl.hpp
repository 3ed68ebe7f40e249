#pragma once

// The OpenGL ES 3.0 entry points, from the platform's own loader: libepoxy on the desktop, Emscripten's
// WebGL 2 bindings in a browser.
#if defined(STARBOARD_GL_EPOXY)
#include <epoxy/gl.h>
#else
#include <GLES3/gl3.h>
#endif

namespace engine::gles {

// Whether the current context is OpenGL ES 3.0 or later (a desktop GL context does not count).
bool ContextIsEs3();

}  // namespace engine::gles
