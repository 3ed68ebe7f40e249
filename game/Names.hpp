#pragma once

// The names of scene objects that one part of the game makes and another looks up: the scenes and
// templates create objects under these names, the game's components find them by them. Scenes, tests and
// log lines use the same text, so a name here never changes its spelling.
namespace game::names {

// Kept alive from the start-up scene on: the sound handler and its three audio sources (children).
inline constexpr const char* kAudioHandler = "AudioHandler";
inline constexpr const char* kSpaceTheme = "SpaceTheme";
inline constexpr const char* kGameTheme = "GameTheme";
inline constexpr const char* kSfx = "Sfx";

// The player's profile and the level catalogue, kept alive once made.
inline constexpr const char* kPDO = "PDO";

// Every scene's camera object; in the battle it carries the battle controller and the board.
inline constexpr const char* kMainCamera = "Main Camera";

// The battle.
inline constexpr const char* kEnemies = "Enemies";
inline constexpr const char* kPlayerShip = "PlayerShip";
inline constexpr const char* kGridQuad = "GridQuad";
inline constexpr const char* kCockpitLight = "CockpitLight";
inline constexpr const char* kPlayerHealthBar = "PlayerHealthBar";
inline constexpr const char* kXpText = "XpText";
// The part of a bar (the hull's, a weapon slot's, an enemy's) whose x scale shows how full it is.
inline constexpr const char* kScalingBar = "ScalingBar";

// The battle's HUD and the upgrade screen.
inline constexpr const char* kMoneyText = "MoneyText";

// The upgrade screen: the ship on show and the interface the departure hides.
inline constexpr const char* kShip1 = "Ship1";
inline constexpr const char* kCanvas = "Canvas";

// The level selection's level card.
inline constexpr const char* kLevelInfoText = "LevelInfoText";
inline constexpr const char* kLevelInfoHeaderText = "LevelInfoHeaderText";

// The text child of a button face.
inline constexpr const char* kLabel = "Label";

}  // namespace game::names
