#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/DrawGroup.hpp"

namespace engine {

class Texture2D;

// How a material's surface reaches the screen.
enum class MaterialMode {
    Lit,               // opaque, shaded by the scene's lights
    Unlit,             // opaque, its own colour only
    Transparent,       // alpha-blended over what is behind it, shaded by the lights
    Additive,          // adds its colour to what is behind it (glows, beams, sparks)
    UnlitTransparent,  // alpha-blended like Transparent, its own colour only (cheap panes and plates)
};

// The look of a surface, shared by every renderer that holds it (so changing one shared material changes
// all of them; MeshRenderer::material() makes a private copy for one renderer). The final colour is
// color x texture x vertex colour, lit or not according to the mode, plus emission.
class Material {
public:
    Material() = default;
    explicit Material(MaterialMode surfaceMode, glm::vec4 baseColor = glm::vec4(1.0f))
        : mode(surfaceMode), color(baseColor) {}

    std::string name;
    MaterialMode mode = MaterialMode::Lit;
    glm::vec4 color{1.0f};               // "_BaseColor"; alpha matters for Transparent and Additive
    std::shared_ptr<Texture2D> texture;  // "_BaseMap"; none samples as white
    glm::vec2 textureOffset{0.0f};       // added to the uvs after tiling; scroll it to move the picture
    glm::vec2 textureScale{1.0f};        // tiling
    glm::vec3 emission{0.0f};            // "_EmissionColor"; may exceed 1 for a strong glow
    float smoothness = 0.35f;            // 0 matte .. 1 glossy highlights (lit modes)
    bool cull = true;                    // false draws both sides of each triangle
    // False (for a line or a transparent surface) draws it over whatever its camera drew before, nearer
    // or not: a beam that crosses the board on its way to the ship.
    bool depthTest = true;
    // Lit modes without a texture: the light is worked out at the vertices and blended across each
    // triangle, several times cheaper than at every pixel. Highlights are only as fine as the mesh, and
    // only the side the normals face is lit, so it suits small, closed meshes seen from outside.
    bool vertexLighting = false;
    // The part of the frame report its draws count under; none works it out from what is drawn (the
    // object's layer, the camera, the mode).
    std::optional<DrawGroup> group;

    // Scrolls a texture by property name ("_BaseMap" or "_MainTex"); unknown names are ignored.
    void SetTextureOffset(std::string_view property, glm::vec2 offset);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    // Sets a colour by property name: "_BaseColor" or "_Color" (the colour), "_EmissionColor" (emission).
    void SetColor(std::string_view property, glm::vec4 value);
    glm::vec4 GetColor(std::string_view property) const;

    // Drawn after the opaque geometry, back to front, without writing depth.
    bool transparent() const {
        return mode == MaterialMode::Transparent || mode == MaterialMode::Additive ||
               mode == MaterialMode::UnlitTransparent;
    }
    // Shaded by lights.
    bool lit() const { return mode == MaterialMode::Lit || mode == MaterialMode::Transparent; }
};

}  // namespace engine
