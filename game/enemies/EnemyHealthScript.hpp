#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Marks an enemy ship's health bar object; it does nothing of its own.
class EnemyHealthScript : public engine::Component {};

}  // namespace game
