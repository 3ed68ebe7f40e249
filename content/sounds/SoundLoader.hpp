#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include "game/audio/AudioHandlerScript.hpp"

namespace content {

// Starts synthesising the game's sounds on a worker, once per process: the effects first (they are short),
// then the menu music. The battle music waits until a handler first asks for it. Only a run that will
// play sound starts this; without it the clips stay empty and nothing is synthesised.
void StartSoundSynthesis();
// Whether StartSoundSynthesis has run in this process.
bool SoundSynthesisStarted();
// Starts the synthesis if needed and waits for the effects and the menu music: for tests and tools that
// want the clips in place from the first frame.
void WaitForSounds();

// Sits on "AudioHandler" and hands the synthesised clips over as they are done, so the first frame never
// waits for the synthesiser. The effects go to the handler's clip fields; the menu music to "SpaceTheme",
// which starts if it plays on awake; the battle music is synthesised once the handler wants it (the battle
// called playGameTheme) and starts then, at the volume the handler's fade has reached. Does nothing when
// the run synthesises no sound.
class SoundLoader : public engine::Component {
public:
    // Looks for finished clips as early as possible, so clips made before the scene are in place at once.
    void Start() override;
    // Looks for finished clips; stops looking once every clip is handed over.
    void Update() override;

private:
    void handOver();

    engine::Ref<game::AudioHandlerScript> handler;
    bool effectsGiven = false;
    bool menuMusicGiven = false;
    bool battleMusicGiven = false;
};

}  // namespace content
