#include "game/visual_effects/MeshSplitScript.hpp"

namespace game {

void MeshSplitScript::Update() {}
void MeshSplitScript::SplitMesh() {}
void MeshSplitScript::BlowMesh() {}

}  // namespace game
