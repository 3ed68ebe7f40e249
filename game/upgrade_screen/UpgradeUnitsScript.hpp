#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UpgradeController;

// The shop's answers to a press of BUY, on the upgrade screen's object beside UpgradeScreen. A shop row
// (UpgradeController) tells it how each press went: a purchase bursts a ring of light out of the
// indicator it has just lit; a press without the money shakes the BUY button, a short "no", and shows
// "Need $N more" beside the price (N the price less the money) for kShortfallSeconds. Looks only: none
// changes what the row shows once it has played.
class UpgradeUnitsScript : public engine::Component {
public:
    // The burst: a rounded light over the indicator that grows from its size to kBurstGrowth times it
    // and fades out over kBurstSeconds; the shake: the button swings sideways kShakeReach canvas pixels at
    // first, dying away over kShakeSeconds.
    static constexpr float kBurstSeconds = 0.45f;
    static constexpr float kBurstGrowth = 2.6f;
    static constexpr glm::vec4 kBurstColor{0.7f, 1.0f, 0.75f, 0.95f};
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakeReach = 14.0f;
    // The burst's object, a child of the row drawn over its indicators.
    static constexpr const char* kBurstName = "PurchaseBurst";
    static constexpr float kShortfallSeconds = 1.5f;

    // A row's BUY press has been answered by the shop: `bought` or not.
    void Answer(UpgradeController& row, bool bought);

private:
    engine::Routine burst(engine::Ref<engine::GameObject> light);
    engine::Routine shake(engine::Ref<engine::RectTransform> button);
    void showShortfall(UpgradeController& row);
    engine::Routine hideShortfall(engine::Ref<engine::Text> label, int shown);

    // Per label, how many times it has been shown: a later refusal keeps it up for its own full time.
    std::vector<std::pair<engine::Ref<engine::Text>, int>> shortfallShows_;
};

}  // namespace game
