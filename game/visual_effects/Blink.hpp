#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

// Makes a UI image and/or text label flicker: at random intervals around BlinkSpeed it gives them a random
// opacity between 1 - BlinkIntensity + 0.1 and 0.99, leaving the other colour channels alone. Set up on
// the scene; it runs by itself from its first frame until its object goes away.
class Blink : public engine::Component {
public:
    // Mean seconds between two changes of opacity.
    float BlinkSpeed = 0.0f;
    // How far the opacity may drop below full.
    float BlinkIntensity = 0.0f;
    // The flickering graphics; either may be empty.
    engine::Ref<engine::Image> TargetImage;
    engine::Ref<engine::Text> TargetText;
    // The colour written last.
    glm::vec4 col{1.0f};

    // Starts the flicker.
    void Start() override;

private:
    // One change of opacity after a random wait; starts its successor.
    engine::Routine blink();
};

}  // namespace game
