#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gles/GlesProgram.hpp"

namespace engine::gles {

// The procedural sky behind cameras that ask for it: three layers of stars (many faint far ones, fewer
// bright near ones, white, blue and amber) over a faint nebula, all infinitely far away so they turn with
// the camera but never move with it. The layers drift slowly at different rates, which reads as depth.
// The stars and the nebula picture are made once, from a fixed seed, when the renderer starts; the nebula
// is so soft that a picture of 256 x 128 texels, stretched over the sky, shows all of it.
// Projecting the nebula picture onto the sky at every pixel is costly on a phone's few cores, so each
// camera keeps a backdrop: the background, the nebula and the far stars (which drift with it) drawn once,
// texel for pixel, a little wider than its view. While the view only slides over it (the drift, a camera
// that does not turn) it is copied to the screen, shifted by whole pixels; it is drawn again when the copy
// would land more than a pixel off, when the view leaves it, or when the camera's size, lens or background
// change. A camera that is turning has it drawn over the screen through its picture, as a shifted and
// slightly turned image, between redraws. The nearer stars stay points drawn every frame, so they keep
// sharp and twinkle. GlesRenderer calls CopyBackdrop, then Draw, once per starfield camera, its target bound.
class Starfield {
public:
    bool Build(std::string* error);
    ~Starfield();
    // Lets go of every GL object without deleting it, for a context that is gone; a Starfield built
    // again in the new context takes over.
    void Forget();

    // Fills the bound target's `width` x `height` viewport with the sky for a camera with this view and
    // projection, over `background`.
    // With `behind` it is drawn after the opaque surfaces, on the far plane, only where they left the
    // depth clear.
    // With `copied` the backdrop is on the target already (CopyBackdrop said so) and only the nearer stars
    // are added.
    void Draw(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& background, float time,
              int width, int height, bool behind = false, bool copied = false);
    // Copies the backdrop for this view over the `target` framebuffer's whole (binding it) `width` x
    // `height`, when the view sees it shifted by whole pixels (drawing it again first when it has slid too
    // far). False when it drew nothing and Draw must draw it. Being a copy, it goes before anything else on
    // the target.
    bool CopyBackdrop(GLuint target, const glm::mat4& view, const glm::mat4& projection,
                      const glm::vec3& background, float time, int width, int height);

    // The source rectangle (x0, y0, x1, y1, as glBlitFramebuffer takes it) that lays a picture over a
    // `width` x `height` target whose pixels map to the picture's texels by `screenToTexel`, when a whole-
    // pixel shift (its rows flipped, if the picture runs the other way up) lands every pixel within a pixel
    // of its place; nullopt when it would not, or would reach past the picture's edge.
    static std::optional<glm::ivec4> CopySource(const glm::mat3& screenToTexel, int width, int height,
                                                int textureWidth, int textureHeight);

    // The four sides of a symmetric perspective view as the normals of planes through the eye, facing
    // inwards, in view space.
    using ViewSides = std::array<glm::vec3, 4>;
    static ViewSides SidesOf(const glm::mat4& projection);
    // Whether a round patch of sky (unit `centre`, the sine of its angular radius) may show inside those
    // sides: false only when it lies wholly behind one of them. The stars are drawn a patch at a time,
    // and a cone round the view's diagonal would take in half again as many on a tall screen.
    static bool PatchMayShow(const ViewSides& sides, const glm::vec3& centre, float sinRadius);

private:
    // The background and nebula as one camera last saw them. Cameras are told apart by what shapes their
    // picture (target size, projection, background) and by whether their view still lies inside it.
    struct Backdrop {
        GLuint texture = 0, framebuffer = 0;
        int textureWidth = 0, textureHeight = 0;
        int width = 0, height = 0;  // of the camera's viewport
        glm::mat4 projection{1.0f};
        glm::vec3 background{0.0f};
        glm::mat3 skyToPicture{1.0f};  // a sky direction to the picture's homogeneous [-1, 1] coordinates
        uint64_t lastUse = 0;
        float lastTime = -1.0f;  // the frame time it was last shown at
        float drawnAt = 0.0f;    // and last drawn at
    };
    // What one camera's sky needs this frame.
    struct SkyView {
        glm::mat4 viewRotation{1.0f};
        glm::mat4 nebulaToView{1.0f};
        glm::mat4 projection{1.0f};
        glm::mat3 screenToSky{1.0f};  // the screen's homogeneous [-1, 1] to a direction in the nebula's sky
        glm::vec3 background{0.0f};
        float time = 0.0f;
        int width = 0, height = 0;
    };

    // A patch of the sky: the stars of one layer that lie in it are stored together, so a camera only
    // draws the patches in front of it (a tenth of the sky, or less, for the game's field of view).
    struct Cell {
        GLint first = 0;
        GLsizei count = 0;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;     // radians from the centre to the farthest corner
        float sinRadius = 0.0f;  // of that, a little widened for the stars' own size
    };
    struct Layer {
        std::vector<Cell> cells;
        float driftDegreesPerSecond = 0.0f;
    };
    static constexpr int kLayers = 3;

    glm::mat4 Drift(const Layer& layer, float time) const;
    // The sky for this camera, or nullopt for a lens that shows none of it.
    std::optional<SkyView> ViewOf(const glm::mat4& view, const glm::mat4& projection,
                                  const glm::vec3& background, float time, int width, int height) const;
    // The backdrop to lay over this camera's screen, drawn again first when the view has left it, or
    // (`forCopy`) when it has slid too far to be copied; then `source` is where to copy it from, if it can
    // be. nullptr when GL refuses to draw into one.
    Backdrop* BackdropFor(const SkyView& sky, bool forCopy, std::optional<glm::ivec4>* source);
    static glm::mat3 ScreenToTexel(const Backdrop& backdrop, const SkyView& sky);
    bool Redraw(Backdrop& backdrop, const glm::mat4& viewRotation, const glm::mat4& skyToView,
                const glm::mat4& projection, const glm::vec3& background, float time, int width, int height);
    // The stars of layers [firstLayer, endLayer) in view, `twinkle` 1 twinkling and 0 steady.
    void DrawStars(int firstLayer, int endLayer, const glm::mat4& viewRotation, const glm::mat4& projection,
                   float time, float pixelScale, float twinkle);
    void DrawNebula(const glm::mat4& skyToClip, const glm::vec3& background);

    GlesProgram stars_;
    GlesProgram nebula_;
    GlesProgram backdrop_;
    GLuint starVao_ = 0, starVbo_ = 0, nebulaVao_ = 0, nebulaVbo_ = 0, nebulaIbo_ = 0, nebulaTexture_ = 0;
    GLuint gridVao_ = 0, gridVbo_ = 0, gridIbo_ = 0;
    GLsizei nebulaIndexCount_ = 0, gridIndexCount_ = 0;
    Layer layers_[kLayers];
    std::vector<Backdrop> backdrops_;
    uint64_t uses_ = 0;
    GLint starSkyToClip_ = -1, starTime_ = -1, starPixelScale_ = -1, starTwinkle_ = -1;
    bool bgra_ = false;   // backdrops kept in BGRA order
    bool copies_ = true;  // false once a copy has failed
    bool copyChecked_ = false;
    bool windowMultisampled_ = false;  // the window's own framebuffer (Build runs with it bound)
    GLint nebulaSkyToClip_ = -1, nebulaBackground_ = -1, nebulaStrength_ = -1, nebulaSampler_ = -1;
    GLint backdropScreenToPicture_ = -1, backdropSampler_ = -1;
};

}  // namespace engine::gles
