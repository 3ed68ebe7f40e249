#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include "game/player/UpgradeType.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UpgradeScreen;

// One upgrade row of the shop: nine level indicators (children named "0" to "8"), the price of the next
// level and a buy button that calls TryBuy. The screen sets the level and the price after every change.
class UpgradeController : public engine::Component {
public:
    static constexpr int kIndicators = 9;

    engine::Ref<UpgradeScreen> upgradeScript;
    UpgradeType upgradeType = UpgradeType::LASER;
    engine::Ref<engine::Text> costText;
    std::array<engine::Ref<engine::Image>, kIndicators> indicators;

    // The price and the buy button dim while the money does not reach the price (a look only: the press
    // still goes to the shop, which decides). Set by the scene.
    engine::Ref<engine::Image> buyButtonImage;
    glm::vec4 costColor{1.0f};
    glm::vec4 costColorUnaffordable{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 buyColor{1.0f};
    glm::vec4 buyColorUnaffordable{0.5f, 0.5f, 0.5f, 1.0f};
    // A label beside the price, hidden until a BUY press is refused: then it says how much money is
    // missing for a moment (UpgradeUnitsScript). Set by the scene; its right end sits kShortfallGap left of
    // the price's text.
    engine::Ref<engine::Text> shortfallText;
    static constexpr float kShortfallGap = 18.0f;

    // Finds the indicators again and shows level 0 until the screen sets the real level.
    void OnEnable() override;

    // Lights the first `level` indicators green and the rest black: none at level 0, all from level 9.
    void SetUpgradeLevel(int level);
    int upgradeLevel() const { return level_; }
    // The buy button: buys one level of the row's line through the screen.
    void TryBuy();
    // Shows the price of the next level as "$" and the number.
    void SetNextUpgradeCost(int cost);
    // The price last shown.
    int nextUpgradeCost() const { return cost_; }
    // Dims the price and the buy button when the player cannot pay.
    void SetAffordable(bool affordable);

private:
    void findIndicators();
    int level_ = 0;
    int cost_ = 0;
};

}  // namespace game
