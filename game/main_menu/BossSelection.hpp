#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include "game/main_menu/BossModel.hpp"

namespace game {

class LevelsDOScript;

// The world entries of the main menu's scroller, in scroller order.
class BossSelection : public engine::Component {
public:
    std::vector<engine::Ref<BossModel>> bosses;

    // A world past the catalogue's last (world 4 for now) has no levels and never opens.
    static constexpr int kClosedWorldRequirement = 1000;

    // Locks or opens every entry for the player's open levels and names it after its world's clan.
    void UpdateBossStatuses(int unlockedLevels, const LevelsDOScript* levelsData);
    // Open levels needed to enter the world with that index (0 for world 1): a world opens with its first
    // level, the one after the previous world's boss, so world 2 needs 11 and world 3 needs 21.
    static int GetRequiredLevel(int bossId);
};

}  // namespace game
