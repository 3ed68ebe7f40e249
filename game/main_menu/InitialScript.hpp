#pragma once

#include "engine/core/Component.hpp"

namespace game {

// The start-up scene's only script: starts analytics, keeps the audio handler alive across scene loads
// and opens the main menu.
class InitialScript : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
