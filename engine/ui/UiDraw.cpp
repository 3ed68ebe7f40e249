#include "engine/ui/UiDraw.hpp"

namespace engine {

// Until the canvases exist there is nothing to draw.
std::vector<UiBatch> CollectUi(Engine&) { return {}; }

}  // namespace engine
