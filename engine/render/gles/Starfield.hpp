#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gles/GlesProgram.hpp"

namespace engine::gles {

// The procedural sky behind cameras that ask for it: three layers of stars (many faint far ones, fewer
// bright near ones, white, blue and amber) over a faint nebula, all infinitely far away so they turn with
// the camera but never move with it. The layers drift slowly at different rates, which reads as depth.
// The stars and the nebula picture are made once, from a fixed seed, when the renderer starts.
class Starfield {
public:
    bool Build(std::string* error);
    ~Starfield();

    // Fills the viewport with the sky for a camera with this view and projection, over `background`.
    void Draw(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& background, float time,
              int viewportHeight);

private:
    // A patch of the sky: the stars of one layer that lie in it are stored together, so a camera only
    // draws the patches in front of it (a tenth of the sky, or less, for the game's field of view).
    struct Cell {
        GLint first = 0;
        GLsizei count = 0;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;  // radians from the centre to the farthest corner
    };
    struct Layer {
        std::vector<Cell> cells;
        float driftDegreesPerSecond = 0.0f;
    };
    static constexpr int kLayers = 3;

    GlesProgram stars_;
    GlesProgram nebula_;
    GLuint starVao_ = 0, starVbo_ = 0, nebulaVao_ = 0, nebulaVbo_ = 0, nebulaIbo_ = 0, nebulaTexture_ = 0;
    GLsizei nebulaIndexCount_ = 0;
    Layer layers_[kLayers];
    GLint starSkyToClip_ = -1, starTime_ = -1, starPixelScale_ = -1;
    GLint nebulaSkyToClip_ = -1, nebulaBackground_ = -1, nebulaStrength_ = -1, nebulaSampler_ = -1;
};

}  // namespace engine::gles
