#include "game/level_selection/LevelSelectionScript.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/SinusoidalMovement.hpp"

namespace game {

using engine::GameObject;

namespace {

constexpr int kBoss1Type = 101;
constexpr int kBoss2Type = 102;
constexpr char kBoss1Preview[] = "Enemies/Boss1NoScript";
constexpr char kBoss2Preview[] = "Enemies/Boss2NoScript";

// The path starts here; each level's group stands a random step further on, mostly forward and upward.
constexpr glm::vec3 kPathStart{5.0f, 5.0f, 5.0f};
constexpr int kStepXMin = -10, kStepXMax = 10;
constexpr int kStepYMin = 3, kStepYMax = 8;
constexpr int kStepZMin = 10, kStepZMax = 30;

constexpr float kPreviewScale = 0.15f;
// Sway of the previews: amounts per axis and speed (radians per frame), each drawn from its range.
constexpr float kSwayXMin = 0.05f, kSwayXMax = 0.15f;
constexpr float kSwayYMin = 0.05f, kSwayYMax = 0.125f;
constexpr float kSwayZMin = 0.05f, kSwayZMax = 0.1f;
constexpr float kSwaySpeedMin = 0.005f, kSwaySpeedMax = 0.01f;

// The camera looks a little in front of a group, from behind it, slightly to the side and above.
constexpr glm::vec3 kLookAtOffset{0.0f, 0.0f, -2.0f};
constexpr glm::vec3 kCameraOffset{0.5f, 0.0f, -8.0f};
constexpr float kCameraRiseMin = 1.0f, kCameraRiseMax = 3.0f;
constexpr float kFlightRate = 2.0f;       // of the remaining way per second
constexpr float kTurnDegreesRate = 3.0f;  // degrees per second
constexpr float kArrivedSquared = 1e-10f;

// After each character the labels flicker.
constexpr float kFlickerAlphaMin = 0.8f, kFlickerAlphaMax = 0.99f;

void Show(const engine::Ref<GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

engine::Text* LabelOf(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<engine::Text>() : nullptr;
}

// A hidden copy of a preview template, kept as the model the boss previews are copied from.
GameObject* HiddenCopy(const char* path) {
    const engine::Template* preview = engine::Resources::Load(path);
    if (!preview) return nullptr;
    GameObject* copy = engine::Instantiate(*preview);
    copy->SetActive(false);
    return copy;
}

// The place of the i-th enemy of a level relative to the first: a wedge whose rows r = 2, 3, ... hold
// r + 1 places each, every row one step further away and higher than the last.
glm::vec3 WedgeOffset(int i) {
    int row = 2;
    int column = i - 1;
    while (column > row) {
        column -= row + 1;
        ++row;
    }
    const float r = float(row);
    return {-r + r * float(column), r - 1.0f, r};
}

}  // namespace

void LevelSelectionScript::Start() {
    if (GameObject* camera = GameObject::Find(names::kMainCamera))
        mainCam = camera->GetComponent<engine::Camera>();
    levelInfoText = LabelOf(names::kLevelInfoText);
    levelInfoHeaderText = LabelOf(names::kLevelInfoHeaderText);

    if (GameObject* handler = GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
        if (ah) {
            ah->fadeSpeed = 0.004f;
            ah->stopGameTheme();
        }
    }

    PDO = PDOScript::FindOrCreatePDO("LevelSelectionScript");
    playerDataScript = PDO->GetComponent<PDOScript>();
    levelsData = PDO->GetComponent<LevelsDOScript>();

    boss1 = HiddenCopy(kBoss1Preview);
    boss2 = HiddenCopy(kBoss2Preview);

    if (playerDataScript) {
        // A world the catalogue has no levels for would list levels that do not exist: the nearest world
        // with levels is shown instead, and the battle then plays it too.
        WORLD = LevelsDOScript::WorldWithLevels(playerDataScript->CURRENT_WORLD);
        playerDataScript->CURRENT_WORLD = WORLD;
        SELECTED_LEVEL = playerDataScript->CURRENT_LEVEL;
        // CURRENT_LEVEL is an index and UNLOCKED_LEVELS a count: a level not open yet (a new profile's
        // index 1, or one past the last level won) opens on the newest open level of the world instead.
        if (SELECTED_LEVEL >= playerDataScript->UNLOCKED_LEVELS) {
            SELECTED_LEVEL =
                std::max(firstLevel(), std::min(playerDataScript->UNLOCKED_LEVELS - 1, lastLevel()));
            playerDataScript->CURRENT_LEVEL = SELECTED_LEVEL;
        } else if (SELECTED_LEVEL < firstLevel() || SELECTED_LEVEL > lastLevel()) {
            SELECTED_LEVEL = firstLevel();
            playerDataScript->CURRENT_LEVEL = SELECTED_LEVEL;
        }
    } else {
        SELECTED_LEVEL = std::clamp(SELECTED_LEVEL, firstLevel(), lastLevel());
    }
    engine::Log("LEVEL SELECTION: level index {} of world {}", SELECTED_LEVEL, WORLD);
    if (playerDataScript) engine::Log("Unlocked levels: {}", playerDataScript->UNLOCKED_LEVELS);

    UpdateLevelInfo();
    layOutPath();
    if (levelsData) {
        for (int level = firstLevel(); level <= lastLevel(); ++level) {
            generateEnemies(levelsData->GetEnemies(level), enemyGroupPositions[size_t(level)], level);
        }
    }
    UpdateLevelInfo();
    setCameraTargets(true);
    startTypewriter();
}

void LevelSelectionScript::Update() {
    // The back key leaves for the menu; a press that opened this screen was seen before it existed.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        BackToMenu();
        return;
    }
    if (currentLevelInfo.charIndex < textLength() && levelInfoHeaderText && levelInfoText &&
        Typewriter::PressedOn({engine::RectTransform::Of(levelInfoHeaderText->gameObject()),
                               engine::RectTransform::Of(levelInfoText->gameObject())})) {
        currentLevelInfo.charIndex = textLength();
        showTyped();
    }
    if (!mainCam) return;
    engine::Transform* camera = mainCam->transform();
    const glm::vec3 toGoal = cameraTargetPosition - camera->localPosition;
    if (glm::dot(toGoal, toGoal) >= kArrivedSquared) {
        const float t = std::clamp(engine::Time::deltaTime() * kFlightRate, 0.0f, 1.0f);
        camera->localPosition += toGoal * t;
    }
    const glm::vec3 toLook = cameraLookAtPosition - camera->position();
    if (glm::dot(toLook, toLook) > 0.0f) {
        const glm::quat facing = engine::LookRotation(toLook);
        camera->SetRotation(
            engine::RotateTowards(camera->rotation(), facing, engine::Time::deltaTime() * kTurnDegreesRate));
    }
}

void LevelSelectionScript::playClick() {
    if (ah) ah->playClick();
}

void LevelSelectionScript::NextLevel() {
    playClick();
    selectLevel(SELECTED_LEVEL >= lastLevel() ? firstLevel() : SELECTED_LEVEL + 1);
}

void LevelSelectionScript::LastLevel() {
    playClick();
    selectLevel(SELECTED_LEVEL <= firstLevel() ? lastLevel() : SELECTED_LEVEL - 1);
}

void LevelSelectionScript::selectLevel(int level) {
    SELECTED_LEVEL = level;
    UpdateLevelInfo();
    setCameraTargets(false);
}

void LevelSelectionScript::StartGame() {
    if (!playerDataScript) return;
    if (SELECTED_LEVEL >= playerDataScript->UNLOCKED_LEVELS) {
        if (ah) ah->playLocked();
        return;
    }
    playClick();
    playerDataScript->CURRENT_LEVEL = SELECTED_LEVEL;
    engine::SceneManager::LoadScene("upgradescreen");
}

void LevelSelectionScript::LoadUpgradeScreen() {
    playClick();
    if (playerDataScript) playerDataScript->CURRENT_LEVEL = SELECTED_LEVEL;
    engine::SceneManager::LoadScene("upgradescreen");
}

void LevelSelectionScript::BackToMenu() { engine::SceneManager::LoadScene("mainmenu"); }

void LevelSelectionScript::UpdateLevelInfo() {
    if (!playerDataScript || !levelsData) return;
    const std::vector<Enemy>& enemies = levelsData->GetEnemies(SELECTED_LEVEL);
    const EnemyClan& clan = levelsData->GetEnemyClan(playerDataScript->CURRENT_WORLD);
    const std::string& noun = enemies.size() == 1 ? clan.Singular : clan.Plural;
    currentLevelInfo.levelText =
        fmt::format("Level #{}, {}: {}\nREWARD ${}", SELECTED_LEVEL + 1, noun, enemies.size(),
                    playerDataScript->CalculateRewarForLevel(SELECTED_LEVEL));

    const bool open = SELECTED_LEVEL < playerDataScript->UNLOCKED_LEVELS;
    Show(StartButton, open);
    Show(LockedButton, !open);

    if (open) {
        currentLevelInfo.enemiesText.clear();
        for (const Enemy& enemy : enemies) {
            // fmt writes a float in its shortest form: 80, 0.5, 1.3.
            currentLevelInfo.enemiesText += fmt::format("Fighter type {}. Power {}, shield {}\n", enemy.Type,
                                                        enemy.Power, enemy.MaxHealth);
        }
    } else {
        currentLevelInfo.enemiesText = "LOCKED";
    }

    currentLevelInfo.charIndex = 0;
    if (levelInfoHeaderText) levelInfoHeaderText->text.clear();
    if (levelInfoText) levelInfoText->text.clear();
    showMarks();
    // Set-up builds the texts twice before the typewriter first starts.
    if (typing_) startTypewriter();
}

LevelSelectionScript::LevelState LevelSelectionScript::StateOf(int level) const {
    const int unlocked = playerDataScript ? playerDataScript->UNLOCKED_LEVELS : 1;
    if (level < unlocked - 1) return LevelState::Won;
    return level < unlocked ? LevelState::Open : LevelState::Locked;
}

void LevelSelectionScript::showMarks() {
    for (size_t i = 0; i < LevelMarks.size(); ++i) {
        engine::Image* rim = LevelMarks[i].get();
        if (!rim) continue;
        const int level = firstLevel() + int(i);
        const MarkLook& look = markLooks[size_t(StateOf(level))];
        rim->color = look.rim;
        engine::Transform* mark = rim->transform();
        if (engine::Transform* core = mark->Find(kMarkCore)) {
            if (auto* image = core->gameObject()->GetComponent<engine::Image>()) image->color = look.core;
        }
        if (engine::Transform* selected = mark->Find(kMarkSelected)) {
            selected->gameObject()->SetActive(level == SELECTED_LEVEL);
        }
    }
}

void LevelSelectionScript::layOutPath() {
    enemyGroupPositions.clear();
    glm::vec3 point = kPathStart;
    for (int i = 0; i < kPathEntries; ++i) {
        if (i < firstLevel() || i > lastLevel()) {
            enemyGroupPositions.emplace_back(0.0f);
            continue;
        }
        enemyGroupPositions.push_back(point);
        point += glm::vec3(float(engine::Random::Range(kStepXMin, kStepXMax)),
                           float(engine::Random::Range(kStepYMin, kStepYMax)),
                           float(engine::Random::Range(kStepZMin, kStepZMax)));
    }
}

void LevelSelectionScript::generateEnemies(const std::vector<Enemy>& enemies, const glm::vec3& aroundPosition,
                                           int level) {
    glm::vec3 first = aroundPosition;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const int type = enemies[i].Type;
        GameObject* preview = nullptr;
        std::string name;
        if (type == kBoss1Type || type == kBoss2Type) {
            const engine::Ref<GameObject>& model = type == kBoss1Type ? boss1 : boss2;
            if (model) preview = engine::Instantiate(*model);
            name = "BOSS";
        } else if (const engine::Template* fighter =
                       engine::Resources::Load("Enemies/Fighter" + std::to_string(type) + "NoScript")) {
            preview = engine::Instantiate(*fighter);
            name = "Fighter " + std::to_string(i);
        }
        // A type without a preview leaves its place empty rather than the screen without its level.
        if (!preview) continue;
        preview->name = name + " Level " + std::to_string(level);

        engine::Transform* transform = preview->transform();
        if (i == 0) {
            transform->SetPosition(aroundPosition);
            first = transform->position();
        } else {
            transform->SetPosition(first + WedgeOffset(int(i)));
        }
        transform->localScale = glm::vec3(kPreviewScale);
        preview->SetActive(true);

        if (auto* sway = preview->GetComponent<SinusoidalMovement>()) {
            sway->MOVEMENT_AMOUNT_X = engine::Random::Range(kSwayXMin, kSwayXMax);
            sway->MOVEMENT_AMOUNT_Y = engine::Random::Range(kSwayYMin, kSwayYMax);
            sway->MOVEMENT_AMOUNT_Z = engine::Random::Range(kSwayZMin, kSwayZMax);
            sway->MOVEMENT_SPEED = engine::Random::Range(kSwaySpeedMin, kSwaySpeedMax);
        }
    }
}

void LevelSelectionScript::setCameraTargets(bool jump) {
    const glm::vec3 point =
        enemyGroupPositions.empty() ? kPathStart : enemyGroupPositions[size_t(SELECTED_LEVEL)];
    cameraLookAtPosition = point + kLookAtOffset;
    cameraTargetPosition =
        point + kCameraOffset + glm::vec3(0.0f, engine::Random::Range(kCameraRiseMin, kCameraRiseMax), 0.0f);
    if (!jump || !mainCam) return;
    engine::Transform* camera = mainCam->transform();
    camera->localPosition = cameraTargetPosition;
    camera->LookAt(cameraLookAtPosition);
}

void LevelSelectionScript::startTypewriter() {
    if (typing_) StopRoutine(*typing_);
    typewriter_.WaitFromNow();
    typing_ = StartRoutine(typewriter());
}

void LevelSelectionScript::showTyped() {
    const std::string& header = currentLevelInfo.levelText;
    const int headerLength = int(header.size());
    const int shown = currentLevelInfo.charIndex;
    if (levelInfoHeaderText)
        levelInfoHeaderText->text = header.substr(0, size_t(std::min(shown, headerLength)));
    if (levelInfoText && shown > headerLength)
        levelInfoText->text = currentLevelInfo.enemiesText.substr(0, size_t(shown - headerLength));
}

engine::Routine LevelSelectionScript::typewriter() {
    co_await engine::WaitSeconds{typewriter_.SecondsToNext()};
    // Each character comes with its own flicker draw, as when a frame wrote one at most; a long frame
    // writes all that are due and ticks once. Each label keeps its own colour and flickers with the same
    // opacity, so the header stays amber.
    const bool typing = currentLevelInfo.charIndex < textLength();
    bool again = false;
    do {
        if (currentLevelInfo.charIndex < textLength()) ++currentLevelInfo.charIndex;
        const float alpha = engine::Random::Range(kFlickerAlphaMin, kFlickerAlphaMax);
        if (levelInfoHeaderText) levelInfoHeaderText->color.a = alpha;
        if (levelInfoText) levelInfoText->color.a = alpha;
        again = typewriter_.Advance(currentLevelInfo.charIndex < textLength());
    } while (again);
    if (typing) {
        showTyped();
        if (ah) ah->playWriter();
    }
    typing_ = StartRoutine(typewriter());
}

}  // namespace game
