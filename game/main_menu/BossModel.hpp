#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

namespace game {

// One world entry of the main menu's scroller: the boss picture, the locked overlay and the clan name.
class BossModel : public engine::Component {
public:
    // Open levels (UNLOCKED_LEVELS) needed to see the entry as open; BossSelection sets it for its world.
    int RequiredLevel = 0;
    engine::Ref<engine::GameObject> ScrollerImage;
    engine::Ref<engine::GameObject> LockedImage;
    engine::Ref<engine::Text> NameText;

    // Locked when the player has fewer open levels than required: the picture dims to grey and the overlay
    // shows; otherwise the picture is clear and the overlay hidden.
    void UpdateStatus(int playerLevel);
    void SetName(const std::string& name);
};

}  // namespace game
