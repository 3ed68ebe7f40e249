#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include "game/audio/AudioHandlerScript.hpp"

namespace content {

// Has the game's sounds synthesised in this process. Nothing is made at once: the loader starts once the
// first screen's first frame is drawn, then has one piece made at a time on a worker (between frames
// where there are no threads): the effects first (they are short), then each song once a screen wants it,
// the battle's before the menu's. Only a run that will play sound calls this; without it the clips stay
// empty and nothing is synthesised.
void StartSoundSynthesis();
// Whether StartSoundSynthesis has run in this process.
bool SoundSynthesisStarted();
// Makes the effects and the menu music now, on the calling thread, waiting for a piece a worker is
// making: for tests and tools that want the clips in place from the first frame.
void WaitForSounds();

// Sits on "AudioHandler", starts each piece of the synthesis when its time comes and hands the clips over
// as they are done, so no frame waits for the synthesiser. The effects go to the handler's clip fields;
// the menu music, made once a menu fades it in, to "SpaceTheme", which starts if it plays on awake; the
// battle music, made once the handler wants it (the battle called playGameTheme), starts then at the
// volume the handler's fade has reached. Does nothing when the run synthesises no sound.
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
    // The frame the first screen after the start-up scene began with, and whether it has been drawn.
    int64_t firstScreenFrame = -1;
    bool firstScreenDrawn = false;
};

}  // namespace content
