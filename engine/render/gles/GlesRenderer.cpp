#include "engine/render/gles/GlesRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/QuadOverlay.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/gles/Frustum.hpp"
#include "engine/render/gles/GlesProgram.hpp"
#include "engine/render/gles/GlesShaders.hpp"
#include "engine/render/gles/Starfield.hpp"
#include "engine/ui/UiDraw.hpp"

namespace engine {

namespace {

using gles::GlesProgram;

constexpr int kMaxDirectionalLights = 4;
constexpr int kMaxPointLights = 16;
// World-space canvases are drawn by the cameras that see the UI layer.
constexpr int kUiLayer = 5;
// Caches drop what nobody holds any more this often (in frames).
constexpr int64_t kSweepInterval = 240;
// In a window with sides, the scene fades out over this share of the game area's width at its left and
// right edges instead of ending in a cut: about 24 pixels in a 1080-high window, narrow enough to stay
// clear of the board's outer column and the formation's outer ships, wide enough to read as an edge.
constexpr float kEdgeFadeShare = 0.04f;
// The fade uniform of a picture with no fade: its edges lie far outside any target.
constexpr glm::vec3 kNoEdgeFade{-1.0e6f, 1.0e6f, 1.0f};

// Meshes, particles and lines share one vertex layout.
struct SurfaceVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 local;
    glm::vec3 shape;
};

template <typename Vertex>
void Attribute(GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
}

void SurfaceLayout() {
    Attribute<SurfaceVertex>(0, 3, offsetof(SurfaceVertex, position));
    Attribute<SurfaceVertex>(1, 3, offsetof(SurfaceVertex, normal));
    Attribute<SurfaceVertex>(2, 2, offsetof(SurfaceVertex, uv));
    Attribute<SurfaceVertex>(3, 4, offsetof(SurfaceVertex, color));
}

void UiLayout() {
    Attribute<UiVertex>(0, 3, offsetof(UiVertex, position));
    Attribute<UiVertex>(1, 2, offsetof(UiVertex, uv));
    Attribute<UiVertex>(2, 4, offsetof(UiVertex, color));
    Attribute<UiVertex>(3, 2, offsetof(UiVertex, local));
    Attribute<UiVertex>(4, 3, offsetof(UiVertex, shape));
}

struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<size_t, GLsizei>> subMeshes;  // byte offset into the index buffer, index count
    // A sphere around the vertices in model space, for culling, sorting and picking lights.
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    // The box around each sub-mesh's own triangles (centre, half size), for the shaded-pixel estimate: a
    // hull's glowing trim or a plate's thin lines cover far less than the whole mesh.
    std::vector<std::pair<glm::vec3, glm::vec3>> subMeshBoxes;
};

struct GpuTexture {
    std::weak_ptr<Texture2D> source;
    uint64_t version = 0;
    GLuint texture = 0;
};

struct GpuTarget {
    std::weak_ptr<RenderTexture> source;
    GLuint framebuffer = 0, color = 0, depth = 0;
};

// A vertex buffer rewritten every frame, with a quad index buffer beside it (four vertices per quad).
struct StreamBuffer {
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vertexCapacity = 0;  // bytes
    size_t quadCapacity = 0;

    void Create(void (*layout)()) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        layout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBindVertexArray(0);
    }
    // Lets go of the buffers without deleting them (their context is gone).
    void Forget() { *this = {}; }
    void Destroy() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
    // Binds the buffer and fills it; the storage only grows, so steady frames reuse it.
    void Upload(const void* data, size_t bytes) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (bytes > vertexCapacity) {
            vertexCapacity = std::max(bytes, vertexCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
    }
    void EnsureQuads(size_t quads) {
        if (quads <= quadCapacity) return;
        quadCapacity = std::max(quads, quadCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(quadCapacity * 6);
        for (uint32_t q = 0; q < uint32_t(quadCapacity); ++q) {
            uint32_t b = q * 4;
            for (uint32_t i : {b, b + 1, b + 2, b, b + 2, b + 3}) indices.push_back(i);
        }
        glBindVertexArray(vao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
};

struct SurfaceUniforms {
    GLint model, normalMatrix, viewProjection, uvTransform, color, emission, shininess, specularStrength, eye,
        ambient, exposure, directionalCount, directionalDirection, directionalRadiance, pointCount,
        pointPositionRange, pointRadiance, edgeFade, opaque, lens, lensDepth;
};

// The switches of the surface shaders: one program for each combination of the first three, and one more
// for untextured surfaces lit at their vertices.
enum SurfaceFeature { kSoftDot = 1, kTextured = 2, kLit = 4, kVertexLit = 8 };
constexpr int kSurfaceVariants = 9;

// The value a program's uniform was last given. A program keeps its uniforms between draws and between
// frames, so a value that is already there is not sent again: runs of different materials that share
// most of their look, and the cameras' views that stay put, cost a GL call only for what changed.
class UniformCache {
public:
    // Whether `location` needs `value`, remembering it as given if so. Location -1 (a uniform this build
    // of the shaders leaves out) never does.
    bool Differs(GLint location, const float* value, int size) {
        if (location < 0) return false;
        // Locations are small numbers in practice; one past any sensible count is simply always sent.
        if (location >= kMostSlots) return true;
        if (size_t(location) >= slots_.size()) slots_.resize(size_t(location) + 1);
        Slot& slot = slots_[size_t(location)];
        if (slot.size == size && std::equal(value, value + size, slot.value.begin())) return false;
        std::copy_n(value, size, slot.value.begin());
        slot.size = size;
        return true;
    }

private:
    static constexpr GLint kMostSlots = 4096;
    struct Slot {
        std::array<float, 16> value{};
        int size = -1;  // none given yet
    };
    std::vector<Slot> slots_;
};

// One build of the surface shaders and the camera state it was last given: uniforms belong to a
// program, so each one learns the camera's view and lights the first time it draws for that camera.
struct SurfaceVariant {
    GlesProgram program;
    SurfaceUniforms u{};
    UniformCache given;
    bool lit = false;
    int64_t cameraPass = -1;
    std::vector<int> lights;  // indices into the camera's point lights last uploaded
    bool lightsValid = false;
};

// A mesh renderer a camera sees this frame, with what its draws share.
struct MeshDraw {
    const MeshRenderer* renderer;
    GpuMesh* gpu;
    glm::mat4 model;
    glm::vec3 centre;  // of its bounding sphere in the world
    float radius;      // of the sphere around its shape, scaled the way the transform scales it
};

// Something drawn in the transparent pass, with its distance for sorting.
struct TransparentItem {
    float depth;
    int kind;          // 0 sub-mesh, 1 line, 2 particles, 3 world canvas
    const void* what;  // for a sub-mesh its MeshDraw
    int subMesh;
};

enum ItemKind { kSubMesh, kLine, kParticles, kCanvas };

// Something drawn in the opaque pass, with its distance for sorting.
struct OpaqueItem {
    float depth;
    const Material* material;
    const MeshDraw* draw;
    int subMesh;
};

glm::mat3 NormalMatrix(const glm::mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

}  // namespace

struct GlesRenderer::Impl {
    SurfaceVariant variants[kSurfaceVariants];
    SurfaceVariant* current = nullptr;  // the surface program in use, nullptr after another program
    GlesProgram ui;
    GLint uiMatrix = -1, uiTexture = -1, uiEdgeFade = -1;
    gles::Starfield starfield;
    GLuint white = 0;
    StreamBuffer particleStream, lineStream, uiStream;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuTarget> targets;

    Stats* stats = nullptr;
    int64_t frame = 0;
    // Where the screen's cameras and canvases draw this frame, and the window around it.
    ScreenRect area;
    int windowWidth = 0, windowHeight = 0;
    std::vector<SurfaceVertex> scratch;
    std::vector<UiVertex> uiScratch;

    // The camera being drawn: its view, its lights (point lights most important first) and a count that
    // tells the surface programs their copy is stale.
    struct PointLight {
        glm::vec4 positionRange;
        glm::vec3 radiance;
    };
    int64_t cameraPass = 0;
    glm::mat4 viewProjection{1.0f};
    // The camera's depth lens, as the shaders take it.
    glm::vec4 lens{0.0f, 0.0f, 1.0f, 0.0f};
    glm::vec4 lensDepth{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 eye{0.0f};
    int directionalCount = 0;
    glm::vec3 directionalDirections[kMaxDirectionalLights]{}, directionalRadiance[kMaxDirectionalLights]{};
    glm::vec3 ambient{0.0f};
    float exposure = 1.0f;
    // The camera's fade at the game area's edges (kNoEdgeFade when it has none).
    glm::vec3 edgeFade = kNoEdgeFade;
    std::vector<PointLight> cameraLights;
    std::vector<int> selected;

    // Current state of the surface program, so runs of the same material skip the uniform calls.
    const Material* boundMaterial = nullptr;
    GLuint boundVao = 0;
    int cullState = -1;            // -1 unknown, 0 off, 1 on
    glm::vec2 viewportSize{1.0f};  // what the shaded-pixel estimate maps clip space onto
    // Mesa's threaded software rasteriser starts on a frame only when it is flushed: there the frame is
    // flushed after the sky's copy and again after the opaque surfaces, so its threads shade those while
    // this thread prepares the rest. A GPU is left to itself (a tiling one would store and reload its tiles
    // at each flush).
    bool flushInParts = false;
    // The draw group the next draws count under, and whether the camera being drawn is a sky under others.
    DrawGroup group = DrawGroup::Ships;
    bool skyCamera = false;

    bool Build(std::string* error);
    ~Impl();
    // Lets go of every GL object without deleting it: the context that held them is gone, and a delete
    // would reach whatever a new context has under the same name.
    void Forget();

    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    // Meshes get mipmaps (they shrink with distance); UI pictures are drawn near their own size and skip
    // them.
    GLuint TextureFor(const std::shared_ptr<Texture2D>& texture, bool mipmaps = false);
    GpuTarget* TargetFor(const std::shared_ptr<RenderTexture>& target);
    void Sweep();
    // Hands what is drawn so far to the rasteriser, where that makes it start sooner (flushInParts).
    void FlushPart();
    // Confines drawing to the game area when drawing to the screen; a picture's target gets all of it.
    void ConfineToArea(bool onScreen);
    // The fade at the game area's edges for a camera drawing to the screen: only a window with sides has one.
    glm::vec3 EdgeFade(bool onScreen) const;

    // One camera's view this frame: where it draws and what, sorted for drawing.
    struct CameraPass {
        Camera* camera = nullptr;
        GLuint framebuffer = 0;
        int width = 0, height = 0;
        glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
        glm::vec3 eye{0.0f};
        glm::vec3 edgeFade = kNoEdgeFade;
        bool fading = false;
        glm::vec4 fadeStarts[2]{};  // the planes where the fade begins, for a camera that fades
        GLbitfield clearMask = 0;   // what is cleared before the camera draws
        float depthNear = 0.0f, depthFar = 1.0f;
        bool skyUnderOthers = false;  // a camera with stars that others draw over: its draws count as sky
        std::vector<MeshDraw> meshDraws;
        std::vector<OpaqueItem> opaque;
        std::vector<TransparentItem> transparent;
    };
    CameraPass PrepareCamera(Camera& camera, const RenderList& list,
                             const std::vector<const UiBatch*>& worldUi, int screenWidth, int screenHeight);
    // Draws cameras that share a target, in order, each in front of those before it.
    // `frontSkyCopied`, when the caller has tried to copy the first camera's backdrop already: whether it
    // did.
    void DrawCameras(std::vector<CameraPass>& passes, const RenderList& list, float time,
                     std::optional<bool> frontSkyCopied = std::nullopt);
    void BeginCamera(const CameraPass& pass, const RenderList& list);
    // Copies the camera's backdrop over its target when it can be (before anything else is drawn there),
    // and says whether it did.
    bool CopySky(const CameraPass& pass, float time);
    // The camera's sky, or only its nearer stars over a backdrop `copied` already; `behind` draws it after
    // the opaque surfaces, only where they left the far plane.
    void DrawSky(const CameraPass& pass, float time, bool behind, bool copied);
    // Sets up the viewport the camera's sky fills and passes the sky's lens and size to `draw`.
    template <typename Draw>
    void OverSky(const CameraPass& pass, Draw&& draw);
    void DrawOpaque(const CameraPass& pass);
    void DrawTransparent(const CameraPass& pass);
    void SetCamera(const RenderList& list, const glm::mat4& viewProjection, const glm::vec3& eye,
                   const RenderSettings& settings);
    void UseVariant(int features);
    // Sets a uniform of the surface program in use unless it holds that value already.
    void Set(GLint location, float value);
    void Set(GLint location, const glm::vec3& value);
    void Set(GLint location, const glm::vec4& value);
    void Set(GLint location, const glm::mat3& value);
    void Set(GLint location, const glm::mat4& value);
    void SelectLights(const glm::vec3& centre, float radius);
    void BindMaterial(const Material* material, bool softDot);
    void SetCull(bool on);
    // Adds to the frame's shaded-pixel estimate the screen rectangle around a box's corners (model space,
    // `toClip` taking them to clip space), clipped to the viewport.
    void NoteArea(const glm::mat4& toClip, const glm::vec3& centre, const glm::vec3& halfSize);
    void NotePixels(int64_t pixels);
    // Counts a draw of `triangles` triangles, in the frame and in the current group.
    void CountDraw(int64_t triangles);
    // The group a draw of `what` with `material` counts under: the material's own, else the sky for a sky
    // camera, else the tiles for an object on the tile layer or inside one (a tile keeps its model in a
    // child), else the effects for additive surfaces, else `otherwise`.
    DrawGroup GroupOf(const Material* material, const Component& what, DrawGroup otherwise) const;
    void BlendFor(const Material* material);
    void DrawSubMesh(const MeshDraw& draw, int subMesh, const Material* material);
    void DrawLine(const LineRenderer& line, const glm::vec3& cameraEye);
    void DrawParticles(const ParticleSystem& system, const Camera& camera);
    void DrawUi(const std::vector<const UiBatch*>& batches, const glm::mat4& uiViewProjection,
                bool worldSpace);
};

bool GlesRenderer::Impl::Build(std::string* error) {
    for (int features = 0; features < kSurfaceVariants; ++features) {
        SurfaceVariant& v = variants[features];
        const bool perPixel = (features & kLit) != 0, perVertex = features == kVertexLit;
        v.lit = perPixel || perVertex;
        std::string switches = std::string("#version 300 es\nprecision highp float;\n#define LIT ") +
                               (perPixel ? "1" : "0") + "\n#define VERTEX_LIT " + (perVertex ? "1" : "0") +
                               "\n#define TEXTURE " + ((features & kTextured) ? "1" : "0") +
                               "\n#define SOFT_DOT " + ((features & kSoftDot) ? "1" : "0") + "\n";
        std::string vertex = switches + (perVertex ? gles::kSurfaceLighting : "") + gles::kSurfaceVertex;
        std::string fragment = switches + (perPixel ? gles::kSurfaceLighting : "") + gles::kSurfaceFragment;
        std::string name = "surface " + std::to_string(features);
        if (!v.program.Build(name.c_str(), vertex.c_str(), fragment.c_str(), error)) return false;
        // Uniforms a variant leaves out come back as -1, which GL ignores when set.
        auto u = [&](const char* uniform) { return v.program.Uniform(uniform); };
        v.u = {u("uModel"),
               u("uNormalMatrix"),
               u("uViewProjection"),
               u("uUvTransform"),
               u("uColor"),
               u("uEmission"),
               u("uShininess"),
               u("uSpecularStrength"),
               u("uEye"),
               u("uAmbient"),
               u("uExposure"),
               u("uDirectionalCount"),
               u("uDirectionalDirection"),
               u("uDirectionalRadiance"),
               u("uPointCount"),
               u("uPointPositionRange"),
               u("uPointRadiance"),
               u("uEdgeFade"),
               u("uOpaque"),
               u("uLens"),
               u("uLensDepth")};
    }
    if (!ui.Build("ui", gles::kUiVertex, gles::kUiFragment, error)) return false;
    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    flushInParts = rendererName && std::string_view(rendererName).find("llvmpipe") != std::string_view::npos;
    if (!starfield.Build(error)) return false;
    uiMatrix = ui.Uniform("uMatrix");
    uiTexture = ui.Uniform("uTexture");
    uiEdgeFade = ui.Uniform("uEdgeFade");

    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    particleStream.Create(SurfaceLayout);
    lineStream.Create(SurfaceLayout);
    uiStream.Create(UiLayout);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

GlesRenderer::Impl::~Impl() {
    for (auto& [key, m] : meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.texture);
    for (auto& [key, t] : targets) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteTextures(1, &white);
    particleStream.Destroy();
    lineStream.Destroy();
    uiStream.Destroy();
}

void GlesRenderer::Impl::Forget() {
    for (SurfaceVariant& v : variants) v.program.Forget();
    ui.Forget();
    starfield.Forget();
    white = 0;
    particleStream.Forget();
    lineStream.Forget();
    uiStream.Forget();
    meshes.clear();
    textures.clear();
    targets.clear();
}

// ---------------------------------------------------------------------------------------------------------
// GPU copies

GpuMesh* GlesRenderer::Impl::Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes[mesh.get()];
    // A new mesh at the address of a dead one has an expired weak pointer: upload it afresh.
    bool same = !gpu.source.expired() && gpu.source.lock() == mesh;
    if (same && gpu.version == mesh->version()) return &gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        SurfaceLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    }
    gpu.source = mesh;
    gpu.version = mesh->version();
    ++stats->meshUploads;

    const size_t n = mesh->vertices.size();
    glm::vec3 low(0.0f), high(0.0f);
    if (n > 0) low = high = mesh->vertices[0];
    for (const glm::vec3& p : mesh->vertices) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    gpu.centre = 0.5f * (low + high);
    gpu.radius = 0.5f * glm::length(high - low);
    // A mesh without normals gets smooth ones here, leaving the mesh itself as it is.
    std::vector<glm::vec3> normals = mesh->normals;
    if (normals.size() != n) {
        Mesh copy;
        copy.vertices = mesh->vertices;
        copy.subMeshes = mesh->subMeshes;
        copy.RecalculateNormals();
        normals = std::move(copy.normals);
    }
    scratch.resize(n);
    for (size_t i = 0; i < n; ++i) {
        scratch[i] = {mesh->vertices[i], normals[i], i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0.0f),
                      i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f)};
    }
    std::vector<uint32_t> indices;
    gpu.subMeshes.clear();
    gpu.subMeshBoxes.clear();
    for (const auto& triangles : mesh->subMeshes) {
        gpu.subMeshes.emplace_back(indices.size() * sizeof(uint32_t), GLsizei(triangles.size() / 3 * 3));
        glm::vec3 subLow(0.0f), subHigh(0.0f);
        bool any = false;
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            bool valid = triangles[i] < n && triangles[i + 1] < n && triangles[i + 2] < n;
            for (int k = 0; k < 3; ++k) {
                indices.push_back(valid ? triangles[i + k] : 0);
                if (!valid) continue;
                const glm::vec3& p = mesh->vertices[triangles[i + k]];
                subLow = any ? glm::min(subLow, p) : p;
                subHigh = any ? glm::max(subHigh, p) : p;
                any = true;
            }
        }
        gpu.subMeshBoxes.emplace_back(0.5f * (subLow + subHigh), 0.5f * (subHigh - subLow));
    }
    glBindVertexArray(gpu.vao);
    boundVao = gpu.vao;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(SurfaceVertex)), scratch.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    return &gpu;
}

GLuint GlesRenderer::Impl::TextureFor(const std::shared_ptr<Texture2D>& texture, bool mipmaps) {
    if (!texture) return white;
    GpuTexture& gpu = textures[texture->id()];
    if (gpu.texture && gpu.version == texture->version()) return gpu.texture;
    if (!gpu.texture) glGenTextures(1, &gpu.texture);
    gpu.source = texture;
    gpu.version = texture->version();
    ++stats->textureUploads;
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    bool complete = texture->pixels.size() >= size_t(texture->width() * texture->height()) * 4;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(texture->width(), 1), std::max(texture->height(), 1), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, complete ? texture->pixels.data() : nullptr);
    GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (texture->linearFilter) {
        // The smaller levels are made here: the driver's glGenerateMipmap compiles a blit on first use,
        // which on a software rasteriser stalls whichever frame first shows a mipmapped picture.
        mipmaps = mipmaps && complete;
        if (mipmaps) {
            std::vector<uint8_t> level = texture->pixels;
            int width = texture->width(), height = texture->height();
            for (GLint index = 1; width > 1 || height > 1; ++index) {
                level = HalvedRgba(level, width, height);
                width = std::max(width / 2, 1);
                height = std::max(height / 2, 1);
                glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             level.data());
            }
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return gpu.texture;
}

GpuTarget* GlesRenderer::Impl::TargetFor(const std::shared_ptr<RenderTexture>& target) {
    GpuTarget& gpu = targets[target->id()];
    if (gpu.framebuffer) return &gpu;
    gpu.source = target;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    int w = std::max(target->width(), 1), h = std::max(target->height(), 1);
    glGenTextures(1, &gpu.color);
    glBindTexture(GL_TEXTURE_2D, gpu.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &gpu.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &gpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    // Until a camera draws into it, the picture is transparent rather than whatever the memory held.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return &gpu;
}

void GlesRenderer::Impl::FlushPart() {
    if (!flushInParts) return;
    glFlush();
    ++stats->flushes;
}

void GlesRenderer::Impl::Sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets.begin(); it != targets.end();) {
        if (it->second.source.expired()) {
            glDeleteFramebuffers(1, &it->second.framebuffer);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
    boundVao = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Surface state

void GlesRenderer::Impl::SetCamera(const RenderList& list, const glm::mat4& cameraViewProjection,
                                   const glm::vec3& cameraEye, const RenderSettings& settings) {
    ++cameraPass;
    current = nullptr;
    boundMaterial = nullptr;
    viewProjection = cameraViewProjection;
    eye = cameraEye;
    ambient = settings.ambientLight;
    exposure = settings.exposure;
    directionalCount = 0;
    std::vector<std::pair<float, const Light*>> points;
    for (const Light* light : list.lights) {
        if (light->type == LightType::Directional) {
            if (directionalCount == kMaxDirectionalLights) continue;
            directionalDirections[directionalCount] = light->transform()->forward();
            directionalRadiance[directionalCount] = light->radiance();
            ++directionalCount;
        } else if (light->range > 0.0f && light->effectiveIntensity() > 0.0f) {
            // The lights that matter most to what this camera sees: strong, wide and near.
            float d = glm::length(light->transform()->position() - eye);
            float score = light->effectiveIntensity() * light->range / (1.0f + d);
            points.emplace_back(-score, light);
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    cameraLights.clear();
    for (const auto& [score, light] : points) {
        cameraLights.push_back({glm::vec4(light->transform()->position(), light->range), light->radiance()});
    }
}

void GlesRenderer::Impl::Set(GLint location, float value) {
    if (!current->given.Differs(location, &value, 1)) return;
    glUniform1f(location, value);
    ++stats->uniformSets;
}

void GlesRenderer::Impl::Set(GLint location, const glm::vec3& value) {
    if (!current->given.Differs(location, &value[0], 3)) return;
    glUniform3fv(location, 1, &value[0]);
    ++stats->uniformSets;
}

void GlesRenderer::Impl::Set(GLint location, const glm::vec4& value) {
    if (!current->given.Differs(location, &value[0], 4)) return;
    glUniform4fv(location, 1, &value[0]);
    ++stats->uniformSets;
}

void GlesRenderer::Impl::Set(GLint location, const glm::mat3& value) {
    if (!current->given.Differs(location, &value[0][0], 9)) return;
    glUniformMatrix3fv(location, 1, GL_FALSE, &value[0][0]);
    ++stats->uniformSets;
}

void GlesRenderer::Impl::Set(GLint location, const glm::mat4& value) {
    if (!current->given.Differs(location, &value[0][0], 16)) return;
    glUniformMatrix4fv(location, 1, GL_FALSE, &value[0][0]);
    ++stats->uniformSets;
}

void GlesRenderer::Impl::UseVariant(int features) {
    SurfaceVariant& v = variants[features];
    if (&v != current) {
        v.program.Use();
        ++stats->programSwitches;
        current = &v;
        boundMaterial = nullptr;
    }
    if (v.cameraPass == cameraPass) return;
    v.cameraPass = cameraPass;
    Set(v.u.viewProjection, viewProjection);
    Set(v.u.lens, lens);
    Set(v.u.lensDepth, lensDepth);
    Set(v.u.edgeFade, edgeFade);
    if (!v.lit) return;
    v.lightsValid = false;
    glUniform1i(v.u.directionalCount, directionalCount);
    if (directionalCount > 0) {
        glUniform3fv(v.u.directionalDirection, directionalCount, &directionalDirections[0][0]);
        glUniform3fv(v.u.directionalRadiance, directionalCount, &directionalRadiance[0][0]);
    }
    Set(v.u.eye, eye);
    Set(v.u.ambient, ambient);
    Set(v.u.exposure, exposure);
    stats->uniformSets += directionalCount > 0 ? 3 : 1;
}

void GlesRenderer::Impl::SelectLights(const glm::vec3& centre, float radius) {
    // Each draw gets only the point lights that can reach it, so the shader's loop stays short where
    // the glows are far away.
    selected.clear();
    for (size_t i = 0; i < cameraLights.size() && selected.size() < size_t(kMaxPointLights); ++i) {
        const glm::vec4& pr = cameraLights[i].positionRange;
        if (glm::length(glm::vec3(pr) - centre) < pr.w + radius) selected.push_back(int(i));
    }
    SurfaceVariant& v = *current;
    if (v.lightsValid && selected == v.lights) return;
    v.lights = selected;
    v.lightsValid = true;
    glm::vec4 positionRange[kMaxPointLights];
    glm::vec3 radiance[kMaxPointLights];
    for (size_t i = 0; i < selected.size(); ++i) {
        positionRange[i] = cameraLights[size_t(selected[i])].positionRange;
        radiance[i] = cameraLights[size_t(selected[i])].radiance;
    }
    glUniform1i(v.u.pointCount, int(selected.size()));
    if (!selected.empty()) {
        glUniform4fv(v.u.pointPositionRange, GLsizei(selected.size()), &positionRange[0][0]);
        glUniform3fv(v.u.pointRadiance, GLsizei(selected.size()), &radiance[0][0]);
    }
    stats->uniformSets += selected.empty() ? 1 : 3;
}

void GlesRenderer::Impl::BindMaterial(const Material* m, bool softDot) {
    static const Material kDefault;
    if (!m) m = &kDefault;
    if (m->lit() && m->vertexLighting && !m->texture && !softDot) {
        UseVariant(kVertexLit);
    } else {
        UseVariant((m->lit() ? kLit : 0) | (m->texture ? kTextured : 0) | (softDot ? kSoftDot : 0));
    }
    if (m == boundMaterial) return;
    boundMaterial = m;
    const SurfaceUniforms& u = current->u;
    Set(u.color, m->color);
    Set(u.emission, m->emission);
    // Only a fading opaque surface is blended, and then only the fade may show what lies behind it.
    Set(u.opaque, !m->transparent() && edgeFade != kNoEdgeFade ? 1.0f : 0.0f);
    Set(u.uvTransform, glm::vec4(m->textureScale, m->textureOffset));
    if (current->lit) {
        // Worked out once here rather than at every pixel.
        Set(u.shininess, std::exp2(2.0f + 8.0f * m->smoothness));
        Set(u.specularStrength, 0.08f + 0.5f * m->smoothness);
    }
    if (m->texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(m->texture, true));
        ++stats->textureBinds;
    }
}

void GlesRenderer::Impl::SetCull(bool on) {
    if (cullState == int(on)) return;
    cullState = int(on);
    if (on) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void GlesRenderer::Impl::NoteArea(const glm::mat4& toClip, const glm::vec3& centre,
                                  const glm::vec3& halfSize) {
    // The box is clipped to the near plane first: a part behind the eye shades nothing, and a box that
    // reaches behind it (dust around the camera) covers only what its part in front of the plane covers.
    glm::vec4 corners[8];
    bool anyInFront = false;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        corners[corner] = toClip * glm::vec4(centre + sign * halfSize, 1.0f);
        anyInFront = anyInFront || corners[corner].z + corners[corner].w >= 0.0f;
    }
    if (!anyInFront) return;
    glm::vec2 low(1.0f), high(-1.0f);
    auto add = [&](const glm::vec4& clip) {
        // On the near plane of an orthographic view w stays 1; of a perspective one it is the near
        // distance. Only a degenerate projection gives less.
        if (clip.w <= 1.0e-6f) {
            low = glm::vec2(-1.0f);
            high = glm::vec2(1.0f);
            return;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    };
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4& a = corners[corner];
        const float da = a.z + a.w;
        if (da >= 0.0f) add(a);
        // Each of the box's 12 edges once: from a corner to the one differing in a single higher bit.
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (corner & bit) continue;
            const glm::vec4& b = corners[corner | bit];
            const float db = b.z + b.w;
            if ((da >= 0.0f) != (db >= 0.0f)) add(a + (b - a) * (da / (da - db)));
        }
    }
    const glm::vec2 extent =
        glm::max(glm::min(high, 1.0f) - glm::max(low, -1.0f), 0.0f) * 0.5f * viewportSize;
    NotePixels(int64_t(extent.x * extent.y));
}

void GlesRenderer::Impl::NotePixels(int64_t pixels) {
    stats->shadedPixelsEstimate += pixels;
    stats->groups[size_t(group)].shadedPixelsEstimate += pixels;
}

void GlesRenderer::Impl::CountDraw(int64_t triangles) {
    ++stats->drawCalls;
    stats->triangles += triangles;
    GroupStats& counts = stats->groups[size_t(group)];
    ++counts.drawCalls;
    counts.triangles += triangles;
}

DrawGroup GlesRenderer::Impl::GroupOf(const Material* material, const Component& what,
                                      DrawGroup otherwise) const {
    if (material && material->group) return *material->group;
    if (skyCamera) return DrawGroup::Sky;
    for (const Transform* t = what.transform(); t; t = t->parent()) {
        if (t->gameObject()->layer == kTileLayer) return DrawGroup::Tiles;
    }
    if (material && material->mode == MaterialMode::Additive) return DrawGroup::Effects;
    return otherwise;
}

void GlesRenderer::Impl::BlendFor(const Material* m) {
    ++stats->blendChanges;
    if (m && (m->mode == MaterialMode::Transparent || m->mode == MaterialMode::UnlitTransparent)) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        // Additive, and the default for lines and particles; the target's alpha stays as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
}

void GlesRenderer::Impl::DrawSubMesh(const MeshDraw& draw, int subMesh, const Material* material) {
    GpuMesh* gpu = draw.gpu;
    if (subMesh >= int(gpu->subMeshes.size()) || gpu->subMeshes[size_t(subMesh)].second == 0) return;
    if (boundVao != gpu->vao) {
        glBindVertexArray(gpu->vao);
        boundVao = gpu->vao;
        ++stats->vertexArrayBinds;
    }
    BindMaterial(material, false);
    SetCull(material->cull);
    group = GroupOf(material, *draw.renderer, DrawGroup::Ships);
    const glm::mat4& model = draw.model;
    if (material->lit()) {
        SelectLights(draw.centre, draw.radius);
        Set(current->u.normalMatrix, NormalMatrix(model));
    }
    Set(current->u.model, model);
    auto [offset, count] = gpu->subMeshes[size_t(subMesh)];
    if (!material->depthTest) glDisable(GL_DEPTH_TEST);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
    if (!material->depthTest) glEnable(GL_DEPTH_TEST);
    CountDraw(count / 3);
    const auto& [boxCentre, boxHalfSize] = gpu->subMeshBoxes[size_t(subMesh)];
    NoteArea(viewProjection * model, boxCentre, boxHalfSize);
}

void GlesRenderer::Impl::DrawLine(const LineRenderer& line, const glm::vec3& cameraEye) {
    auto ribbon = line.BuildRibbon(cameraEye);
    if (ribbon.size() < 4) return;
    scratch.resize(ribbon.size());
    for (size_t i = 0; i < ribbon.size(); ++i) {
        scratch[i] = {ribbon[i].position, glm::vec3(0.0f, 0.0f, -1.0f), ribbon[i].uv, ribbon[i].color};
    }
    lineStream.Upload(scratch.data(), scratch.size() * sizeof(SurfaceVertex));
    boundVao = lineStream.vao;
    static const Material kLineDefault(MaterialMode::Additive);
    const Material* m = line.material ? line.material.get() : &kLineDefault;
    group = GroupOf(m, line, DrawGroup::Effects);
    BindMaterial(m, false);
    if (m->lit()) SelectLights(glm::vec3(0.0f), 1e30f);
    SetCull(false);
    Set(current->u.model, glm::mat4(1.0f));
    Set(current->u.normalMatrix, glm::mat3(1.0f));
    if (!m->depthTest) glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(scratch.size()));
    if (!m->depthTest) glEnable(GL_DEPTH_TEST);
    CountDraw(int64_t(scratch.size()) - 2);
    ++stats->vertexArrayBinds;
    glm::vec3 low = scratch[0].position, high = low;
    for (const SurfaceVertex& v : scratch) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    NoteArea(viewProjection, 0.5f * (low + high), 0.5f * (high - low));
}

void GlesRenderer::Impl::DrawParticles(const ParticleSystem& system, const Camera& camera) {
    const auto& particles = system.particles();
    if (particles.empty()) return;
    glm::quat rotation = camera.transform()->rotation();
    glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 cameraEye = camera.transform()->position();

    std::vector<size_t> order(particles.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    bool blended = system.material && (system.material->mode == MaterialMode::Transparent ||
                                       system.material->mode == MaterialMode::UnlitTransparent);
    if (blended) {
        // Alpha-blended smoke must go back to front; additive sparks may go in any order.
        std::vector<float> depth(particles.size());
        for (size_t i = 0; i < particles.size(); ++i) {
            depth[i] = glm::dot(system.WorldPosition(particles[i]) - cameraEye, forward);
        }
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return depth[a] > depth[b]; });
    }
    scratch.resize(particles.size() * 4);
    const glm::vec3 normal = -forward;
    for (size_t k = 0; k < order.size(); ++k) {
        const auto& p = particles[order[k]];
        glm::vec3 centre = system.WorldPosition(p);
        float half = 0.5f * system.SizeOf(p);
        glm::vec4 color = system.ColorOf(p);
        glm::vec3 r = right * half, u = up * half;
        SurfaceVertex* v = &scratch[k * 4];
        v[0] = {centre - r - u, normal, {0.0f, 0.0f}, color};
        v[1] = {centre + r - u, normal, {1.0f, 0.0f}, color};
        v[2] = {centre + r + u, normal, {1.0f, 1.0f}, color};
        v[3] = {centre - r + u, normal, {0.0f, 1.0f}, color};
    }
    particleStream.Upload(scratch.data(), scratch.size() * sizeof(SurfaceVertex));
    particleStream.EnsureQuads(particles.size());
    boundVao = particleStream.vao;
    static const Material kParticleDefault(MaterialMode::Additive);
    const Material* m = system.material ? system.material.get() : &kParticleDefault;
    group = GroupOf(m, system, DrawGroup::Effects);
    BindMaterial(m, !m->texture);
    if (m->lit()) SelectLights(glm::vec3(0.0f), 1e30f);
    SetCull(false);
    Set(current->u.model, glm::mat4(1.0f));
    Set(current->u.normalMatrix, glm::mat3(1.0f));
    glDrawElements(GL_TRIANGLES, GLsizei(particles.size() * 6), GL_UNSIGNED_INT, nullptr);
    CountDraw(int64_t(particles.size()) * 2);
    ++stats->vertexArrayBinds;
    for (size_t k = 0; k < scratch.size(); k += 4) {
        NoteArea(viewProjection, 0.5f * (scratch[k].position + scratch[k + 2].position),
                 0.5f * glm::abs(scratch[k + 2].position - scratch[k].position));
    }
}

// ---------------------------------------------------------------------------------------------------------
// UI

void GlesRenderer::Impl::DrawUi(const std::vector<const UiBatch*>& batches, const glm::mat4& uiViewProjection,
                                bool worldSpace) {
    group = DrawGroup::Ui;
    ui.Use();
    glUniform1i(uiTexture, 0);
    glUniform3fv(uiEdgeFade, 1, worldSpace ? &edgeFade[0] : &kNoEdgeFade[0]);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    cullState = 0;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ++stats->programSwitches;
    stats->uniformSets += 2;
    stats->blendChanges += 2;
    for (const UiBatch* batch : batches) {
        if (batch->quads.empty()) continue;
        uiScratch.resize(batch->quads.size() * 4);
        for (size_t q = 0; q < batch->quads.size(); ++q) {
            const UiQuad& quad = batch->quads[q];
            glm::vec2 half = glm::abs(quad.max - quad.min) * 0.5f;
            glm::vec3 shape(half, std::max(quad.cornerRadius, 0.0f));
            // Pictures in memory start at the top row; camera pictures start at the bottom like the quad.
            float v0 = quad.uv.y, v1 = quad.uv.w;
            if (quad.texture && !quad.renderTexture) {
                v0 = 1.0f - v0;
                v1 = 1.0f - v1;
            }
            glm::vec2 min = quad.min, max = quad.max;
            if (quad.fillsWindow && !worldSpace) {
                // Screen-space batches count pixels from the game area's lower left.
                min = -glm::vec2(area.x, area.y);
                max = min + glm::vec2(windowWidth, windowHeight);
            }
            UiVertex* v = &uiScratch[q * 4];
            v[0] = {{min.x, min.y, 0.0f}, {quad.uv.x, v0}, quad.color, {-half.x, -half.y}, shape};
            v[1] = {{max.x, min.y, 0.0f}, {quad.uv.z, v0}, quad.color, {half.x, -half.y}, shape};
            v[2] = {{max.x, max.y, 0.0f}, {quad.uv.z, v1}, quad.color, {half.x, half.y}, shape};
            v[3] = {{min.x, max.y, 0.0f}, {quad.uv.x, v1}, quad.color, {-half.x, half.y}, shape};
        }
        uiStream.Upload(uiScratch.data(), uiScratch.size() * sizeof(UiVertex));
        uiStream.EnsureQuads(batch->quads.size());
        boundVao = uiStream.vao;
        glm::mat4 matrix = worldSpace ? uiViewProjection * batch->canvasToWorld : uiViewProjection;
        glUniformMatrix4fv(uiMatrix, 1, GL_FALSE, &matrix[0][0]);
        ++stats->vertexArrayBinds;
        ++stats->uniformSets;
        // One draw per run of quads that use the same picture and the same bounds: the game area's
        // scissor, or none for a quad over the whole window.
        size_t runStart = 0;
        GLuint runTexture = 0;
        bool runFillsWindow = false;
        auto flush = [&](size_t end) {
            if (end == runStart) return;
            if (!worldSpace) {
                if (runFillsWindow) {
                    glDisable(GL_SCISSOR_TEST);
                } else {
                    glEnable(GL_SCISSOR_TEST);
                }
            }
            glBindTexture(GL_TEXTURE_2D, runTexture);
            glDrawElements(GL_TRIANGLES, GLsizei((end - runStart) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(runStart * 6 * sizeof(uint32_t)));
            CountDraw(int64_t(end - runStart) * 2);
            ++stats->textureBinds;
            for (size_t q = runStart; q < end; ++q) {
                const UiVertex* v = &uiScratch[q * 4];
                NoteArea(matrix, 0.5f * (v[0].position + v[2].position),
                         0.5f * glm::abs(v[2].position - v[0].position));
            }
        };
        for (size_t q = 0; q < batch->quads.size(); ++q) {
            const UiQuad& quad = batch->quads[q];
            GLuint texture =
                quad.renderTexture ? TargetFor(quad.renderTexture)->color : TextureFor(quad.texture);
            const bool fillsWindow = quad.fillsWindow && !worldSpace;
            if (q == 0) {
                runTexture = texture;
                runFillsWindow = fillsWindow;
            } else if (texture != runTexture || fillsWindow != runFillsWindow) {
                flush(q);
                runStart = q;
                runTexture = texture;
                runFillsWindow = fillsWindow;
            }
        }
        flush(batch->quads.size());
    }
    glDisable(GL_BLEND);
    ++stats->blendChanges;
}

// ---------------------------------------------------------------------------------------------------------
// A camera

void GlesRenderer::Impl::ConfineToArea(bool onScreen) {
    if (!onScreen) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The viewport places the picture; the scissor keeps clears (which ignore the viewport) and wide
    // points off the sides.
    glViewport(area.x, area.y, area.width, area.height);
    glScissor(area.x, area.y, area.width, area.height);
    glEnable(GL_SCISSOR_TEST);
}

glm::vec3 GlesRenderer::Impl::EdgeFade(bool onScreen) const {
    if (!onScreen || area.width >= windowWidth) return kNoEdgeFade;
    const float width = std::max(kEdgeFadeShare * float(area.width), 1.0f);
    return {float(area.x), float(area.x + area.width), 1.0f / width};
}

namespace {

// A clip-space squeeze that brings everything a camera's depth lens can move into view back inside the
// plain view volume. The lens's bounds move steadily from the plain view (near) to the lensed one (far),
// so the box around both holds every depth in between.
glm::mat4 LensReach(const Camera::DepthLens& lens, float farClip) {
    if (!lens.active()) return glm::mat4(1.0f);
    // The zoom grows or shrinks steadily with the depth, so its least is at one end of the far field.
    const float least =
        std::min({1.0f, lens.zoomAt(lens.farDepth), lens.zoomAt(lens.flattenUntil), lens.zoomAt(farClip)});
    if (least <= 0.0f) return glm::mat4(1.0f);
    const float halfWidth = 1.0f / least;
    const float low = std::min(-1.0f, (-1.0f - lens.shift) / least);
    const float high = std::max(1.0f, (1.0f - lens.shift) / least);
    const float centre = 0.5f * (low + high), halfHeight = 0.5f * (high - low);
    glm::mat4 squeeze(1.0f);
    squeeze[0][0] = 1.0f / halfWidth;
    squeeze[1][1] = 1.0f / halfHeight;
    squeeze[3][1] = -centre / halfHeight;
    return squeeze;
}

}  // namespace

GlesRenderer::Impl::CameraPass GlesRenderer::Impl::PrepareCamera(Camera& camera, const RenderList& list,
                                                                 const std::vector<const UiBatch*>& worldUi,
                                                                 int screenWidth, int screenHeight) {
    CameraPass pass;
    pass.camera = &camera;
    pass.width = screenWidth;
    pass.height = screenHeight;
    if (camera.targetTexture) {
        pass.framebuffer = TargetFor(camera.targetTexture)->framebuffer;
        pass.width = camera.targetTexture->width();
        pass.height = camera.targetTexture->height();
    }
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    // What may be in view, the lens's reach included: culling and the edge fade's planes go by it.
    const glm::mat4 reach = LensReach(camera.lens, camera.farClipPlane) * pass.viewProjection;
    pass.eye = camera.transform()->position();
    const glm::vec3 forward = camera.transform()->forward();
    pass.edgeFade = EdgeFade(!camera.targetTexture);
    // Opaque surfaces reaching into the fade at the area's edges blend over the sky drawn before them.
    // Blending costs a software rasteriser a read of every pixel, so only those are blended: a renderer
    // wholly on the inner side of the planes where the fade begins is drawn as before.
    pass.fading = pass.edgeFade != kNoEdgeFade;
    if (pass.fading) {
        // Where the fade begins in the camera's clip space, x = k w on the right and -x = k w on the left.
        const float k = 1.0f - 2.0f / (pass.edgeFade.z * float(area.width));
        const glm::mat4 t = glm::transpose(reach);
        for (int side = 0; side < 2; ++side) {
            const glm::vec4 plane = (side == 0 ? t[0] : -t[0]) - k * t[3];
            pass.fadeStarts[side] = plane / glm::length(glm::vec3(plane));
        }
    }

    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - pass.eye, forward); };
    // Renderers wholly outside the view cost a software rasteriser their vertices and triangle setup for
    // nothing, so they are left out here.
    const gles::Frustum frustum(reach);
    for (const MeshRenderer* r : list.meshes) {
        if (!r->mesh || !RenderList::Sees(camera.cullingMask, r->gameObject()->layer)) continue;
        GpuMesh* gpu = Upload(r->mesh);
        glm::mat4 model = r->transform()->localToWorldMatrix();
        glm::vec3 centre(model * glm::vec4(gpu->centre, 1.0f));
        // The Frobenius norm of the model's linear part bounds how far it can stretch any direction,
        // shear included; the lights keep the tighter largest scale they always used.
        glm::mat3 linear(model);
        float stretch = std::sqrt(glm::dot(linear[0], linear[0]) + glm::dot(linear[1], linear[1]) +
                                  glm::dot(linear[2], linear[2]));
        if (!frustum.Sees(centre, gpu->radius * stretch)) continue;
        glm::vec3 scale = glm::abs(r->transform()->lossyScale());
        pass.meshDraws.push_back(
            {r, gpu, model, centre, gpu->radius * std::max(scale.x, std::max(scale.y, scale.z))});
    }
    for (const MeshDraw& d : pass.meshDraws) {
        const MeshRenderer* r = d.renderer;
        const float depth = depthOf(d.centre);
        for (int i = 0; i < r->mesh->subMeshCount(); ++i) {
            const Material* m = r->MaterialFor(i);
            if (!m) continue;
            if (m->transparent()) {
                // Fully transparent: neither blending nor adding changes a pixel.
                if (m->color.a <= 0.0f) continue;
                pass.transparent.push_back({depth, kSubMesh, &d, i});
            } else {
                // By the far side of its bounds: a wide surface (the board's plate, a hull under it) goes
                // after the small things in front of it, though its centre may be nearer than theirs.
                pass.opaque.push_back({depth + d.radius, m, &d, i});
            }
        }
    }
    for (const LineRenderer* l : list.lines) {
        if (l->positionCount() < 2 || !RenderList::Sees(camera.cullingMask, l->gameObject()->layer)) continue;
        glm::vec3 mid = (l->positions().front() + l->positions().back()) * 0.5f;
        if (!l->useWorldSpace) mid = l->transform()->TransformPoint(mid);
        pass.transparent.push_back({depthOf(mid), kLine, l, 0});
    }
    for (const ParticleSystem* p : list.particles) {
        if (p->particleCount() == 0 || !RenderList::Sees(camera.cullingMask, p->gameObject()->layer))
            continue;
        pass.transparent.push_back({depthOf(p->transform()->position()), kParticles, p, 0});
    }
    if (RenderList::Sees(camera.cullingMask, kUiLayer)) {
        for (const UiBatch* batch : worldUi) {
            pass.transparent.push_back({depthOf(glm::vec3(batch->canvasToWorld[3])), kCanvas, batch, 0});
        }
    }

    // Opaque: nearest first (by the far side), so what lies behind fails the depth test before it is shaded;
    // a software rasteriser pays for every pixel it shades, far more than for changing state between draws.
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
        return std::tie(a.depth, a.material, a.subMesh) < std::tie(b.depth, b.material, b.subMesh);
    });
    // Transparent: back to front.
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
    return pass;
}

void GlesRenderer::Impl::BeginCamera(const CameraPass& pass, const RenderList& list) {
    glBindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer);
    glViewport(0, 0, pass.width, pass.height);
    ConfineToArea(!pass.camera->targetTexture);
    glDepthRangef(pass.depthNear, pass.depthFar);
    edgeFade = pass.edgeFade;
    lens = pass.camera->lens.uniform();
    lensDepth = pass.camera->lens.depthUniform();
    viewportSize =
        pass.camera->targetTexture ? glm::vec2(pass.width, pass.height) : glm::vec2(area.width, area.height);
    SetCamera(list, pass.viewProjection, pass.eye, RenderSettings::Current());
    skyCamera = pass.skyUnderOthers;
    boundVao = 0;
    cullState = -1;
    glFrontFace(GL_CW);  // left-handed world: clockwise seen by the viewer is the front
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

template <typename Draw>
void GlesRenderer::Impl::OverSky(const CameraPass& pass, Draw&& draw) {
    const Camera& camera = *pass.camera;
    if (camera.targetTexture) {
        draw(pass.projection, pass.width, pass.height);
        return;
    }
    // The sky goes on past the game area to the window's sides: the same lens over the window's shape
    // shows the camera's own view in the middle, so the stars line up across the edge.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    draw(glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), float(windowWidth) / float(windowHeight),
                               camera.nearClipPlane, camera.farClipPlane),
         windowWidth, windowHeight);
    ConfineToArea(true);
}

bool GlesRenderer::Impl::CopySky(const CameraPass& pass, float time) {
    const glm::vec3 background(pass.camera->backgroundColor);
    bool copied = false;
    OverSky(pass, [&](const glm::mat4& projection, int width, int height) {
        copied =
            starfield.CopyBackdrop(pass.framebuffer, pass.view, projection, background, time, width, height);
    });
    return copied;
}

void GlesRenderer::Impl::DrawSky(const CameraPass& pass, float time, bool behind, bool copied) {
    const glm::vec3 background(pass.camera->backgroundColor);
    group = copied ? DrawGroup::Stars : DrawGroup::Sky;
    int64_t pixels = 0;
    OverSky(pass, [&](const glm::mat4& projection, int width, int height) {
        starfield.Draw(pass.view, projection, background, time, width, height, behind, copied);
        pixels = int64_t(width) * height;
    });
    CountDraw(0);
    if (!copied) NotePixels(pixels);
}

void GlesRenderer::Impl::DrawOpaque(const CameraPass& pass) {
    if (pass.fading)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    auto reachesFade = [&](const MeshDraw& d) {
        for (const glm::vec4& plane : pass.fadeStarts) {
            if (glm::dot(glm::vec3(plane), d.centre) + plane.w > -d.radius) return true;
        }
        return false;
    };
    int blendState = 0;
    for (const OpaqueItem& o : pass.opaque) {
        if (pass.fading && int(reachesFade(*o.draw)) != blendState) {
            blendState ^= 1;
            ++stats->blendChanges;
            if (blendState) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
        }
        DrawSubMesh(*o.draw, o.subMesh, o.material);
    }
    glDisable(GL_BLEND);
}

void GlesRenderer::Impl::DrawTransparent(const CameraPass& pass) {
    // Blended, testing depth without writing it.
    glEnable(GL_BLEND);
    ++stats->blendChanges;
    glDepthMask(GL_FALSE);
    for (const TransparentItem& item : pass.transparent) {
        switch (item.kind) {
            case kSubMesh: {
                auto* d = static_cast<const MeshDraw*>(item.what);
                const Material* m = d->renderer->MaterialFor(item.subMesh);
                BlendFor(m);
                DrawSubMesh(*d, item.subMesh, m);
                break;
            }
            case kLine: {
                auto* l = static_cast<const LineRenderer*>(item.what);
                BlendFor(l->material.get());
                DrawLine(*l, pass.eye);
                break;
            }
            case kParticles: {
                auto* p = static_cast<const ParticleSystem*>(item.what);
                BlendFor(p->material.get());
                DrawParticles(*p, *pass.camera);
                break;
            }
            case kCanvas: {
                DrawUi({static_cast<const UiBatch*>(item.what)}, pass.viewProjection, true);
                glEnable(GL_BLEND);
                ++stats->blendChanges;
                current = nullptr;
                break;
            }
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats->blendChanges;
}

void GlesRenderer::Impl::DrawCameras(std::vector<CameraPass>& passes, const RenderList& list, float time,
                                     std::optional<bool> frontSkyCopied) {
    if (passes.empty()) return;
    // Each camera after the first draws in front of all before it. Rather than clearing the depth
    // buffer between them, each takes its own slice of the depth range, nearer than the one before.
    const float share = 1.0f / float(passes.size());
    for (size_t i = 0; i < passes.size(); ++i) {
        passes[i].depthFar = 1.0f - share * float(i);
        passes[i].depthNear = i + 1 == passes.size() ? 0.0f : passes[i].depthFar - share;
        passes[i].skyUnderOthers = i == 0 && passes.size() > 1 && passes[i].camera->drawStarfield;
    }
    auto clear = [&](const CameraPass& pass) {
        if (!pass.clearMask) return;
        const Camera& camera = *pass.camera;
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                     camera.backgroundColor.a);
        glClear(pass.clearMask);
        ++stats->clears;
    };

    // A sky under cameras that only draw over it (the battle's board and ships over its scenery) goes in
    // after everything opaque, tested against the far plane, so the pixels they cover are shaded once,
    // not twice; a backdrop that can be copied is copied first all the same (a copy costs next to nothing
    // a pixel), and then only the nearer stars go in behind. A lone camera mostly shows sky (the menus):
    // there the depth test costs more on every pixel than it saves, so it keeps the plain order. So do opaque
    // surfaces that blend into the area's edges, which need the sky under them already, and a later camera
    // that clears or draws its own sky.
    bool skyBehind = passes.size() > 1 && passes.front().camera->drawStarfield;
    for (size_t i = 0; i < passes.size(); ++i) {
        const Camera& camera = *passes[i].camera;
        if (passes[i].fading || (i > 0 && (camera.clearColor || camera.drawStarfield))) skyBehind = false;
    }
    if (skyBehind) {
        // A backdrop that can be copied goes down first, under everything, as the camera's clear would.
        // (A sky camera clears no colour, so its depth clear can follow the copy.)
        BeginCamera(passes.front(), list);
        const bool copied = frontSkyCopied ? *frontSkyCopied : CopySky(passes.front(), time);
        clear(passes.front());
        // The nearest camera's surfaces first, so what they hide is never shaded.
        for (size_t i = passes.size(); i-- > 0;) {
            BeginCamera(passes[i], list);
            if (i > 0) clear(passes[i]);
            DrawOpaque(passes[i]);
        }
        FlushPart();
        BeginCamera(passes.front(), list);
        DrawSky(passes.front(), time, true, copied);
        for (CameraPass& pass : passes) {
            BeginCamera(pass, list);
            DrawTransparent(pass);
        }
    } else {
        for (CameraPass& pass : passes) {
            BeginCamera(pass, list);
            bool copied = false;
            if (pass.camera->drawStarfield) {
                const bool front = &pass == &passes.front();
                copied = front && frontSkyCopied ? *frontSkyCopied : CopySky(pass, time);
            }
            clear(pass);
            if (pass.camera->drawStarfield) {
                DrawSky(pass, time, false, copied);
                BeginCamera(pass, list);
            }
            DrawOpaque(pass);
            DrawTransparent(pass);
        }
    }
    glDepthRangef(0.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------------------

GlesRenderer::Stats& GlesRenderer::Stats::operator+=(const Stats& frame) {
    drawCalls += frame.drawCalls;
    meshUploads += frame.meshUploads;
    textureUploads += frame.textureUploads;
    triangles += frame.triangles;
    uniformSets += frame.uniformSets;
    vertexArrayBinds += frame.vertexArrayBinds;
    blendChanges += frame.blendChanges;
    programSwitches += frame.programSwitches;
    textureBinds += frame.textureBinds;
    clears += frame.clears;
    flushes += frame.flushes;
    shadedPixelsEstimate += frame.shadedPixelsEstimate;
    for (size_t g = 0; g < groups.size(); ++g) {
        groups[g].drawCalls += frame.groups[g].drawCalls;
        groups[g].triangles += frame.groups[g].triangles;
        groups[g].shadedPixelsEstimate += frame.groups[g].shadedPixelsEstimate;
    }
    return *this;
}

GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
GlesRenderer::~GlesRenderer() = default;

std::unique_ptr<GlesRenderer> GlesRenderer::Create(std::string* error) {
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer());
    renderer->impl_->stats = &renderer->stats_;
    if (!renderer->impl_->Build(error)) return nullptr;
    return renderer;
}

void GlesRenderer::ContextLost() {
    if (!impl_) return;
    impl_->Forget();
    impl_.reset();
}

bool GlesRenderer::ContextRestored(std::string* error) {
    // Names from before are worthless even in the same context given back: nothing of them is kept.
    ContextLost();
    auto fresh = std::make_unique<Impl>();
    fresh->stats = &stats_;
    // The sky learns the window's own framebuffer from what is bound while it builds.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!fresh->Build(error)) return false;
    impl_ = std::move(fresh);
    ++contextsRestored_;
    return true;
}

void GlesRenderer::Render(Engine& engine) {
    stats_ = {};
    // Between a lost context and its return there is nothing to draw with.
    if (!impl_) return;
    Impl& r = *impl_;
    RenderList list = RenderList::Gather(engine);
    std::vector<UiBatch> collected = CollectUi(engine);
    std::vector<const UiBatch*> worldUi, screenUi;
    auto sortUi = [&](const UiBatch& batch) { (batch.worldSpace ? worldUi : screenUi).push_back(&batch); };
    for (const UiBatch& batch : collected) sortUi(batch);
    for (const QuadOverlay* overlay : list.overlays) {
        for (const UiBatch& batch : overlay->batches) sortUi(batch);
    }

    const int width = engine.screenWidth(), height = engine.screenHeight();
    r.area = engine.gameArea();
    r.windowWidth = std::max(engine.windowWidth(), 1);
    r.windowHeight = std::max(engine.windowHeight(), 1);
    const float time = float(engine.time());
    // Pictures are drawn only when something shows them this frame: the menus keep several model
    // cameras that are hidden most of the time.
    std::unordered_set<uint64_t> shownPictures;
    auto notePictures = [&](const std::vector<const UiBatch*>& batches) {
        for (const UiBatch* batch : batches) {
            for (const UiQuad& quad : batch->quads) {
                if (quad.renderTexture) shownPictures.insert(quad.renderTexture->id());
            }
        }
    };
    notePictures(worldUi);
    notePictures(screenUi);
    // Pictures first, each on its own target, so the screen's cameras show this frame's.
    std::vector<Impl::CameraPass> onScreen;
    for (Camera* camera : list.cameras) {
        if (camera->targetTexture && !shownPictures.count(camera->targetTexture->id())) continue;
        Impl::CameraPass pass = r.PrepareCamera(*camera, list, worldUi, width, height);
        const bool clearsColor = camera->clearColor && !camera->drawStarfield;
        if (camera->targetTexture) {
            pass.clearMask = GLbitfield(GL_DEPTH_BUFFER_BIT) | (clearsColor ? GL_COLOR_BUFFER_BIT : 0);
            std::vector<Impl::CameraPass> picture;
            picture.push_back(std::move(pass));
            r.DrawCameras(picture, list, time);
        } else {
            // The screen's depth was cleared above; cameras after the first draw in nearer depth slices.
            if (clearsColor) pass.clearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            onScreen.push_back(std::move(pass));
        }
    }
    // The screen starts black, so parts no camera covers never show an old frame, unless the first camera's
    // sky is copied over all of it: that copy goes first, before the clear, so that it is the first thing
    // on the screen this frame and a driver need not finish anything else before copying.
    std::optional<bool> skyCopied;
    if (!onScreen.empty() && onScreen.front().camera->drawStarfield)
        skyCopied = r.CopySky(onScreen.front(), time);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, r.windowWidth, r.windowHeight);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(skyCopied.value_or(false) ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ++stats_.clears;
    if (skyCopied.value_or(false)) r.FlushPart();
    r.DrawCameras(onScreen, list, time, skyCopied);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.ConfineToArea(true);
    glDisable(GL_DEPTH_TEST);
    // Screen-space UI is laid out in the game area, but a veil over it (a panel's dimming) spreads over the
    // whole window: the viewport takes the window, the scissor keeps everything else in the area.
    glViewport(0, 0, r.windowWidth, r.windowHeight);
    r.viewportSize = glm::vec2(r.windowWidth, r.windowHeight);
    const glm::vec2 low = -glm::vec2(r.area.x, r.area.y);
    const glm::mat4 pixels =
        glm::ortho(low.x, low.x + float(r.windowWidth), low.y, low.y + float(r.windowHeight), -1.0f, 1.0f);
    r.DrawUi(screenUi, pixels, false);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    r.boundVao = 0;

    if (++r.frame % kSweepInterval == 0) r.Sweep();
    total_ += stats_;
    ++framesRendered_;
}

std::vector<uint8_t> GlesRenderer::ReadScreen(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; pictures start at the top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(&pixels[size_t(height - 1 - y) * row], row, &flipped[size_t(y) * row]);
    }
    return flipped;
}

}  // namespace engine
