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

    // Worlds 3 and 4 cannot be entered yet: they need more levels than the catalogue has.
    static constexpr int kClosedWorldRequirement = 1000;

    // Locks or opens every entry for the player's open levels and names it after its world's clan.
    void UpdateBossStatuses(int unlockedLevels, const LevelsDOScript* levelsData);
    // Open levels needed to enter the world with that index (0 for world 1).
    int GetRequiredLevel(int bossId) const;
};

}  // namespace game
