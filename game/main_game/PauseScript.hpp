#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
enum class ApplicationEvent;
}

namespace game {

class AudioHandlerScript;
class TheGame;

// The battle's pause: the small "II" button under the money label and a panel offering RESUME and MAIN
// MENU. A pause holds the engine's game time (Engine::SetPaused), so the fleet, every bolt and beam and
// the board's routines freeze where they are while the panel's buttons answer. The battle pauses by
// itself when the window loses focus or the app goes to the background, but only while the round is
// being played: not once it is won or lost. Leaving from the panel saves as a defeat does: the money and
// statistics of the battle are kept, the level does not advance. It sits on its own object in the battle
// scene and reads the battle controller to know whether the round is still on; the battle's HUD hides
// behind the panel. The back key (Escape, a phone's back button) pauses, and pressed again on the panel
// acts as its MAIN MENU. A phone's browser turned sideways pauses too, while the card asking for the phone
// upright covers the battle (Engine::portraitAsked).
class PauseScript : public engine::Component {
public:
    // Set by the scene.
    engine::Ref<engine::GameObject> PauseButton;
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<TheGame> theGame;
    // Found when it first runs; may be absent.
    engine::Ref<AudioHandlerScript> ah;

    // Starts listening to the application's events.
    void Awake() override;
    // Hides the panel and finds the sound handler.
    void Start() override;
    // Answers the back key, pauses under the card asking for the phone upright; shows the pause button
    // only while the round can be paused.
    void Update() override;
    // Stops listening.
    void OnDestroy() override;
    // Its panel and button must answer while the game stands still.
    bool RunsWhilePaused() const override { return true; }

    // The pause button, a lost focus, the app going to the background: stops game time and shows the panel.
    void Pause();
    // The panel's RESUME: game time runs again.
    void Resume();
    // The panel's MAIN MENU: saves the profile as a defeat does and leaves the battle.
    void OpenMainMenu();
    // Whether the round is on, so a pause means something.
    bool CanPause() const;

    void onApplicationEvent(engine::ApplicationEvent event);

private:
    void playClick();
};

}  // namespace game
