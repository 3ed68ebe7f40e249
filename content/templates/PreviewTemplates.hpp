#pragma once

namespace engine {
class Engine;
}

namespace content {

// The level selection's miniatures: "Enemies/Fighter1NoScript" to "Enemies/Fighter10NoScript",
// "Enemies/Boss1NoScript" and "Enemies/Boss2NoScript". Models only, with the sinusoidal sway whose amounts
// the level selection draws; no battle components. Facing the level selection's camera, which looks along
// +z, and sized to read when it scales them to 0.15.
void RegisterPreviewTemplates(engine::Engine& engine);

}  // namespace content
