#pragma once

namespace engine {
class Engine;
}

namespace content {

// Two scenes for checking and measuring the window's renderer:
//  - "rendertest": a lit still sphere ("LitSphere") in front of the camera ("Main Camera") over the
//    starfield, with a spinning box behind glass, a thruster glow, exhaust particles, a beam line, a boss
//    model drawn into a render texture and shown in a rounded UI panel with a textured strip;
//  - "clear": a camera that only clears the screen, the baseline a frame's cost is compared with.
void RegisterRenderTestScene(engine::Engine& engine);

}  // namespace content
