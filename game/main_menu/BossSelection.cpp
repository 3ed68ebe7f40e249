#include "game/main_menu/BossSelection.hpp"

#include "game/level_selection/LevelsDOScript.hpp"

namespace game {

void BossSelection::UpdateBossStatuses(int unlockedLevels, const LevelsDOScript* levelsData) {
    for (size_t i = 0; i < bosses.size(); ++i) {
        BossModel* boss = bosses[i].get();
        if (!boss) continue;
        boss->RequiredLevel = GetRequiredLevel(int(i));
        boss->UpdateStatus(unlockedLevels);
        if (levelsData) boss->SetName(levelsData->GetEnemyClan(int(i) + 1).Name);
    }
}

int BossSelection::GetRequiredLevel(int bossId) {
    // A negative index cannot come from the scroller; treat it as the first world rather than refuse it.
    if (bossId < 0) bossId = 0;
    if (bossId >= LevelsDOScript::kWorldCount) return kClosedWorldRequirement;
    return bossId * LevelsDOScript::kLevelsPerWorld + 1;
}

}  // namespace game
