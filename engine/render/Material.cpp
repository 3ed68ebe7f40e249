/*
 * Maps shader-style property names onto the material's plain fields, with two names accepted for
 * the base map and two for the base colour. Unknown names change nothing and read back as zero.
 */
#include "engine/render/Material.hpp"

namespace engine {

namespace {

bool IsBaseMap(std::string_view property) { return property == "_BaseMap" || property == "_MainTex"; }

}  // namespace

void Material::SetTextureOffset(std::string_view property, glm::vec2 offset) {
    if (IsBaseMap(property)) textureOffset = offset;
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    return IsBaseMap(property) ? textureOffset : glm::vec2(0.0f);
}

void Material::SetColor(std::string_view property, glm::vec4 value) {
    if (property == "_BaseColor" || property == "_Color") {
        color = value;
    } else if (property == "_EmissionColor") {
        // Alpha is dropped here, so GetColor reports 1 for emission whatever was set.
        emission = glm::vec3(value);
    }
}

glm::vec4 Material::GetColor(std::string_view property) const {
    if (property == "_BaseColor" || property == "_Color") return color;
    if (property == "_EmissionColor") return glm::vec4(emission, 1.0f);
    return glm::vec4(0.0f);
}

}  // namespace engine
