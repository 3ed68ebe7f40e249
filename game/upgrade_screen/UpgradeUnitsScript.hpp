#pragma once

#include "engine/core/Component.hpp"

namespace game {

// A component of the upgrade screen that holds nothing and does nothing; the screen's object carries it
// and nothing talks to it.
class UpgradeUnitsScript : public engine::Component {
public:
    void Start() override;
    void Update() override;
};

}  // namespace game
