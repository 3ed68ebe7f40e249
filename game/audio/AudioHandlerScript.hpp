#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace game {

// The game's one sound and music handler, on the scene object "AudioHandler" that the start-up scene
// keeps alive across scene loads. Ships, weapons, the battle and the menus find it by that name when they
// first run and call its play operations; a caller that finds no "AudioHandler" skips its sounds. Effects
// play as one-shots on a few channels (audio sources): the shared "Sfx" source, four channels of the
// handler's own and a short-lived channel per button press. The beam channel is shared by every beam, the
// player's and the enemies': it fades in while any beam fires and out once the last has ended; the battle
// music ("GameTheme") fades toward gameThemeTargetVolume; the menu music ("SpaceTheme") follows fadeSpeed,
// which the scene controllers write.
class AudioHandlerScript : public engine::Component {
public:
    // Clips, set on the scene object; a missing one (not synthesised yet, or a run without sound) is skipped.
    std::shared_ptr<engine::AudioClip> LASER;          // player's standard laser
    std::shared_ptr<engine::AudioClip> ENEMY_LASER;    // enemy shot
    std::shared_ptr<engine::AudioClip> BUTTON;         // button press
    std::shared_ptr<engine::AudioClip> LOCKED_BUTTON;  // press on a locked item
    std::shared_ptr<engine::AudioClip> WRITER;         // typewriter tick of animated texts
    std::shared_ptr<engine::AudioClip> SFX;            // special tile activated
    std::shared_ptr<engine::AudioClip> EXPLOSION;      // enemy hull splitting
    std::shared_ptr<engine::AudioClip> THUMP;          // hit on a badly damaged player ship
    std::shared_ptr<engine::AudioClip> BEAM;           // beam weapons, the player's and the enemies'
    std::shared_ptr<engine::AudioClip> MISSILE;        // missile launch
    std::shared_ptr<engine::AudioClip> TURRET;         // turret shot
    // The board's and the shop's answers to the player's actions, all on the "Sfx" channel.
    std::shared_ptr<engine::AudioClip> SELECT;       // a tile picked
    std::shared_ptr<engine::AudioClip> SWAP;         // two tiles trading places
    std::shared_ptr<engine::AudioClip> NO_MATCH;     // a swap that makes no line, sliding back
    std::shared_ptr<engine::AudioClip> COIN;         // a money tile collected
    std::shared_ptr<engine::AudioClip> REPAIR;       // a repair tile collected
    std::shared_ptr<engine::AudioClip> SLOT_CHARGE;  // a weapon slot taking a charge
    std::shared_ptr<engine::AudioClip> SLOT_READY;   // a slot's weapon fully charged
    std::shared_ptr<engine::AudioClip> PURCHASE;     // an upgrade bought
    std::shared_ptr<engine::AudioClip> NO_MONEY;     // BUY refused
    // One clip per cascade step, each higher than the one before; steps past the last repeat it.
    std::vector<std::shared_ptr<engine::AudioClip>> CASCADE;

    // Change of the menu music volume per frame; 0 means no fade. Scene controllers write it directly.
    float fadeSpeed = 0.0f;
    // The audio sources of "SpaceTheme" (menu music), "GameTheme" (battle music) and "Sfx" (shared effects).
    engine::Ref<engine::AudioSource> mainTheme;
    engine::Ref<engine::AudioSource> gameTheme;
    // The channel of the latest button sound; empty once that channel is gone.
    engine::Ref<engine::AudioSource> button;
    engine::Ref<engine::AudioSource> sfx;
    // Channels of the handler's own object, made when it first runs.
    engine::Ref<engine::AudioSource> beam;
    engine::Ref<engine::AudioSource> thump;
    engine::Ref<engine::AudioSource> missile;
    engine::Ref<engine::AudioSource> turret;
    // The battle music volume as the handler tracks it, and the volume it fades toward.
    float gameThemeVolume = 0.0f;
    float gameThemeTargetVolume = 0.0f;
    // How many beams hold the beam sound: each holds it from its playBeam to its stopBeam.
    int beamHolders = 0;
    // True while some beam holds the beam sound.
    bool playingBeam = false;
    // The player's settings: the music (both themes) and the sound effects on or off. Off, the music plays
    // on silently, so it comes back where it stands, and no effect starts.
    bool musicOn = true;
    bool soundOn = true;
    // The menu music's volume as its fade stands while the music is off (its source then stays silent).
    float mainThemeVolume = 0.0f;
    // Lines cleared since the board last settled: the step the next cascade chime plays.
    int cascadeStep = 0;

    // The settings' keys in the preference store, beside the profile's own.
    static constexpr const char* kMusicSetting = "SettingMusic";
    static constexpr const char* kSoundSetting = "SettingSound";
    // The battle's idle hint (the main menu's HINTS toggle), stored and read like the two above.
    static constexpr const char* kHintsSetting = "SettingHints";
    // A setting as stored: on unless the player turned it off.
    static bool StoredSetting(const char* key);
    // Stores a setting and saves it at once (a store that cannot be written keeps it for this session).
    static void StoreSetting(const char* key, bool on);

    // Takes the three scene sources, makes the beam, thump, missile and turret channels and applies the
    // stored music and sound settings.
    void Start() override;
    // The music and the pause screen's clicks go on while the game is paused.
    bool RunsWhilePaused() const override { return true; }

    // Turns the music or the sound effects on or off at once, and stores the choice.
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);
    // Steps the beam fade, the battle music fade and the menu music fade, in that order.
    void Update() override;

    // Button press and press on something locked: each on a channel of its own, gone 1 s later.
    void playClick();
    void playLocked();
    // A beam starts firing: plays the beam clip and holds the beam sound. Every beam calls stopBeam once
    // when it ends (or is gone); the channel fades out when the last hold is let go.
    void playBeam();
    void stopBeam();
    // Weapon sounds on their own channels.
    void playMissile();
    void playTurret();
    // The hull thump of a badly damaged ship.
    void playThump();
    // Effects on the shared "Sfx" channel: typewriter tick, special tile, hull split, lasers.
    void playWriter();
    void playSfx();
    void playExplosion();
    void playLaser();
    void playEnemyLaser();
    // The board: a tile picked, a swap starting, a swap sliding back for want of a line.
    void playSelect();
    void playSwap();
    void playNoMatch();
    // A pass over the board found lines: the chime of the next cascade step, one higher than the last.
    void playCascadeStep();
    // The board has settled: the next line starts a new cascade from the lowest chime.
    void endCascade();
    // A collected tile: a coin, a repair, a weapon slot's charge (its "ready" chime when the charge
    // filled it). Every tile of a line calls; a clip starts at most once a frame, so a line sounds once.
    void playCoin();
    void playRepair();
    void playSlotCharge(bool ready);
    // The shop's BUY: bought, or refused (not enough money, or nothing left to buy).
    void playPurchase();
    void playNoMoney();
    // Same as writing fadeSpeed.
    void setFade(float speed);
    // Restarts the battle music from the beginning and fades it toward full volume.
    void playGameTheme();
    // Fades the battle music out; it stops once silent.
    void stopGameTheme();

private:
    void playButton(const std::shared_ptr<engine::AudioClip>& clip);
    // Plays a clip on "Sfx" unless it already started this frame: tiles removed together each report,
    // and stacked copies of one clip would only add up to a louder, harsher sound.
    void playOncePerFrame(const std::shared_ptr<engine::AudioClip>& clip, float scale);
    // Destroys a button channel 1 s after its sound started.
    engine::Routine deleteButtonSource(engine::Ref<engine::AudioSource> source);
    void fadeBeam();
    void fadeGameTheme();
    void fadeMainTheme();
    // Gives the music sources the volumes their fades stand at, or silence while the music is off.
    void applyMusic();

    // The frame each clip last started on through playOncePerFrame.
    std::map<const engine::AudioClip*, int64_t> startedOnFrame_;
};

}  // namespace game
