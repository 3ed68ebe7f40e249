#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

#include "game/main_menu/BossSelection.hpp"

namespace engine {
class Text;
}

namespace game {

class AudioHandlerScript;
class PDOScript;

// The main menu: the main canvas (logo, buttons, statistics popup) and the world selection with its
// sliding scroller of world entries and a select or locked button. The back key (Escape, a phone's back
// button) closes the statistics or leaves the world selection for the first view.
class MainMenuScript : public engine::Component {
public:
    // Set by the scene.
    engine::Ref<engine::GameObject> Logo;
    engine::Ref<engine::GameObject> MainCanvas;
    engine::Ref<engine::GameObject> WorldSelectionCanvas;
    // The ship turning behind the main view; the world selection's cards show their own models, and the
    // ship's wings would reach out under them.
    engine::Ref<engine::GameObject> MenuShip;
    engine::Ref<engine::GameObject> MainButtons;
    engine::Ref<engine::GameObject> StatisticsPopup;
    engine::Ref<engine::GameObject> BossScroller;
    engine::Ref<engine::GameObject> SelectButton;
    engine::Ref<engine::GameObject> LockedButton;
    engine::Ref<game::BossSelection> BossSelection;
    // A dim line under the tagline, shown only when this session's progress cannot be saved (the store
    // opened read-only, or the last save failed); its text says why, and it goes once a save succeeds.
    engine::Ref<engine::Text> SaveWarning;
    // The labels of the music, sound and hints toggles, which say the setting's state. Each label sits on
    // its button's face, beside a lamp (a child of the face named kToggleLamp) that is lit while on.
    engine::Ref<engine::Text> MusicButtonText;
    engine::Ref<engine::Text> SoundButtonText;
    engine::Ref<engine::Text> HintsButtonText;
    // The statistics panel's line saying what EXPORT or IMPORT did, empty until one is pressed.
    engine::Ref<engine::Text> BackupStatus;
    // FULL SCREEN, shown only where the device offers it (a browser tab on a touch screen).
    engine::Ref<engine::GameObject> FullScreenButton;

    // How a toggle looks in one state: its face, its label and its lamp. Set by the scene.
    struct ToggleLook {
        glm::vec4 face{1.0f};
        glm::vec4 ink{1.0f};
        glm::vec4 lamp{1.0f};
    };
    ToggleLook toggleOnLook;
    ToggleLook toggleOffLook;
    static constexpr const char* kToggleLamp = "Lamp";

    // Whether the battle shows a move after the player has idled: stored as 1 (on) or 0 (off), on when
    // absent. The battle reads it; the menu only switches it.

    // Found when it first runs.
    engine::Ref<engine::GameObject> PDO;
    // The problem SaveWarning shows now ("" for none), so a frame that changes nothing touches nothing.
    std::string shownSaveProblem;
    // What the store had to tell once about the save as it was found, shown while this menu is open.
    std::string saveNotice;
    engine::Ref<PDOScript> playerData;
    engine::Ref<AudioHandlerScript> ah;

    // Index of the world entry on show, 0 to 3.
    int selectedBoss = 0;
    // Local x the scroller slides to.
    float targetScrollX = 0.0f;
    // Local x given to the scroller in the last frame of a slide.
    float currentX = 0.0f;

    // An ease-in-out from (startTime, from) to (endTime, to), flat outside.
    struct SlideCurve {
        float startTime = 0.0f, from = 0.0f, endTime = 0.0f, to = 0.0f;
        float Evaluate(float time) const;
    };
    SlideCurve scrollAnimationCurve;

    static constexpr float kEntryWidth = 700.0f;
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr int kWorldEntries = 4;

    void Start() override;
    void Update() override;

    // Button handlers.
    void ShowStatistics();
    void CloseStatistics();
    void ShowWorldSelectionCanvas();
    void ShowMainCanvas();
    void NextBoss();
    void PrevBoss();
    void LoadLevelSelection();
    // Turn the music or the sound effects on or off, at once and for the next start too.
    void ToggleMusic();
    void ToggleSound();
    // Turn the battle's move hints on or off, kept for the next start.
    void ToggleHints();
    // The statistics panel's EXPORT: writes the profile to a file of its own and hands it to the player
    // (a file in the save folder, a browser's download); BackupStatus says where it went.
    void ExportProfile();
    // The statistics panel's IMPORT: asks the device for a file (the newest export in the save folder, a
    // browser's file chooser) and, once chosen, replaces the profile with it, keeping the one before as a
    // backup; BackupStatus says what happened, a refused file included.
    void ImportProfile();
    // FULL SCREEN's press.
    void EnterFullScreen();

    // Whether an IMPORT waits for the player's choice of file.
    bool awaitingImport = false;

    void updateButtonStates();

private:
    void playClick();
    // The back key's answer: from the statistics or the world selection back to the first view.
    void goBack();
    // Shows the store's current problem, if any; cheap when it has not changed.
    void showSaveWarning();
    void showStatisticsValues();
    void importChosen(const std::string& name, const std::string& file, const std::string& problem);
    void showBackupStatus(const std::string& line);
    void updateSettingLabels();
    void showToggle(const engine::Ref<engine::Text>& label, const char* name, bool on);
    void startSlide();
};

}  // namespace game
