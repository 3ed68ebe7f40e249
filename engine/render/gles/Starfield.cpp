#include "engine/render/gles/Starfield.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gles/GlesShaders.hpp"

namespace engine::gles {

namespace {

constexpr uint32_t kSeed = 20240611;
constexpr int kNebulaWidth = 256;
constexpr int kNebulaHeight = 128;
// The axis the sky drifts about: mostly the world x axis, so stars slide down the portrait screen as if
// the ship were flying on, tilted a little so the motion is not perfectly vertical.
constexpr float kNebulaStrength = 0.32f;
const glm::vec3 kDriftAxis = glm::normalize(glm::vec3(1.0f, 0.0f, 0.18f));

struct StarVertex {
    glm::vec3 direction;
    glm::vec4 color;
    glm::vec3 params;
};

struct LayerRecipe {
    int count;
    float minSize, maxSize;
    float minBrightness, maxBrightness;
    float drift;
};

// Far dust, the main field, and a few big bright ones.
constexpr LayerRecipe kRecipes[3] = {
    {20000, 1.2f, 2.0f, 0.30f, 0.65f, 0.15f},
    {6000, 1.8f, 3.0f, 0.55f, 1.0f, 0.35f},
    {1200, 2.8f, 5.0f, 0.9f, 1.2f, 0.7f},
};

// Star colours by temperature: blue-white, white, pale yellow, amber.
const glm::vec3 kStarTints[] = {
    {0.70f, 0.80f, 1.00f}, {1.00f, 1.00f, 1.00f}, {1.00f, 0.95f, 0.82f}, {1.00f, 0.80f, 0.60f}};

float Hash(glm::ivec3 p) {
    uint32_t h = uint32_t(p.x) * 73856093u ^ uint32_t(p.y) * 19349663u ^ uint32_t(p.z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffffu) / float(0xffffff);
}

float ValueNoise(glm::vec3 p) {
    glm::ivec3 i(glm::floor(p));
    glm::vec3 f = p - glm::floor(p);
    glm::vec3 u = f * f * (3.0f - 2.0f * f);
    auto corner = [&](int x, int y, int z) { return Hash(i + glm::ivec3(x, y, z)); };
    float x00 = glm::mix(corner(0, 0, 0), corner(1, 0, 0), u.x);
    float x10 = glm::mix(corner(0, 1, 0), corner(1, 1, 0), u.x);
    float x01 = glm::mix(corner(0, 0, 1), corner(1, 0, 1), u.x);
    float x11 = glm::mix(corner(0, 1, 1), corner(1, 1, 1), u.x);
    return glm::mix(glm::mix(x00, x10, u.y), glm::mix(x01, x11, u.y), u.z);
}

float Fbm(glm::vec3 p, int octaves) {
    float sum = 0.0f, amplitude = 0.5f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise(p);
        p = p * 2.03f + glm::vec3(17.1f, 3.7f, 9.2f);
        amplitude *= 0.5f;
    }
    return sum;
}

glm::vec3 EquirectDirection(float u, float v) {
    float longitude = (u - 0.5f) * 6.2831853f;
    float latitude = (v - 0.5f) * 3.1415927f;
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude),
            std::cos(latitude) * std::cos(longitude)};
}

// Two clouds of colour (violet and teal) shaped by domain-warped noise, with dark lanes cut through them.
std::vector<uint8_t> MakeNebula() {
    std::vector<uint8_t> pixels(size_t(kNebulaWidth * kNebulaHeight) * 4);
    const glm::vec3 violet(0.42f, 0.16f, 0.60f), teal(0.05f, 0.35f, 0.50f), rose(0.65f, 0.20f, 0.35f);
    for (int y = 0; y < kNebulaHeight; ++y) {
        for (int x = 0; x < kNebulaWidth; ++x) {
            glm::vec3 d =
                EquirectDirection((float(x) + 0.5f) / kNebulaWidth, (float(y) + 0.5f) / kNebulaHeight);
            glm::vec3 p = d * 2.2f;
            glm::vec3 warp(Fbm(p + glm::vec3(5.2f), 3), Fbm(p + glm::vec3(1.3f, 8.1f, 2.9f), 3), Fbm(p, 3));
            float cloud = Fbm(p + warp * 1.6f, 5);
            float second = Fbm(p * 1.7f + glm::vec3(9.0f) - warp, 4);
            float lanes = glm::smoothstep(0.35f, 0.62f, Fbm(p * 3.1f + warp * 2.0f, 4));
            float a = glm::smoothstep(0.42f, 0.78f, cloud) * (0.55f + 0.45f * lanes);
            float b = glm::smoothstep(0.48f, 0.80f, second) * (0.6f + 0.4f * lanes);
            glm::vec3 c = violet * a + teal * b + rose * a * b * 1.5f;
            c = glm::clamp(c, 0.0f, 1.0f);
            uint8_t* px = &pixels[(size_t(y) * kNebulaWidth + size_t(x)) * 4];
            px[0] = uint8_t(c.r * 255.0f);
            px[1] = uint8_t(c.g * 255.0f);
            px[2] = uint8_t(c.b * 255.0f);
            px[3] = 255;
        }
    }
    return pixels;
}

// The backdrop picture: one texel per screen pixel, so that while the view only slides over it (the sky's
// drift, a camera that does not turn) it is laid on the screen by a plain copy, far cheaper than a pass
// that reads a picture at every pixel. It reaches a twentieth of the view further on each side, so drift
// and small turns shift the picture for a while before it is drawn again.
constexpr float kBackdropMarginShare = 0.05f;
constexpr size_t kMaxBackdrops = 8;
// A copy lands on whole pixels: it is taken while no pixel of the view is more than this far from where
// the sky really is, about what reading a picture without filtering costs; past it the backdrop is drawn
// again for the view as it is.
constexpr float kCopyError = 1.0f;
// A camera that turns would need a new picture every frame to be copied; after a redraw, for this long, a
// view the copy no longer fits draws the picture over the screen instead.
constexpr float kRedrawGapSeconds = 0.25f;
// Stars in the backdrop keep the middle of their twinkle.
constexpr float kSteadyTwinkle = 0.0f;
// GL_BGRA_EXT, from EXT_texture_format_BGRA8888.
constexpr GLenum kBgra = 0x80E1;
// A backdrop not shown for this many sky draws belongs to a camera that is gone.
constexpr uint64_t kBackdropLifetime = 600;
// The screen grid the backdrop is stretched over: the shift is exact at its corners and close enough
// between them.
constexpr int kGridColumns = 4;
constexpr int kGridRows = 6;

// The rows of a projection that give a direction's clip x, y and w: the homogeneous screen point of a
// point at infinity.
glm::mat3 DirectionToScreen(const glm::mat4& projection) {
    glm::mat3 m;
    for (int c = 0; c < 3; ++c) m[c] = glm::vec3(projection[c][0], projection[c][1], projection[c][3]);
    return m;
}

// Whether a screen mapped into a picture by `screenToPicture` lies inside it, a texel clear of its edges.
bool PictureCovers(const glm::mat3& screenToPicture, int textureWidth, int textureHeight) {
    const glm::vec2 limit(1.0f - 2.0f / float(textureWidth), 1.0f - 2.0f / float(textureHeight));
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            glm::vec3 p = screenToPicture * glm::vec3(x, y, 1.0f);
            if (p.z <= 0.0f) return false;
            glm::vec2 at = glm::vec2(p) / p.z;
            if (std::abs(at.x) > limit.x || std::abs(at.y) > limit.y) return false;
        }
    }
    return true;
}

void MakeScreenGrid(std::vector<float>& vertices, std::vector<uint16_t>& indices) {
    for (int row = 0; row <= kGridRows; ++row) {
        for (int column = 0; column <= kGridColumns; ++column) {
            vertices.insert(vertices.end(), {float(column) / kGridColumns * 2.0f - 1.0f,
                                             float(row) / kGridRows * 2.0f - 1.0f});
        }
    }
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            uint16_t a = uint16_t(row * (kGridColumns + 1) + column), b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + kGridColumns + 1), d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
}

constexpr int kCellRows = 12;
constexpr int kCellColumns = 24;

int CellOf(const glm::vec3& d) {
    float u = std::atan2(d.x, d.z) / 6.2831853f + 0.5f;
    float v = std::asin(glm::clamp(d.y, -1.0f, 1.0f)) / 3.1415927f + 0.5f;
    int column = std::min(int(u * kCellColumns), kCellColumns - 1);
    int row = std::min(int(v * kCellRows), kCellRows - 1);
    return row * kCellColumns + column;
}

// The stars of each layer, in no particular order.
std::vector<std::vector<StarVertex>> MakeStars() {
    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::vector<StarVertex>> layers(3);
    for (int layer = 0; layer < 3; ++layer) {
        const LayerRecipe& recipe = kRecipes[layer];
        for (int i = 0; i < recipe.count; ++i) {
            float z = unit(rng) * 2.0f - 1.0f;
            float phi = unit(rng) * 6.2831853f;
            float r = std::sqrt(1.0f - z * z);
            glm::vec3 direction(r * std::cos(phi), r * std::sin(phi), z);
            // Faint stars crowd towards a band across the sky, like the plane of a galaxy.
            if (layer == 0 && unit(rng) < 0.45f) {
                direction.y *= 0.18f;
                direction = glm::normalize(direction + glm::vec3(0.0f, 0.25f * direction.x, 0.0f));
            }
            // Most stars are faint: brightness leans towards the layer's minimum.
            float t = std::pow(unit(rng), 2.2f);
            float brightness = glm::mix(recipe.minBrightness, recipe.maxBrightness, t);
            float size = glm::mix(recipe.minSize, recipe.maxSize, std::pow(unit(rng), 1.5f));
            glm::vec3 tint = kStarTints[int(unit(rng) * 3.999f)];
            tint = glm::mix(glm::vec3(1.0f), tint, 0.5f + 0.5f * float(layer) / 2.0f);
            float twinkleRate = 0.6f + unit(rng) * 2.4f;
            layers[size_t(layer)].push_back(
                {direction, glm::vec4(tint, brightness), {size, twinkleRate, unit(rng) * 6.2831853f}});
        }
    }
    return layers;
}

// A latitude-longitude sphere of directions with the nebula picture's coordinates.
void MakeSkySphere(std::vector<float>& vertices, std::vector<uint16_t>& indices) {
    constexpr int kColumns = 48, kRows = 24;
    for (int row = 0; row <= kRows; ++row) {
        for (int column = 0; column <= kColumns; ++column) {
            float u = float(column) / kColumns, v = float(row) / kRows;
            glm::vec3 d = EquirectDirection(u, v);
            vertices.insert(vertices.end(), {d.x, d.y, d.z, u, v});
        }
    }
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            uint16_t a = uint16_t(row * (kColumns + 1) + column), b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + kColumns + 1), d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
}

}  // namespace

bool Starfield::Build(std::string* error) {
    if (!stars_.Build("stars", kStarVertex, kStarFragment, error)) return false;
    if (!nebula_.Build("nebula", kNebulaVertex, kNebulaFragment, error)) return false;
    if (!backdrop_.Build("backdrop", kBackdropVertex, kBackdropFragment, error)) return false;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    windowMultisampled_ = samples > 0;
    // Pictures in the window's own channel order copy to it as they are where the driver can keep them.
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name && std::strcmp(name, "GL_EXT_texture_format_BGRA8888") == 0) bgra_ = true;
    }
    starSkyToClip_ = stars_.Uniform("uSkyToClip");
    starTime_ = stars_.Uniform("uTime");
    starPixelScale_ = stars_.Uniform("uPixelScale");
    starTwinkle_ = stars_.Uniform("uTwinkle");
    nebulaSkyToClip_ = nebula_.Uniform("uSkyToClip");
    nebulaBackground_ = nebula_.Uniform("uBackground");
    nebulaStrength_ = nebula_.Uniform("uStrength");
    nebulaSampler_ = nebula_.Uniform("uNebula");
    backdropScreenToPicture_ = backdrop_.Uniform("uScreenToPicture");
    backdropSampler_ = backdrop_.Uniform("uPicture");

    // Stars sorted into patches of sky, layer by layer.
    std::vector<StarVertex> stars;
    auto layerStars = MakeStars();
    for (int i = 0; i < kLayers; ++i) {
        Layer& layer = layers_[i];
        layer.driftDegreesPerSecond = kRecipes[i].drift;
        std::vector<std::vector<StarVertex>> cells(kCellRows * kCellColumns);
        for (const StarVertex& star : layerStars[size_t(i)])
            cells[size_t(CellOf(star.direction))].push_back(star);
        for (int c = 0; c < kCellRows * kCellColumns; ++c) {
            int row = c / kCellColumns, column = c % kCellColumns;
            Cell cell;
            cell.first = GLint(stars.size());
            cell.count = GLsizei(cells[size_t(c)].size());
            cell.centre =
                EquirectDirection((float(column) + 0.5f) / kCellColumns, (float(row) + 0.5f) / kCellRows);
            for (float cu : {0.0f, 1.0f}) {
                for (float cv : {0.0f, 1.0f}) {
                    glm::vec3 corner =
                        EquirectDirection((float(column) + cu) / kCellColumns, (float(row) + cv) / kCellRows);
                    cell.radius = std::max(cell.radius,
                                           std::acos(glm::clamp(glm::dot(corner, cell.centre), -1.0f, 1.0f)));
                }
            }
            // Cells touching a pole are fans; their corners do not bound them, the pole does.
            if (row == 0 || row == kCellRows - 1) cell.radius = 3.1415927f / kCellRows * 1.5f;
            // A little wider, for the stars' own size on the screen.
            cell.sinRadius = std::sin(std::min(cell.radius * 1.05f + 0.01f, 1.5707964f));
            stars.insert(stars.end(), cells[size_t(c)].begin(), cells[size_t(c)].end());
            layer.cells.push_back(cell);
        }
    }
    glGenVertexArrays(1, &starVao_);
    glGenBuffers(1, &starVbo_);
    glBindVertexArray(starVao_);
    glBindBuffer(GL_ARRAY_BUFFER, starVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stars.size() * sizeof(StarVertex)), stars.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StarVertex),
                          (void*)offsetof(StarVertex, direction));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(StarVertex), (void*)offsetof(StarVertex, color));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(StarVertex), (void*)offsetof(StarVertex, params));

    std::vector<float> sky;
    std::vector<uint16_t> skyIndices;
    MakeSkySphere(sky, skyIndices);
    nebulaIndexCount_ = GLsizei(skyIndices.size());
    glGenVertexArrays(1, &nebulaVao_);
    glGenBuffers(1, &nebulaVbo_);
    glGenBuffers(1, &nebulaIbo_);
    glBindVertexArray(nebulaVao_);
    glBindBuffer(GL_ARRAY_BUFFER, nebulaVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sky.size() * sizeof(float)), sky.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), (void*)(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, nebulaIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(skyIndices.size() * sizeof(uint16_t)), skyIndices.data(),
                 GL_STATIC_DRAW);

    std::vector<float> grid;
    std::vector<uint16_t> gridIndices;
    MakeScreenGrid(grid, gridIndices);
    gridIndexCount_ = GLsizei(gridIndices.size());
    glGenVertexArrays(1, &gridVao_);
    glGenBuffers(1, &gridVbo_);
    glGenBuffers(1, &gridIbo_);
    glBindVertexArray(gridVao_);
    glBindBuffer(GL_ARRAY_BUFFER, gridVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(gridIndices.size() * sizeof(uint16_t)),
                 gridIndices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    std::vector<uint8_t> nebula = MakeNebula();
    glGenTextures(1, &nebulaTexture_);
    glBindTexture(GL_TEXTURE_2D, nebulaTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kNebulaWidth, kNebulaHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nebula.data());
    // The picture is stretched over the whole sky, so it is only ever magnified: it needs no mipmaps, and
    // making them cost a software rasteriser some 80 ms of the start-up (the first blit it compiles).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

Starfield::~Starfield() {
    if (starVbo_) glDeleteBuffers(1, &starVbo_);
    if (starVao_) glDeleteVertexArrays(1, &starVao_);
    if (nebulaVbo_) glDeleteBuffers(1, &nebulaVbo_);
    if (nebulaIbo_) glDeleteBuffers(1, &nebulaIbo_);
    if (nebulaVao_) glDeleteVertexArrays(1, &nebulaVao_);
    if (nebulaTexture_) glDeleteTextures(1, &nebulaTexture_);
    if (gridVbo_) glDeleteBuffers(1, &gridVbo_);
    if (gridIbo_) glDeleteBuffers(1, &gridIbo_);
    if (gridVao_) glDeleteVertexArrays(1, &gridVao_);
    for (Backdrop& backdrop : backdrops_) {
        glDeleteFramebuffers(1, &backdrop.framebuffer);
        glDeleteTextures(1, &backdrop.texture);
    }
}

void Starfield::Forget() {
    stars_.Forget();
    nebula_.Forget();
    backdrop_.Forget();
    starVao_ = starVbo_ = nebulaVao_ = nebulaVbo_ = nebulaIbo_ = nebulaTexture_ = 0;
    gridVao_ = gridVbo_ = gridIbo_ = 0;
    backdrops_.clear();
}

glm::mat4 Starfield::Drift(const Layer& layer, float time) const {
    return glm::rotate(glm::mat4(1.0f), glm::radians(time * layer.driftDegreesPerSecond), kDriftAxis);
}

void Starfield::DrawNebula(const glm::mat4& skyToClip, const glm::vec3& background) {
    nebula_.Use();
    glUniformMatrix4fv(nebulaSkyToClip_, 1, GL_FALSE, &skyToClip[0][0]);
    glUniform3fv(nebulaBackground_, 1, &background[0]);
    glUniform1f(nebulaStrength_, kNebulaStrength);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, nebulaTexture_);
    glUniform1i(nebulaSampler_, 0);
    glBindVertexArray(nebulaVao_);
    glDrawElements(GL_TRIANGLES, nebulaIndexCount_, GL_UNSIGNED_SHORT, nullptr);
}

Starfield::Backdrop* Starfield::BackdropFor(const SkyView& sky, bool forCopy,
                                            std::optional<glm::ivec4>* source) {
    ++uses_;
    std::erase_if(backdrops_, [&](Backdrop& b) {
        if (uses_ - b.lastUse <= kBackdropLifetime) return false;
        glDeleteFramebuffers(1, &b.framebuffer);
        glDeleteTextures(1, &b.texture);
        return true;
    });
    auto copyFrom = [&](const Backdrop& b) {
        return CopySource(ScreenToTexel(b, sky), sky.width, sky.height, b.textureWidth, b.textureHeight);
    };

    // A backdrop of the same shape that no camera has shown this frame may be redrawn for this one;
    // one already shown this frame belongs to another camera, and taking it would redraw both every frame.
    Backdrop* spare = nullptr;
    for (Backdrop& b : backdrops_) {
        if (b.width != sky.width || b.height != sky.height || b.projection != sky.projection ||
            b.background != sky.background) {
            continue;
        }
        if (PictureCovers(b.skyToPicture * sky.screenToSky, b.textureWidth, b.textureHeight)) {
            if (forCopy) *source = copyFrom(b);
            // Drawn again for a copy once the view has slid too far for one, unless it was drawn just now.
            const bool stale = forCopy && !*source && std::abs(sky.time - b.drawnAt) >= kRedrawGapSeconds;
            if (!stale || b.lastTime == sky.time) {
                b.lastUse = uses_;
                b.lastTime = sky.time;
                return &b;
            }
            spare = &b;
            break;
        }
        if (b.lastTime != sky.time && (!spare || b.lastUse < spare->lastUse)) spare = &b;
    }
    if (!spare && backdrops_.size() < kMaxBackdrops) spare = &backdrops_.emplace_back();
    if (!spare) {
        spare =
            &*std::min_element(backdrops_.begin(), backdrops_.end(),
                               [](const Backdrop& a, const Backdrop& b) { return a.lastUse < b.lastUse; });
    }
    if (!Redraw(*spare, sky.viewRotation, sky.nebulaToView, sky.projection, sky.background, sky.time,
                sky.width, sky.height)) {
        return nullptr;
    }
    spare->lastUse = uses_;
    spare->lastTime = sky.time;
    if (forCopy) *source = copyFrom(*spare);
    return spare;
}

glm::mat3 Starfield::ScreenToTexel(const Backdrop& b, const SkyView& sky) {
    // Target pixels to the screen's [-1, 1], through the sky into the picture's, and on to its texels.
    const glm::mat3 pixelsToScreen(2.0f / float(sky.width), 0.0f, 0.0f, 0.0f, 2.0f / float(sky.height), 0.0f,
                                   -1.0f, -1.0f, 1.0f);
    const glm::mat3 pictureToTexels(0.5f * float(b.textureWidth), 0.0f, 0.0f, 0.0f,
                                    0.5f * float(b.textureHeight), 0.0f, 0.5f * float(b.textureWidth),
                                    0.5f * float(b.textureHeight), 1.0f);
    return pictureToTexels * b.skyToPicture * sky.screenToSky * pixelsToScreen;
}

bool Starfield::Redraw(Backdrop& backdrop, const glm::mat4& viewRotation, const glm::mat4& skyToView,
                       const glm::mat4& projection, const glm::vec3& background, float time, int width,
                       int height) {
    const int marginX = int(std::ceil(float(width) * kBackdropMarginShare));
    const int marginY = int(std::ceil(float(height) * kBackdropMarginShare));
    const int textureWidth = std::max(1, width + 2 * marginX);
    const int textureHeight = std::max(1, height + 2 * marginY);
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    auto allocate = [&] {
        glBindTexture(GL_TEXTURE_2D, backdrop.texture);
        const GLenum format = bgra_ ? kBgra : GLenum(GL_RGBA);
        glTexImage2D(GL_TEXTURE_2D, 0, bgra_ ? GLint(kBgra) : GLint(GL_RGBA8), textureWidth, textureHeight, 0,
                     format, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, backdrop.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backdrop.texture, 0);
        backdrop.textureWidth = textureWidth;
        backdrop.textureHeight = textureHeight;
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    bool complete = true;
    if (!backdrop.texture || backdrop.textureWidth != textureWidth ||
        backdrop.textureHeight != textureHeight) {
        if (!backdrop.texture) glGenTextures(1, &backdrop.texture);
        if (!backdrop.framebuffer) glGenFramebuffers(1, &backdrop.framebuffer);
        complete = allocate();
        // A driver that reads BGRA pictures but will not draw into them: the usual order, for good.
        if (!complete && bgra_) {
            bgra_ = false;
            complete = allocate();
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, backdrop.framebuffer);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, textureWidth, textureHeight);
        // Texel for pixel. A picture for the window is kept upside down: many drivers keep the window's
        // rows top first in memory and a picture's bottom first, and the same order makes the copy a plain
        // one there.
        const bool flipped = target == 0;
        const glm::mat4 pictureProjection =
            glm::scale(glm::mat4(1.0f),
                       glm::vec3(float(width) / float(textureWidth),
                                 float(height) / float(textureHeight) * (flipped ? -1.0f : 1.0f), 1.0f)) *
            projection;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        DrawNebula(pictureProjection * skyToView, background);
        // The far stars drift with the nebula, so they go into the picture, at the middle of their twinkle.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        DrawStars(0, 1, viewRotation, pictureProjection, time, float(height) / 960.0f, kSteadyTwinkle);
        glDisable(GL_BLEND);
        backdrop.skyToPicture = DirectionToScreen(pictureProjection) * glm::mat3(skyToView);
        backdrop.drawnAt = time;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, width, height);
    // A target GL refuses leaves the slot matching no camera, so it is set up afresh when next picked.
    backdrop.width = complete ? width : 0;
    backdrop.height = height;
    backdrop.projection = projection;
    backdrop.background = background;
    return complete;
}

std::optional<glm::ivec4> Starfield::CopySource(const glm::mat3& screenToTexel, int width, int height,
                                                int textureWidth, int textureHeight) {
    const glm::vec2 size{float(width), float(height)};
    auto texel = [&](glm::vec2 at) -> std::optional<glm::vec2> {
        const glm::vec3 p = screenToTexel * glm::vec3(at, 1.0f);
        if (p.z <= 0.0f) return std::nullopt;
        return glm::vec2(p) / p.z;
    };
    const auto centre = texel(0.5f * size), above = texel(0.5f * size + glm::vec2(0.0f, 1.0f));
    if (!centre || !above) return std::nullopt;
    // The picture's rows run the other way up when a step up the screen is a step down the picture.
    const float rows = above->y < centre->y ? -1.0f : 1.0f;
    // The whole-pixel shift halfway between the largest and the smallest shift over the view.
    glm::vec2 low(1e30f), high(-1e30f);
    for (float u : {0.0f, 0.5f, 1.0f}) {
        for (float v : {0.0f, 0.5f, 1.0f}) {
            const glm::vec2 at = glm::vec2(u, v) * size;
            const auto t = texel(at);
            if (!t) return std::nullopt;
            const glm::vec2 shift = *t - glm::vec2(at.x, rows * at.y);
            low = glm::min(low, shift);
            high = glm::max(high, shift);
        }
    }
    const glm::vec2 shift = glm::round(0.5f * (low + high));
    if (glm::any(glm::greaterThan(glm::max(high - shift, shift - low), glm::vec2(kCopyError))))
        return std::nullopt;
    const glm::ivec4 source(int(shift.x), int(shift.y), int(shift.x) + width, int(shift.y + rows * size.y));
    if (std::min(source.x, source.z) < 0 || std::max(source.x, source.z) > textureWidth ||
        std::min(source.y, source.w) < 0 || std::max(source.y, source.w) > textureHeight) {
        return std::nullopt;
    }
    return source;
}

Starfield::ViewSides Starfield::SidesOf(const glm::mat4& projection) {
    // A view direction (x, y, z) is inside while |x| <= z tanX and |y| <= z tanY.
    const float tanY = 1.0f / std::abs(projection[1][1]), tanX = 1.0f / std::abs(projection[0][0]);
    return {glm::normalize(glm::vec3(-1.0f, 0.0f, tanX)), glm::normalize(glm::vec3(1.0f, 0.0f, tanX)),
            glm::normalize(glm::vec3(0.0f, -1.0f, tanY)), glm::normalize(glm::vec3(0.0f, 1.0f, tanY))};
}

bool Starfield::PatchMayShow(const ViewSides& sides, const glm::vec3& centre, float sinRadius) {
    for (const glm::vec3& inward : sides) {
        if (glm::dot(inward, centre) <= -sinRadius) return false;
    }
    return true;
}

void Starfield::DrawStars(int firstLayer, int endLayer, const glm::mat4& viewRotation,
                          const glm::mat4& projection, float time, float pixelScale, float twinkle) {
    const ViewSides sides = SidesOf(projection);
    stars_.Use();
    glUniform1f(starTime_, time);
    glUniform1f(starTwinkle_, twinkle);
    glUniform1f(starPixelScale_, pixelScale);
    glBindVertexArray(starVao_);
    for (int i = firstLayer; i < endLayer; ++i) {
        const Layer& layer = layers_[i];
        glm::mat4 skyToView = viewRotation * Drift(layer, time);
        glm::mat4 skyToClip = projection * skyToView;
        glUniformMatrix4fv(starSkyToClip_, 1, GL_FALSE, &skyToClip[0][0]);
        // The view's sides in the layer's own sky, to pick the cells in view: a cell is seen unless it lies
        // wholly behind one of them.
        const glm::mat3 viewToSky = glm::transpose(glm::mat3(skyToView));
        ViewSides inSky;
        for (int side = 0; side < 4; ++side) inSky[size_t(side)] = viewToSky * sides[size_t(side)];
        GLint runFirst = 0;
        GLsizei runCount = 0;
        for (const Cell& cell : layer.cells) {
            const bool visible = cell.count > 0 && PatchMayShow(inSky, cell.centre, cell.sinRadius);
            if (visible && runCount > 0 && runFirst + runCount == cell.first) {
                runCount += cell.count;
                continue;
            }
            if (runCount > 0) glDrawArrays(GL_POINTS, runFirst, runCount);
            runFirst = cell.first;
            runCount = visible ? cell.count : 0;
        }
        if (runCount > 0) glDrawArrays(GL_POINTS, runFirst, runCount);
    }
}

std::optional<Starfield::SkyView> Starfield::ViewOf(const glm::mat4& view, const glm::mat4& projection,
                                                    const glm::vec3& background, float time, int width,
                                                    int height) const {
    SkyView sky;
    // Only the camera's turn matters: the sky is infinitely far.
    sky.viewRotation = glm::mat4(glm::mat3(view));
    // The nebula drifts with the far stars.
    sky.nebulaToView = sky.viewRotation * Drift(layers_[0], time);
    sky.projection = projection;
    sky.background = background;
    sky.time = time;
    sky.width = width;
    sky.height = height;
    const glm::mat3 skyToScreen = DirectionToScreen(projection) * glm::mat3(sky.nebulaToView);
    if (std::abs(glm::determinant(skyToScreen)) <= 1e-12f || width <= 0 || height <= 0) return std::nullopt;
    sky.screenToSky = glm::inverse(skyToScreen);
    return sky;
}

bool Starfield::CopyBackdrop(GLuint target, const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec3& background, float time, int width, int height) {
    // Nothing can be copied into a multisampled window. (Asked once, at the start: in a browser a question
    // like that waits for the whole queue of drawing to finish.)
    if (!copies_ || (target == 0 && windowMultisampled_)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    const auto sky = ViewOf(view, projection, background, time, width, height);
    if (!sky) return false;
    std::optional<glm::ivec4> source;
    Backdrop* backdrop = BackdropFor(*sky, true, &source);
    if (!backdrop || !source) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backdrop->framebuffer);
    glBlitFramebuffer(source->x, source->y, source->z, source->w, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (!copyChecked_) {
        // Asked once: a driver that refuses the copy gets the picture drawn instead from then on.
        copyChecked_ = true;
        if (glGetError() != GL_NO_ERROR) {
            copies_ = false;
            return false;
        }
    }
    return true;
}

void Starfield::Draw(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& background,
                     float time, int width, int height, bool behind, bool copied) {
    const auto sky = ViewOf(view, projection, background, time, width, height);
    const glm::mat4 viewRotation = glm::mat4(glm::mat3(view));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Behind what is drawn already, the sky lies on the far plane and fills only what is left there.
    if (behind) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // A backdrop holds the far stars; without one they are drawn with the rest.
    bool farStarsShown = copied;
    if (!copied) {
        Backdrop* backdrop = sky ? BackdropFor(*sky, false, nullptr) : nullptr;
        if (backdrop) {
            // From the screen to the sky as it is now, to the picture as it was drawn, to its texture
            // coordinates.
            const glm::mat3 toTexture(0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 1.0f);
            const glm::mat3 screenToPicture = toTexture * backdrop->skyToPicture * sky->screenToSky;
            backdrop_.Use();
            glUniformMatrix3fv(backdropScreenToPicture_, 1, GL_FALSE, &screenToPicture[0][0]);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, backdrop->texture);
            glUniform1i(backdropSampler_, 0);
            glBindVertexArray(gridVao_);
            glDrawElements(GL_TRIANGLES, gridIndexCount_, GL_UNSIGNED_SHORT, nullptr);
            farStarsShown = true;
        } else {
            DrawNebula(projection * viewRotation * Drift(layers_[0], time), background);
        }
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    DrawStars(farStarsShown ? 1 : 0, kLayers, viewRotation, projection, time, float(height) / 960.0f, 1.0f);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gles
