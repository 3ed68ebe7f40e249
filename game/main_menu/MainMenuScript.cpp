#include "game/main_menu/MainMenuScript.hpp"

#include <cctype>
#include <filesystem>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/PlayerDevice.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/player/PDOScript.hpp"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

}  // namespace

float MainMenuScript::SlideCurve::Evaluate(float time) const {
    if (time >= endTime) return to;
    if (time <= startTime) return from;
    return engine::EaseInOut(from, to, (time - startTime) / (endTime - startTime));
}

void MainMenuScript::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
        if (ah) {
            ah->fadeSpeed = 0.004f;
            ah->stopGameTheme();
        }
    }

    PDO = PDOScript::FindOrCreatePDO("MainMenuScript");
    PDO->DontDestroyOnLoad();
    playerData = PDO->GetComponent<PDOScript>();
    if (playerData) playerData->LoadData();

    Show(StatisticsPopup, false);
    Show(WorldSelectionCanvas, false);
    Show(MainCanvas, true);
    Show(FullScreenButton, engine::Engine::Current().device().CanEnterFullScreen());
    showBackupStatus("");
    if (std::string notice = engine::PlayerPrefs::TakeSaveNotice(); !notice.empty()) {
        // The store's few words, as the start of a sentence.
        notice[0] = char(std::toupper(static_cast<unsigned char>(notice[0])));
        saveNotice = notice;
    }
    showSaveWarning();
    updateSettingLabels();
}

void MainMenuScript::showSaveWarning() {
    if (!SaveWarning) return;
    // One line for every reason progress is not kept: a store opened read-only and a save that failed
    // (a settings toggle here saves at once) both come from the store's current problem. With none, the
    // line tells what the player should hear once about the save as it was found (a recovery), for as
    // long as this menu is open.
    const std::string problem = engine::PlayerPrefs::SavingBlocked();
    const bool shown = !problem.empty() || !saveNotice.empty();
    // Asked every frame: the notice is fixed once the menu starts, so only a new problem changes the line.
    if (problem == shownSaveProblem && SaveWarning->gameObject()->activeSelf() == shown) return;
    shownSaveProblem = problem;
    SaveWarning->gameObject()->SetActive(shown);
    if (shown) {
        SaveWarning->text = problem.empty() ? saveNotice : "Progress cannot be saved: " + problem;
        engine::LogWarning("{}", SaveWarning->text);
    }
}

void MainMenuScript::Update() {
    showSaveWarning();
    // Full screen once entered (or left with the system's gesture) changes what the button can do.
    if (FullScreenButton && MainCanvas && MainCanvas->activeSelf()) {
        const bool offered = engine::Engine::Current().device().CanEnterFullScreen();
        if (FullScreenButton->activeSelf() != offered) FullScreenButton->SetActive(offered);
    }
    if (awaitingImport) {
        if (auto choice = engine::Engine::Current().device().TakeImportChoice()) {
            awaitingImport = false;
            importChosen(choice->name, choice->file.string(), choice->problem);
        }
    }
    // Only a press made while the menu is open counts: one that opened it was seen by the screen before.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) goBack();
    if (!BossScroller) return;
    engine::Transform* scroller = BossScroller->transform();
    if (targetScrollX == scroller->localPosition.x) return;
    currentX = scrollAnimationCurve.Evaluate(engine::Time::time());
    scroller->localPosition = {currentX, 0.0f, 0.0f};
    // On a canvas the layout places the scroller, so it follows the same value.
    if (auto* rect = BossScroller->GetComponent<engine::RectTransform>()) rect->anchoredPosition.x = currentX;
}

void MainMenuScript::goBack() {
    // One view per press, as the screens' own back buttons go; the first view is where the menu begins,
    // and leaving the game from there is left to the system.
    if (StatisticsPopup && StatisticsPopup->activeInHierarchy()) {
        CloseStatistics();
    } else if (WorldSelectionCanvas && WorldSelectionCanvas->activeInHierarchy()) {
        ShowMainCanvas();
    }
}

void MainMenuScript::playClick() {
    if (ah) ah->playClick();
}

void MainMenuScript::ShowStatistics() {
    playClick();
    Show(Logo, false);
    Show(MainButtons, false);
    Show(StatisticsPopup, true);
    showBackupStatus("");
    showStatisticsValues();
}

void MainMenuScript::showStatisticsValues() {
    if (!StatisticsPopup || !playerData) return;
    std::string values = std::to_string(playerData->totalMoneyCollected) + "\n" +
                         std::to_string(playerData->enemiesNeutralized) + "\n" +
                         std::to_string(playerData->totalTimeSpentInGame) + "\n\n" +
                         std::to_string(playerData->experience);
    for (engine::Text* text : StatisticsPopup->GetComponentsInChildren<engine::Text>()) {
        if (text->gameObject()->name == "ValuesText") text->text = values;
    }
}

void MainMenuScript::ExportProfile() {
    playClick();
    if (!playerData) return;
    engine::PlayerDevice& device = engine::Engine::Current().device();
    const std::filesystem::path file = device.NextExportFile();
    std::string problem;
    if (file.empty()) {
        showBackupStatus("Not exported: this run keeps its profile in memory only");
    } else if (!playerData->ExportTo(file, problem)) {
        showBackupStatus("Not exported: the file could not be written (" + problem + ")");
    } else {
        showBackupStatus("Exported to " + device.DeliverExport(file));
    }
}

void MainMenuScript::ImportProfile() {
    playClick();
    if (!playerData) return;
    engine::PlayerDevice& device = engine::Engine::Current().device();
    // A choice left over from an earlier chooser the player gave up on is not this press's.
    device.TakeImportChoice();
    awaitingImport = true;
    device.ChooseImport();
    // The desktop chooses at once; a browser's chooser answers on a later frame.
    if (auto choice = device.TakeImportChoice()) {
        awaitingImport = false;
        importChosen(choice->name, choice->file.string(), choice->problem);
    }
}

void MainMenuScript::importChosen(const std::string& name, const std::string& file,
                                  const std::string& problem) {
    if (!playerData) return;
    if (file.empty()) {
        showBackupStatus("Nothing to import: " + problem);
        return;
    }
    const std::filesystem::path backup = engine::Engine::Current().device().BackupFile();
    std::string refusal;
    if (backup.empty() || !playerData->ImportFrom(file, backup, refusal)) {
        if (backup.empty()) refusal = "there is nowhere to keep the current profile first";
        showBackupStatus(name + " was not imported: " + refusal + ". Nothing changed.");
        return;
    }
    showStatisticsValues();
    showBackupStatus("Imported " + name + ". The profile before it is kept as " + backup.filename().string() +
                     ".");
}

void MainMenuScript::showBackupStatus(const std::string& line) {
    if (!BackupStatus) return;
    BackupStatus->text = line;
    BackupStatus->gameObject()->SetActive(!line.empty());
    if (!line.empty()) engine::Log("{}", line);
}

void MainMenuScript::EnterFullScreen() {
    playClick();
    engine::PlayerDevice& device = engine::Engine::Current().device();
    if (device.CanEnterFullScreen()) device.EnterFullScreen();
}

void MainMenuScript::CloseStatistics() {
    playClick();
    Show(Logo, true);
    Show(MainButtons, true);
    Show(StatisticsPopup, false);
}

void MainMenuScript::ShowWorldSelectionCanvas() {
    if (BossSelection && playerData) {
        LevelsDOScript* levels = PDO ? PDO->GetComponent<LevelsDOScript>() : nullptr;
        BossSelection->UpdateBossStatuses(playerData->UNLOCKED_LEVELS, levels);
    }
    playClick();
    updateButtonStates();
    Show(WorldSelectionCanvas, true);
    Show(MainCanvas, false);
    Show(MenuShip, false);
}

void MainMenuScript::ShowMainCanvas() {
    playClick();
    Show(WorldSelectionCanvas, false);
    Show(MainCanvas, true);
    Show(MenuShip, true);
}

void MainMenuScript::NextBoss() {
    selectedBoss = selectedBoss >= kWorldEntries - 1 ? 0 : selectedBoss + 1;
    startSlide();
    updateButtonStates();
}

void MainMenuScript::PrevBoss() {
    selectedBoss = selectedBoss <= 0 ? kWorldEntries - 1 : selectedBoss - 1;
    startSlide();
    updateButtonStates();
}

void MainMenuScript::LoadLevelSelection() {
    playClick();
    if (!playerData || !BossSelection) return;
    if (playerData->UNLOCKED_LEVELS < BossSelection->GetRequiredLevel(selectedBoss)) return;
    playerData->CURRENT_WORLD = selectedBoss + 1;
    engine::SceneManager::LoadScene(LevelsDOScript::LevelSelectionScene(playerData->CURRENT_WORLD));
}

void MainMenuScript::ToggleMusic() {
    const bool on =
        !(ah ? ah->musicOn : AudioHandlerScript::StoredSetting(AudioHandlerScript::kMusicSetting));
    if (ah) {
        ah->SetMusicOn(on);
    } else {
        AudioHandlerScript::StoreSetting(AudioHandlerScript::kMusicSetting, on);
    }
    playClick();
    updateSettingLabels();
}

void MainMenuScript::ToggleSound() {
    const bool on =
        !(ah ? ah->soundOn : AudioHandlerScript::StoredSetting(AudioHandlerScript::kSoundSetting));
    if (ah) {
        ah->SetSoundOn(on);
    } else {
        AudioHandlerScript::StoreSetting(AudioHandlerScript::kSoundSetting, on);
    }
    // After the switch: the click is the first sound turned back on, and none when turned off.
    playClick();
    updateSettingLabels();
}

void MainMenuScript::ToggleHints() {
    AudioHandlerScript::StoreSetting(AudioHandlerScript::kHintsSetting,
                                     !AudioHandlerScript::StoredSetting(AudioHandlerScript::kHintsSetting));
    playClick();
    updateSettingLabels();
}

void MainMenuScript::updateSettingLabels() {
    const bool music =
        ah ? ah->musicOn : AudioHandlerScript::StoredSetting(AudioHandlerScript::kMusicSetting);
    const bool sound =
        ah ? ah->soundOn : AudioHandlerScript::StoredSetting(AudioHandlerScript::kSoundSetting);
    showToggle(MusicButtonText, "MUSIC", music);
    showToggle(SoundButtonText, "SOUND", sound);
    showToggle(HintsButtonText, "HINTS",
               AudioHandlerScript::StoredSetting(AudioHandlerScript::kHintsSetting));
}

void MainMenuScript::showToggle(const engine::Ref<engine::Text>& label, const char* name, bool on) {
    if (!label) return;
    label->text = std::string(name) + (on ? " ON" : " OFF");
    // The label alone would tell the state only to one who reads it: the face and its lamp say it at a
    // glance, a lit cyan button against a grey one.
    const ToggleLook& look = on ? toggleOnLook : toggleOffLook;
    label->color = look.ink;
    engine::Transform* face = label->transform()->parent();
    if (!face) return;
    if (auto* image = face->gameObject()->GetComponent<engine::Image>()) image->color = look.face;
    if (engine::Transform* lamp = face->Find(kToggleLamp)) {
        if (auto* image = lamp->gameObject()->GetComponent<engine::Image>()) image->color = look.lamp;
    }
}

void MainMenuScript::updateButtonStates() {
    if (!playerData || !BossSelection) return;
    if (playerData->UNLOCKED_LEVELS < BossSelection->GetRequiredLevel(selectedBoss)) {
        Show(SelectButton, false);
        Show(LockedButton, true);
    } else {
        Show(SelectButton, true);
        Show(LockedButton, false);
        playerData->CURRENT_WORLD = selectedBoss + 1;
    }
}

void MainMenuScript::startSlide() {
    targetScrollX = float(selectedBoss) * -kEntryWidth;
    float now = engine::Time::time();
    // A slide started during another begins where the scroller stands now.
    scrollAnimationCurve = {now, currentX, now + kSlideSeconds, targetScrollX};
}

}  // namespace game
