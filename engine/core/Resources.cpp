/*
 * Builds object trees from templates or from live objects, and looks templates up by path. The
 * Instantiate overloads do their work inside the engine's Build and hand back the root. A
 * template's recipe makes its own tree, which is then placed; a clone is copied node by node, each
 * parent before its children. World placement comes last, because the world setters convert
 * through the parent already attached.
 */
#include "engine/core/Resources.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

// A null argument leaves that part as it is. The parent goes first, so a world position is
// converted into its space: under a plain parent at x = 10, position x = 12 is stored as local x =
// 2. Set before parenting, the 12 would stay local and end up at world x = 22.
void Place(GameObject* root, Transform* parent, const glm::vec3* position, const glm::quat* rotation) {
    if (!root) return;
    if (parent) root->transform()->SetParent(parent, false);
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
}

GameObject* CloneTree(const GameObject& original, Transform* parent) {
    GameObject* copy = GameObject::Create(original.name, parent);
    copy->layer = original.layer;
    Transform* t = copy->transform();
    t->localPosition = original.transform()->localPosition;
    t->localRotation = original.transform()->localRotation;
    t->localScale = original.transform()->localScale;
    // Inactive from the start when the original is, so nothing wakes before it is shown.
    if (!original.activeSelf()) copy->SetActive(false);
    for (const auto& component : original.components()) {
        // The copy already has its own Transform, with the local values set above.
        if (component.get() == original.transform()) continue;
        if (!copy->AddCopyOf(*component)) {
            LogWarning("Instantiate: a component of \"{}\" cannot be copied and was left out", original.name);
        }
    }
    for (Transform* child : original.transform()->children()) CloneTree(*child->gameObject(), t);
    return copy;
}

}  // namespace

GameObject* Instantiate(const Template& original, Transform* parent) {
    return Engine::Current().Build([&] {
        GameObject* root = original.build();
        Place(root, parent, nullptr, nullptr);
        return root;
    });
}

GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return Engine::Current().Build([&] {
        GameObject* root = original.build();
        Place(root, parent, &position, &rotation);
        return root;
    });
}

// Under a given parent the clone keeps the original's local values. Without one, they would lose
// the offset of the original's own parent, so position and rotation are read in world space.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Current().Build([&] {
        GameObject* root = CloneTree(original, parent);
        root->name += "(Clone)";
        if (!parent) {
            // Unparented clones keep the original's world placement.
            root->transform()->SetPosition(original.transform()->position());
            root->transform()->SetRotation(original.transform()->rotation());
        }
        return root;
    });
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return Engine::Current().Build([&] {
        GameObject* root = CloneTree(original, parent);
        root->name += "(Clone)";
        // No parent is passed, since CloneTree has already attached the root; the world pose is
        // resolved against that parent.
        Place(root, nullptr, &position, &rotation);
        return root;
    });
}

const Template* Resources::Load(const std::string& path) {
    const Template* found = store().FindTemplate(path);
    if (!found) LogMissing(path);
    return found;
}

ResourceStore& Resources::store() { return Engine::Current().resources(); }

void Resources::LogMissing(const std::string& path) {
    LogError("Resources: nothing is registered at \"{}\"", path);
}

}  // namespace engine
