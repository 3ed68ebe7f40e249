#include "game/main_menu/BossSelection.hpp"

#include "game/level_selection/LevelsDOScript.hpp"

namespace game {

void BossSelection::UpdateBossStatuses(int unlockedLevels, const LevelsDOScript* levelsData) {
    for (size_t i = 0; i < bosses.size(); ++i) {
        BossModel* boss = bosses[i].get();
        if (!boss) continue;
        boss->UpdateStatus(unlockedLevels);
        if (levelsData) boss->SetName(levelsData->GetEnemyClan(int(i) + 1).Name);
    }
}

int BossSelection::GetRequiredLevel(int bossId) const {
    if (bossId > 1) return kClosedWorldRequirement;
    // A negative index cannot come from the scroller; treat it as the first world rather than read
    // outside the list.
    size_t index = bossId < 0 ? 0 : size_t(bossId);
    if (index >= bosses.size() || !bosses[index]) return kClosedWorldRequirement;
    return bosses[index]->RequiredLevel;
}

}  // namespace game
