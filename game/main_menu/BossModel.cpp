#include "game/main_menu/BossModel.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

void BossModel::UpdateStatus(int playerLevel) {
    bool locked = playerLevel < RequiredLevel;
    if (ScrollerImage) {
        if (auto* image = ScrollerImage->GetComponent<engine::Image>()) {
            image->color = locked ? glm::vec4(0.0f, 0.0f, 0.0f, 0.8f) : glm::vec4(1.0f);
        }
    }
    if (LockedImage) LockedImage->SetActive(locked);
}

void BossModel::SetName(const std::string& name) {
    engine::Log("SETTING BOSS NAME TO {}", name);
    if (NameText) NameText->text = name;
}

}  // namespace game
