#include "content/sounds/SoundLoader.hpp"

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Background.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

#include "game/Names.hpp"

#include "content/Content.hpp"
#include "content/sounds/GameSounds.hpp"

namespace content {

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

// One piece of the synthesis: the effects, or one song. Made once, on a worker of its own.
template <typename T>
struct Piece {
    std::promise<T> made;
    std::shared_future<T> result = made.get_future().share();
    bool started = false;
};

// The process's clips in the making. Every engine of the process shares them; the futures outlive every
// engine, and at exit their destruction waits for a worker still busy. One piece is made at a time, so two
// songs never take their mixing memory side by side.
struct Synthesis {
    Piece<GameSounds> effects;
    Piece<Clip> menuMusic;
    Piece<Clip> battleMusic;
    std::future<void> worker;  // the piece in the making
};

std::optional<Synthesis>& TheSynthesis() {
    static std::optional<Synthesis> synthesis;
    return synthesis;
}

template <typename T>
bool Ready(const std::shared_future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool Idle(const Synthesis& s) {
    return !s.worker.valid() || s.worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Makes a piece on a worker below the frames' priority: the renderer's threads keep the cores they need,
// and the synthesiser takes what is left.
template <typename T, typename Make>
void StartPiece(Synthesis& s, Piece<T>& piece, const char* what, Make make) {
    piece.started = true;
    engine::LogDebug("Synthesising {}", what);
    s.worker = engine::RunInBackground([&piece, make] {
#if defined(__linux__)
        if constexpr (engine::kHasThreads) setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
        auto made = make();
#if defined(__GLIBC__)
        // The mixing's scratch was freed on this worker's own heap, which keeps it unless asked.
        malloc_trim(0);
#endif
        piece.made.set_value(std::move(made));
    });
}

// Starts the next piece when none is in the making: the effects, then the music a screen wants, the
// battle's before the menu's. A song no screen has wanted yet is not made.
void StartNext(Synthesis& s, bool battleMusicWanted, bool menuMusicWanted) {
    if (!Idle(s)) return;
    if (!s.effects.started) {
        StartPiece(s, s.effects, "the sound effects", [] { return MakeSoundEffects(); });
    } else if (!s.battleMusic.started && battleMusicWanted) {
        StartPiece(s, s.battleMusic, "the battle music", [] { return MakeGameTheme(); });
    } else if (!s.menuMusic.started && menuMusicWanted) {
        StartPiece(s, s.menuMusic, "the menu music", [] { return MakeSpaceTheme(); });
    }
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
    if (TheSynthesis()) return;
    engine::LogDebug("Synthesising the game's sounds once the first screen is up");
    // Nothing is made yet: the loader starts once the first screen's first frame is drawn.
    TheSynthesis().emplace();
}

bool SoundSynthesisStarted() { return TheSynthesis().has_value(); }

void WaitForSounds() {
    StartSoundSynthesis();
    Synthesis& s = *TheSynthesis();
    // A piece a worker is making is waited for; the others are made here and now.
    if (s.worker.valid()) {
        engine::RunWaitingTasks();
        s.worker.wait();
    }
    if (!s.effects.started) {
        s.effects.started = true;
        s.effects.made.set_value(MakeSoundEffects());
    }
    if (!s.menuMusic.started) {
        s.menuMusic.started = true;
        s.menuMusic.made.set_value(MakeSpaceTheme());
    }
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

    // The first frame of the first screen (the start-up scene only passes through) is drawn before a
    // single clip is made: that frame is the one a player waits for. Update runs before the frame it
    // belongs to is drawn, so the screen's first frame is behind us once a later frame runs.
    engine::Engine& current = engine::Engine::Current();
    if (!firstScreenDrawn && current.activeScene().name() != kStartScene) {
        if (firstScreenFrame < 0) firstScreenFrame = current.frameCount();
        firstScreenDrawn = current.frameCount() > firstScreenFrame;
    }
    // A battle wants its music once it fades it in; a menu once it fades its music in or has it playing.
    const bool battleMusicWanted = handler->gameThemeTargetVolume > 0.0f;
    engine::AudioSource* menuSource = ChildSource(transform(), game::names::kSpaceTheme);
    const bool menuMusicWanted = handler->fadeSpeed > 0.0f || handler->mainThemeVolume > 0.0f ||
                                 (menuSource && menuSource->volume > 0.0f);
    if (firstScreenDrawn) StartNext(s, battleMusicWanted, menuMusicWanted);

    if (!effectsGiven && Ready(s.effects.result)) {
        effectsGiven = true;
        const GameSounds& sounds = s.effects.result.get();
        for (const EffectSlot& slot : kEffects) handler.get()->*slot.field = sounds.*slot.clip;
        handler->CASCADE = sounds.cascade;
    }
    if (!menuMusicGiven && Ready(s.menuMusic.result)) {
        menuMusicGiven = true;
        if (menuSource) {
            menuSource->clip = s.menuMusic.result.get();
            // What it would have done had the clip been there when it was enabled.
            if (menuSource->playOnAwake && menuSource->isActiveAndEnabled()) menuSource->Play();
        }
    }
    if (!battleMusicGiven && Ready(s.battleMusic.result)) {
        battleMusicGiven = true;
        if (engine::AudioSource* source = ChildSource(transform(), game::names::kGameTheme)) {
            source->clip = s.battleMusic.result.get();
            // Still wanted: start it where the handler's fade stands, as playGameTheme would have.
            if (handler->gameThemeTargetVolume > 0.0f) handler->playGameTheme();
        }
    }
    if (effectsGiven && menuMusicGiven && battleMusicGiven) SetEnabled(false);
}

}  // namespace content
