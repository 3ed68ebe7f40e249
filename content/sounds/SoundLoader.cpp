#include "content/sounds/SoundLoader.hpp"

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Background.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

#include "game/Names.hpp"

#include "content/sounds/GameSounds.hpp"

namespace content {

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

// The process's clips in the making. Every engine of the process shares them; the futures outlive every
// engine, and at exit their destruction waits for a worker still busy.
struct Synthesis {
    std::promise<GameSounds> effectsMade;
    std::promise<Clip> menuMusicMade;
    std::shared_future<GameSounds> effects = effectsMade.get_future().share();
    std::shared_future<Clip> menuMusic = menuMusicMade.get_future().share();
    std::future<void> worker;
    std::future<void> menuMusicWorker;
    std::optional<std::shared_future<Clip>> battleMusic;
    std::promise<Clip> battleMusicMade;
    std::future<void> battleMusicWorker;
};

std::optional<Synthesis>& TheSynthesis() {
    static std::optional<Synthesis> synthesis;
    return synthesis;
}

template <typename T>
bool Ready(const std::shared_future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Which handler field takes which effect.
struct EffectSlot {
    Clip game::AudioHandlerScript::*field;
    Clip GameSounds::*clip;
};
constexpr EffectSlot kEffects[] = {
    {&game::AudioHandlerScript::LASER, &GameSounds::laser},
    {&game::AudioHandlerScript::ENEMY_LASER, &GameSounds::enemyLaser},
    {&game::AudioHandlerScript::BUTTON, &GameSounds::button},
    {&game::AudioHandlerScript::LOCKED_BUTTON, &GameSounds::lockedButton},
    {&game::AudioHandlerScript::WRITER, &GameSounds::writer},
    {&game::AudioHandlerScript::SFX, &GameSounds::sfx},
    {&game::AudioHandlerScript::EXPLOSION, &GameSounds::explosion},
    {&game::AudioHandlerScript::THUMP, &GameSounds::thump},
    {&game::AudioHandlerScript::BEAM, &GameSounds::beam},
    {&game::AudioHandlerScript::MISSILE, &GameSounds::missile},
    {&game::AudioHandlerScript::TURRET, &GameSounds::turret},
    {&game::AudioHandlerScript::SELECT, &GameSounds::select},
    {&game::AudioHandlerScript::SWAP, &GameSounds::swap},
    {&game::AudioHandlerScript::NO_MATCH, &GameSounds::noMatch},
    {&game::AudioHandlerScript::COIN, &GameSounds::coin},
    {&game::AudioHandlerScript::REPAIR, &GameSounds::repair},
    {&game::AudioHandlerScript::SLOT_CHARGE, &GameSounds::slotCharge},
    {&game::AudioHandlerScript::SLOT_READY, &GameSounds::slotReady},
    {&game::AudioHandlerScript::PURCHASE, &GameSounds::purchase},
    {&game::AudioHandlerScript::NO_MONEY, &GameSounds::noMoney},
};

engine::AudioSource* ChildSource(engine::Transform* parent, const char* name) {
    engine::Transform* child = parent->Find(name);
    return child ? child->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

void StartSoundSynthesis() {
    std::optional<Synthesis>& synthesis = TheSynthesis();
    if (synthesis) return;
    engine::LogDebug("Synthesising the game's sounds");
    Synthesis& s = synthesis.emplace();
    // The effects before the music: a click on the first menu frame is more likely heard than not.
    if constexpr (engine::kHasThreads) {
        // One worker, so the songs are not made side by side, which would double the memory they take
        // while mixing.
        s.worker = engine::RunInBackground([&s] {
            s.effectsMade.set_value(MakeSoundEffects());
            s.menuMusicMade.set_value(MakeSpaceTheme());
        });
    } else {
        // Between frames, one piece after each: the first frames are never held up. The battle music comes
        // right after the menu music, since making it when the first battle asks would stall a battle frame.
        s.worker = engine::RunInBackground([&s] { s.effectsMade.set_value(MakeSoundEffects()); });
        s.menuMusicWorker = engine::RunInBackground([&s] { s.menuMusicMade.set_value(MakeSpaceTheme()); });
        s.battleMusic = s.battleMusicMade.get_future().share();
        s.battleMusicWorker = engine::RunInBackground([&s] { s.battleMusicMade.set_value(MakeGameTheme()); });
    }
}

bool SoundSynthesisStarted() { return TheSynthesis().has_value(); }

void WaitForSounds() {
    StartSoundSynthesis();
    engine::RunWaitingTasks();
    TheSynthesis()->effects.wait();
    TheSynthesis()->menuMusic.wait();
}

void SoundLoader::Start() {
    handler = GetComponent<game::AudioHandlerScript>();
    handOver();
}

void SoundLoader::Update() { handOver(); }

void SoundLoader::handOver() {
    std::optional<Synthesis>& synthesis = TheSynthesis();
    if (!synthesis || !handler) return;
    Synthesis& s = *synthesis;

    if (!effectsGiven && Ready(s.effects)) {
        effectsGiven = true;
        const GameSounds& sounds = s.effects.get();
        for (const EffectSlot& slot : kEffects) handler.get()->*slot.field = sounds.*slot.clip;
        handler->CASCADE = sounds.cascade;
    }
    if (!menuMusicGiven && Ready(s.menuMusic)) {
        menuMusicGiven = true;
        if (engine::AudioSource* source = ChildSource(transform(), game::names::kSpaceTheme)) {
            source->clip = s.menuMusic.get();
            // What it would have done had the clip been there when it was enabled.
            if (source->playOnAwake && source->isActiveAndEnabled()) source->Play();
        }
    }
    if (!battleMusicGiven) {
        // The battle music is made for the first battle that wants it, and not at all in a run that has none.
        if (!s.battleMusic && handler->gameThemeTargetVolume > 0.0f) {
            engine::LogDebug("Synthesising the battle music");
            s.battleMusic = s.battleMusicMade.get_future().share();
            s.battleMusicWorker =
                engine::RunInBackground([&s] { s.battleMusicMade.set_value(MakeGameTheme()); });
        }
        if (s.battleMusic && Ready(*s.battleMusic)) {
            battleMusicGiven = true;
            if (engine::AudioSource* source = ChildSource(transform(), game::names::kGameTheme)) {
                source->clip = s.battleMusic->get();
                // Still wanted: start it where the handler's fade stands, as playGameTheme would have.
                if (handler->gameThemeTargetVolume > 0.0f) handler->playGameTheme();
            }
        }
    }
    if (effectsGiven && menuMusicGiven && battleMusicGiven) SetEnabled(false);
}

}  // namespace content
