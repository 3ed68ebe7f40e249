#include "game/grid/BgQuad.hpp"

namespace game {

void BgQuad::Start() {}
void BgQuad::Update() {}
void BgQuad::Highlight() {}

}  // namespace game
