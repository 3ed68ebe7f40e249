#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
}

namespace game {

class UpgradeScreen;

// The target choice of one weapon slot on the upgrade screen: three buttons, each passing its choice,
// and an LED beside each that lights for the stored choice. The choices are the battle's: 0 a random
// enemy, 1 the most powerful one, 2 the weakest one.
class TargetController : public engine::Component {
public:
    // 1 or 2.
    int controlSlotId = 1;
    engine::Ref<engine::Image> randomLed;
    engine::Ref<engine::Image> weakestLed;
    engine::Ref<engine::Image> strongestLed;
    engine::Ref<UpgradeScreen> upgradeScript;

    static constexpr int kRandom = 0;
    static constexpr int kStrongest = 1;
    static constexpr int kWeakest = 2;

    // A target button was pressed: stores the choice for the slot and lights its LED.
    void onButtonSelectTarget(int targetId);
    // Lights the LED of the choice and puts out the other two; a choice that is none of the three leaves
    // all three dark.
    void SetSelectedTarget(int targetId);
};

}  // namespace game
