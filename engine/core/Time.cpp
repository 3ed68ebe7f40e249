#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

float Time::time() { return float(Engine::Current().time()); }
float Time::deltaTime() { return float(Engine::Current().deltaTime()); }
float Time::fixedDeltaTime() { return float(Engine::kFixedStep); }
int Time::frameCount() { return int(Engine::Current().frameCount()); }
float Time::realtimeSinceStartup() { return float(Engine::Current().realtimeSinceStartup()); }

int Screen::width() { return Engine::Current().screenWidth(); }
int Screen::height() { return Engine::Current().screenHeight(); }

}  // namespace engine
