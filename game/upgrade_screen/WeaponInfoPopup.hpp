#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include "game/Typewriter.hpp"
#include "game/player/WeaponType.hpp"

namespace engine {
class Text;
}

namespace game {

// The weapon info popup beside a weapon slot on the upgrade screen (the template
// "UpgradeScreen/WeaponInfoPopup", spawned once by UpgradeScreen). It grows open from a flat bar, shows
// the slot tile of the weapon and how many of them a shot needs, and types out a short description; it
// turns to face the camera so it reads flat. A tap on the popup while it types shows the whole text. The
// screen opens it in a slot view, refreshes it when the slot's weapon changes and closes it everywhere else.
class WeaponInfoPopup : public engine::Component {
public:
    // The tile pictures, named by tile name prefix + "Slot" + slot number ("TilePlasmaSlot2").
    std::vector<engine::Ref<engine::GameObject>> weaponTiles;
    engine::Ref<engine::Text> tilesRequiredText;
    engine::Ref<engine::Text> infoText;

    // The description to type and the part typed so far.
    std::string textStr;
    std::string showingStr;

    glm::vec3 popupFullScale{4.0f, 2.8f, 4.0f};
    glm::vec3 targetScale{0.0f};
    glm::vec3 slot1Position{-6.4f, 3.7f, 24.0f};
    glm::vec3 slot2Position{6.4f, 3.7f, 24.0f};
    int currentSlotId = 1;
    // Typing waits until the popup has reached a size that is not zero.
    bool largeEnough = false;

    // Hides the tile pictures, closes the popup and starts the typewriter.
    void Start() override;
    // Grows or shrinks the popup towards targetScale; a press on the open popup finishes the typing.
    void Update() override;
    // Keeps the popup's face towards the camera.
    void LateUpdate() override;

    // Opens the popup from nothing beside slot 1 or 2 for that weapon.
    void ShowPopup(int slotId, WeaponType wt);
    // Shows another weapon in the popup as it stands (open popups start typing at once).
    void UpdateText(WeaponType wt);
    // Closes the popup.
    void Hide();
    // Shows the tile picture of that weapon for the current slot and hides the others.
    void setWeaponTileActive(WeaponType wt);

    // The description and the tiles a shot needs, per weapon.
    static std::string getInfoText(WeaponType wt);
    static std::string getRequirementText(WeaponType wt);
    // The name the tile pictures and the board's slot tiles start with; empty for an unknown weapon.
    static std::string_view getTilePrefix(WeaponType wt);

    // Writes every letter of the description whose wait has run out; runs for the popup's whole life.
    engine::Routine popupTypewriter();

private:
    void setTexts(WeaponType wt);
    void startTypewriter();
    bool typing() const { return largeEnough && showingStr.size() < textStr.size(); }

    Typewriter typewriter_;
    // The step of the typewriter waiting now, once Start has begun it.
    std::optional<engine::RoutineId> typing_;
};

}  // namespace game
