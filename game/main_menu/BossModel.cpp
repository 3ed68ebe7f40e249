#include "game/main_menu/BossModel.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {

// A locked world's boss stays in view, grey and dim, so the player sees what waits behind the lock.
constexpr glm::vec4 kLockedTint{0.3f, 0.32f, 0.4f, 0.8f};

}  // namespace

void BossModel::UpdateStatus(int playerLevel) {
    bool locked = playerLevel < RequiredLevel;
    if (ScrollerImage) {
        if (auto* image = ScrollerImage->GetComponent<engine::Image>()) {
            image->color = locked ? kLockedTint : glm::vec4(1.0f);
        }
    }
    if (LockedImage) LockedImage->SetActive(locked);
}

void BossModel::SetName(const std::string& name) {
    engine::Log("SETTING BOSS NAME TO {}", name);
    if (NameText) NameText->text = name;
}

}  // namespace game
