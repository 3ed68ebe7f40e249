#pragma once

#include "engine/core/Component.hpp"

namespace engine {
enum class ApplicationEvent;
}

namespace game {

// Saves the profile when the game is left: the player quits (the window's close, a stop signal) or the
// app goes to the background, where a phone may end it without a word. Without it the seconds counted
// and the money earned since the last save would be lost. It sits on "PDO" beside the profile and
// listens to the engine's application events; a run whose store cannot be written (read-only, or kept in
// memory for a test or a demo battle) saves nothing.
class ProfileSaver : public engine::Component {
public:
    // Starts listening.
    void Awake() override;
    // Stops listening.
    void OnDestroy() override;
    // A closed game must still save what the game did just before.
    bool RunsWhilePaused() const override { return true; }

    // Saves the profile on Quitting and EnteringBackground.
    void onApplicationEvent(engine::ApplicationEvent event);
};

}  // namespace game
