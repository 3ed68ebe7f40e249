#include "game/grid/GridItemScript.hpp"

namespace game {

void GridItemScript::Start() {}
void GridItemScript::Update() {}
void GridItemScript::FixedUpdate() {}
std::array<int, 2> GridItemScript::GetPosition() const { return {}; }
void GridItemScript::MoveTo(engine::Transform* t) {}
void GridItemScript::MoveToPosition(const glm::vec3& target) {}
void GridItemScript::ScaleUp() {}
void GridItemScript::AnimateDestroy() {}
void GridItemScript::StartDestroying() {}
void GridItemScript::DestroyInstant() {}
void GridItemScript::MarkForspecialRemove() {}
void GridItemScript::DisableCollider() {}
void GridItemScript::EnableCollider() {}
bool GridItemScript::isMoving() const { return {}; }
void GridItemScript::MarkForRemoval() {}
void GridItemScript::SetRowcol(int r, int c) {}
void GridItemScript::SetParent(GameGrid* gg) {}
void GridItemScript::SetName(const std::string& name) {}
std::string GridItemScript::GetName() const { return {}; }
void GridItemScript::SetSelected(bool selected) {}

}  // namespace game
