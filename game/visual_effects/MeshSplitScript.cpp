#include "game/visual_effects/MeshSplitScript.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace game {

using engine::GameObject;
using engine::Mesh;

namespace {

constexpr int kSplitPasses = 5;
constexpr int kBlowPasses = 100;
// A sub-mesh with fewer indices than this ends a split after its pass, and a blow-up before it.
constexpr int kSmallSubMesh = 50;
// Fragments are drawn from both sides: the triangle and its reverse.
const std::vector<uint32_t> kFragmentTriangles{0, 1, 2, 2, 1, 0};
constexpr float kFragmentScale = 3.0f;
constexpr float kMinForce = 100.0f;
constexpr float kMaxForce = 150.0f;
constexpr int kMinRadius = 50;
constexpr int kRadiusLimit = 100;  // excluded
constexpr float kFragmentSeconds = 5.0f;

}  // namespace

MeshSplitScript::MeshSplitScript(const MeshSplitScript& other)
    : Component(other), coolDown(other.coolDown), tearable(other.tearable) {}

void MeshSplitScript::Update() {
    // The keyboard test split is a development key: a developer's run only (--dev).
    if (!engine::Engine::Current().options().developerKeys) return;
    const float now = engine::Time::time();
    if (now > float(coolDown) && engine::Input::GetKey("s")) {
        SplitMesh();
        coolDown = int(now) + 1;
    }
}

void MeshSplitScript::SplitMesh() {
    Cut cut;
    if (!beginCut(cut)) return;
    for (int counter = 0;; ++counter) {
        // A small sub-mesh is still cut, but ends the split.
        if (pass(cut, SmallSubMesh::Cut) < kSmallSubMesh || counter == kSplitPasses - 1) break;
    }
    endCut(cut);
}

void MeshSplitScript::BlowMesh() {
    Cut cut;
    if (!beginCut(cut)) return;
    for (int i = 0; i < kBlowPasses; ++i) {
        if (pass(cut, SmallSubMesh::Stop) < kSmallSubMesh) break;
    }
    endCut(cut);
}

void MeshSplitScript::ClearFragments() {
    for (const engine::Ref<GameObject>& fragment : fragments_) {
        if (fragment) engine::Object::Destroy(fragment.get());
    }
    fragments_.clear();
}

bool MeshSplitScript::beginCut(Cut& cut) {
    cut.renderer = GetComponent<engine::MeshRenderer>();
    if (!cut.renderer || !cut.renderer->mesh || cut.renderer->mesh->subMeshCount() == 0) return false;
    if (cut.renderer->mesh != ownMesh_) {
        ownMesh_ = std::make_shared<Mesh>(tearable && tearable->subMeshCount() > 0 ? *tearable
                                                                                   : *cut.renderer->mesh);
        cut.renderer->mesh = ownMesh_;
    }
    cut.mesh = ownMesh_.get();
    cut.fragmentTemplate = GameObject::Create("MeshFragment");
    std::erase_if(fragments_, [](const engine::Ref<GameObject>& f) { return !f; });
    return true;
}

void MeshSplitScript::endCut(Cut& cut) {
    // Every fragment is a copy, so the empty original has done its work; one per call would pile up.
    engine::Object::Destroy(cut.fragmentTemplate);
    cut.mesh->MarkChanged();
}

int MeshSplitScript::pass(const Cut& cut, SmallSubMesh small) {
    Mesh& mesh = *cut.mesh;
    // The integer part of a real drawn with both bounds included: the last sub-mesh comes up only when
    // the draw lands on the upper bound itself.
    const int s = int(engine::Random::Range(0.0f, float(mesh.subMeshCount() - 1)));
    std::vector<uint32_t>& list = mesh.subMeshes[size_t(s)];
    const int n = int(list.size());
    if (small == SmallSubMesh::Stop && n < kSmallSubMesh) return n;
    engine::Log("indices.Length {}", n);
    // Fewer than three indices hold no run to tear out.
    if (n < 3) return n;

    // Any position, not only the first index of a triangle: a run across two triangles is torn out as
    // well, and what follows it in the list then pairs up into new triangles.
    const int a = engine::Random::Range(0, n - 2);
    const uint32_t corners[3] = {list[size_t(a)], list[size_t(a) + 1], list[size_t(a) + 2]};
    const bool touchesVertexZero = std::find(std::begin(corners), std::end(corners), 0u) != std::end(corners);
    const bool inMesh = std::all_of(std::begin(corners), std::end(corners),
                                    [&](uint32_t i) { return i < mesh.vertices.size(); });
    if (touchesVertexZero || !inMesh) return n;

    throwFragment(cut, s, corners);
    list.erase(list.begin() + a, list.begin() + a + 3);
    return n;
}

void MeshSplitScript::throwFragment(const Cut& cut, int subMesh, const uint32_t (&corners)[3]) {
    const Mesh& source = *cut.mesh;
    auto piece = std::make_shared<Mesh>();
    piece->name = source.name + " fragment";
    for (uint32_t i : corners) {
        piece->vertices.push_back(source.vertices[i]);
        if (i < source.normals.size()) piece->normals.push_back(source.normals[i]);
        if (i < source.uv.size()) piece->uv.push_back(source.uv[i]);
        if (i < source.colors.size()) piece->colors.push_back(source.colors[i]);
    }
    // A stream the source only has in part would not match the three vertices.
    if (piece->normals.size() != 3) piece->normals.clear();
    if (piece->uv.size() != 3) piece->uv.clear();
    if (piece->colors.size() != 3) piece->colors.clear();
    piece->subMeshes = {kFragmentTriangles};

    engine::Transform* from = transform();
    const glm::vec3 at = from->position();
    GameObject* fragment = engine::Instantiate(*cut.fragmentTemplate, at, from->rotation());
    fragment->transform()->localScale = from->localScale * kFragmentScale;

    const auto& materials = cut.renderer->materials;
    std::shared_ptr<engine::Material> material;
    if (!materials.empty()) material = materials[std::min(size_t(subMesh), materials.size() - 1)];
    fragment->AddComponent<engine::MeshRenderer>(piece, material);
    // After the renderer, so the collider can take its size from the fragment's mesh.
    fragment->AddComponent<engine::BoxCollider>();
    auto* body = fragment->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    const float force = engine::Random::Range(kMinForce, kMaxForce);
    const float radius = float(engine::Random::Range(kMinRadius, kRadiusLimit));
    body->AddExplosionForce(force, at, radius);
    engine::Object::Destroy(fragment, kFragmentSeconds);
    fragments_.emplace_back(fragment);
}

}  // namespace game
