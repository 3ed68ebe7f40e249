/*
 * Reads the clock and screen size from the current engine on each call, converting times to float
 * and the frame count to int.
 */
#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

float Time::time() { return float(Engine::Current().time()); }
float Time::deltaTime() { return float(Engine::Current().deltaTime()); }
int Time::frameCount() { return int(Engine::Current().frameCount()); }

int Screen::width() { return Engine::Current().screenWidth(); }
int Screen::height() { return Engine::Current().screenHeight(); }

}  // namespace engine
