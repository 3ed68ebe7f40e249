#pragma once

#include <memory>

#include "engine/render/Material.hpp"

#include "game/player/WeaponType.hpp"

#include "content/models/MeshBuilder.hpp"

namespace content {

// Sub-meshes of the weapon models: the lit hardware (vertex colours) and the glowing parts (additive).
inline constexpr int kWeaponBodySubMesh = 0;
inline constexpr int kWeaponGlowSubMesh = 1;

// The slot weapons as they sit on the ship or fly, in their own space: nose or muzzle along +z, top
// along +y, the tip at z = 0.5 and at most one unit from the tail (templates scale them to the ship).
// Every look has two sub-meshes, `kWeaponBodySubMesh` with a lit material and `kWeaponGlowSubMesh` with
// an additive one; the railgun slug is all glow, its body sub-mesh holding the white-hot core.
//   MISSILE      white body with a cyan band and fins, a flame at the tail
//   RAILGUN      the slug: a long white-cyan bolt in a blue sheath
//   ORANGE_BEAM  a horn-shaped emitter with an orange lens in its mouth
//   PLASMA_BEAM  a two-pronged emitter holding a violet orb between its prongs
//   TURRET       a domed mount with twin barrels and yellow-white muzzles
// Any other value gives the missile. Each call builds a new mesh and new materials.
ModelLook MakeWeaponModel(game::WeaponType weapon, float detail = 1.0f);

// The parts of the weapon model (as MakeWeaponModel, the railgun as its slug) added to `b` through the
// builder's current frame, to the two sub-meshes above, so another model can carry a weapon (the slot
// tiles do). Leaves the builder on the body sub-mesh, flat, unmirrored.
void AddWeaponParts(MeshBuilder& b, game::WeaponType weapon);

// The enemies' bolt: a hot capsule along z, one unit long, white-yellow core (sub-mesh 0) in a red-orange
// shell (sub-mesh 1), both additive.
ModelLook MakeEnemyBolt(float detail = 1.0f);

// Materials for line renderers: additive, with a soft-edged picture across the ribbon (white core,
// coloured edge fading out), so the line's own start and end colours can stay white or dim it.
// The player's laser bolt: cyan with a white core.
std::shared_ptr<engine::Material> MakeLaserBoltMaterial();
// The orange beam: orange with a yellow-white core.
std::shared_ptr<engine::Material> MakeOrangeBeamMaterial();
// The player's plasma beam: violet edge over a cyan-white core.
std::shared_ptr<engine::Material> MakePlasmaBeamMaterial();
// Turret tracers: yellow-white.
std::shared_ptr<engine::Material> MakeTracerMaterial();
// The enemies' plasma: magenta edge over a red-white core.
std::shared_ptr<engine::Material> MakeEnemyPlasmaMaterial();

// Explosion particles: additive orange-yellow soft dots (no picture, so the renderer draws round dots).
std::shared_ptr<engine::Material> MakeExplosionParticleMaterial();

}  // namespace content
