#pragma once

#include <memory>

#include "engine/render/Mesh.hpp"

namespace content {

// Distance from the origin to the farthest vertex of the player's ship and of every enemy fighter.
inline constexpr float kShipModelRadius = 0.75f;

// Ships share the boss models' layout: nose along +z, top along +y, sub-mesh 0 the lit hull (vertex
// colours), sub-mesh 1 the glowing parts for an additive material. Each call builds a new mesh, as
// finely divided as `detail` asks (MeshBuilder::SetDetail).

// The player's ship: a pale arrowhead with gold stripes, canted fins and two blue-white engines.
std::shared_ptr<engine::Mesh> MakePlayerShip(float detail = 1.0f);

// An enemy fighter of a ship type from the level catalogue, 1 to 10 (any other number gives type 1).
// Types 1 to 5 are five hull shapes; 6 to 10 are the same shapes as heavier, armed-up versions. Types 1 to
// 3 fly the red clan's colours, 4 to 7 the green clan's and 8 to 10 the blue clan's.
std::shared_ptr<engine::Mesh> MakeEnemyFighter(int kind, float detail = 1.0f);

}  // namespace content
