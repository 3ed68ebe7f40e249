#pragma once

#include <memory>

#include "engine/render/Material.hpp"

#include "game/player/WeaponType.hpp"

#include "content/models/MeshBuilder.hpp"

namespace content {

// The looks of the battle board: the tiles, the glow under a selected tile, the flash quad behind a
// cell and the plate under it all. The tile templates put a tile look on their "Item" child, the board's
// background template and the "GridQuad" object use the others.
//
// Every tile is built in the board's own space, as a cell sees it: centred on the origin, about
// `kTileModelSize` across in x and y, its face towards -z (the board tilts its -z up towards the camera)
// and some depth along z, so that it still reads while it spins. Its shape and its colour each tell the
// kind on their own (a player who cannot tell the colours apart goes by the shape):
//   repair     a thick green cross           laser      a red faceted diamond (a double pyramid)
//   money      a gold coin standing on edge  special A  a white starburst with spikes all round
//   special B  four orange arrows, one per direction, round a white core
//   slot tiles the slot's weapon inside its outline: slot 1 a cyan hexagon (one corner up), slot 2 a
//              magenta rounded square
// Sub-mesh `kTileBodySubMesh` is the solid tile for a lit material that glows a little in the tile's
// colour; `kTileGlowSubMesh` the glowing parts for an additive material. Each call builds a new mesh and
// new materials.
inline constexpr float kTileModelSize = 0.8f;
inline constexpr int kTileBodySubMesh = 0;
inline constexpr int kTileGlowSubMesh = 1;

// Kind 1: mends the hull.
ModelLook MakeRepairTile();
// Kind 2: fires the standard laser.
ModelLook MakeLaserTile();
// Kind 5: collects money. The coin's face looks along -z; it spins best about an axis in its face.
ModelLook MakeMoneyTile();
// Kind 6: clears the eight cells around it.
ModelLook MakeSpecialATile();
// Kind 7: clears its row and column.
ModelLook MakeSpecialBTile();
// Kinds 3 and 4: charges slot 1 or 2 (any other number gives slot 1) with the given weapon shown
// inside; the railgun and any unknown weapon show the missile, as the board's tile paths do.
ModelLook MakeSlotTile(int slot, game::WeaponType weapon);

// A soft cyan-white halo, a ring fading in and out, about 1.1 units across in the xy plane, for the
// board to show just behind (+z of) a selected tile. One additive material; seen from both sides.
ModelLook MakeSelectionGlow();

// The flash behind a cell of a hit: a soft-edged rounded square `kBgQuadSize` across in the xy plane,
// seen from both sides, with one additive material whose colour the background quad fades. The
// material starts at alpha 0, so a newly spawned quad stays dark until it is highlighted.
inline constexpr float kBgQuadSize = 0.95f;
ModelLook MakeBgQuad();

// The plate under the board, centred on the origin in the xy plane, its face towards -z like the
// tiles: `kGridPlateSize` square, so it reaches a little beyond the 6 x 6 cells (one unit each) whose
// borders are the grid lines at x and y = -3, -2, ..., 3. Placed at the centre of the cells (cells sit
// at (3.5 - column, -row, 0) of the board, so at (0, -3.5) and a little behind them, +z) it lines up.
// Sub-mesh 0 is the plate itself: a fine lattice of `kGridPlateCells` squared quads (well over 2,000
// triangles, so cuts that tear the plate always find some), dark and slightly translucent; vertex 0
// is its corner at (-size/2, +size/2). Sub-mesh 1 holds the faint cyan grid lines, in short pieces,
// just in front of the plate, for an additive material. Normals face -z, uvs run 0 to 1 across.
inline constexpr float kGridPlateSize = 6.4f;
inline constexpr int kGridPlateCells = 48;
// `cells` along each side gives the same plate more coarsely, with its lines in longer pieces, for showing
// it while it is whole: the fine lattice's cost is in its triangles, and its shading is the same. It should
// divide `kGridPlateCells`, so that its vertices are the fine lattice's own.
inline constexpr int kWholeGridPlateCells = 12;
ModelLook MakeGridPlate(int cells = kGridPlateCells);

// Particles for the spark a vanishing tile leaves: additive cyan-white soft dots.
std::shared_ptr<engine::Material> MakeTileSparkMaterial();

}  // namespace content
