#include "game/grid/GameGrid.hpp"

namespace game {

void GameGrid::Start() {}
void GameGrid::Update() {}
void GameGrid::CreateGrid() {}
std::vector<GameGrid::GridRow> GameGrid::generateRandomGrid() const { return {}; }
bool GameGrid::checkForMatches(const std::vector<GridRow>& gridTemplate) const { return {}; }
std::string GameGrid::getTemplatePath(int wt) { return {}; }
bool GameGrid::CheckHits() { return {}; }
void GameGrid::RemoveMarkedItems() {}
void GameGrid::InitiateItemRemoval(GridItemScript* gs, bool noShooting) {}
void GameGrid::removedItem(GridItemScript* gs) {}
void GameGrid::RemoveSpecialItem(engine::GameObject* go) {}
engine::Routine GameGrid::markSpecialRemoveA(int r, int c) { return {}; }
engine::Routine GameGrid::markSpecialRemoveB(int r, int c) { return {}; }
void GameGrid::MoveItems(engine::GameObject* a, engine::GameObject* b) {}
void GameGrid::movementDone() {}
void GameGrid::SwitchItemsAt(std::array<int, 2> itemALocation, std::array<int, 2> itemBLocation) {}
void GameGrid::revertSwitch() {}
void GameGrid::reverted() {}
bool GameGrid::StillMoving() const { return {}; }
engine::Routine GameGrid::waitUntilNextFrame() { return {}; }
void GameGrid::moveColumns() {}
int GameGrid::getTargetRow(int column) const { return {}; }
engine::Routine GameGrid::waitAndAddMissing() { return {}; }
void GameGrid::addMissingItems() {}
engine::Routine GameGrid::waitAndCheck() { return {}; }
void GameGrid::RecreateGrid() {}
engine::Routine GameGrid::RotateRecreateText() { return {}; }
void GameGrid::RemoveAllItems() {}
engine::Routine GameGrid::RemoveColumn() { return {}; }
void GameGrid::InstantDestroyAll() {}

}  // namespace game
