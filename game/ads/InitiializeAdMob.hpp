#pragma once

#include "engine/core/Component.hpp"
#include "engine/platform/Ads.hpp"

namespace game {

// Starts the advertising service when it first runs, once per service however many of these run; the
// completion callback writes "AdMob Initialised" to the log and nothing waits for it. The start-up scene
// carries one (and so does the prelude of a scene opened directly).
class InitiializeAdMob : public engine::Component {
public:
    // Asks the engine's advertising service to initialise, unless it was already asked.
    void Start() override;

    // The completion callback: made on first use and the same object for the rest of the process.
    static const engine::AdsService::InitializationCallback& OnInitialised();
};

}  // namespace game
