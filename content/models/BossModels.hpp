#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.hpp"

namespace content {

// Distance from the model's origin to its farthest vertex, the same for every boss so the main menu's
// world scroller can show them side by side.
inline constexpr float kBossModelRadius = 1.5f;

// The boss ship of a world (1 to 4; any other number gives world 1's). The nose points along +z and the
// top along +y, so a boss turned to look at the player faces them. Sub-mesh 0 is the hull, for a lit
// material (vertex colours: dark metal with the clan's accent); sub-mesh 1 holds the glowing parts
// (engines, eyes, cores) for an additive, unlit material. Each call builds a new mesh.
// `detail` is the builder's (MeshBuilder::SetDetail): a boss seen small in the battle needs less.
std::shared_ptr<engine::Mesh> MakeBossModel(int world, float detail = 1.0f);

// A world's clan colours, as the boss models use them: the accent of its hulls and its glow (world 1
// red and orange, 2 green, 3 blue and cyan, 4 purple; any other number gives world 1's).
glm::vec4 ClanAccentColor(int world);
glm::vec4 ClanGlowColor(int world);

}  // namespace content
