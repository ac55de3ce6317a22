// Ray casts through the pointer in a scene laid out like the editor's: about 4,500 paint tiles in a
// dozen rectangles under turned parents, a large backdrop behind them and a camera 10 units away.

#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace Engine;

constexpr int kRectangles = 12;
constexpr int kColumns = 25;
constexpr int kRows = 15;  // 12 x 25 x 15 = 4,500 tiles
constexpr float kSpacing = 0.2f;

struct ModelScene {
    Runtime runtime;
    SceneObject* model = nullptr;
    std::vector<SceneObject*> faces;
    SceneObject* backdrop = nullptr;
    SceneObject* aimedTile = nullptr;
    Camera* camera = nullptr;
    PhysicsWorld* world = nullptr;

    ModelScene() {
        Runtime::Batch batch(runtime);
        model = &runtime.CreateObject("model");
        for (int f = 0; f < kRectangles; ++f) {
            // A 4 x 3 spread of faces, each turned a little, like a figure's sides laid out.
            SceneObject& face = runtime.CreateObject("face", &model->transform());
            int gridColumn = f % 4, gridRow = f / 4;
            face.transform().SetLocalPosition(
                {(static_cast<float>(gridColumn) - 1.5f) * 5.3f, (static_cast<float>(gridRow) - 1.0f) * 3.3f, 0.0f});
            face.transform().SetLocalEulerAngles(
                {static_cast<float>(f % 3 - 1) * 20.0f, (static_cast<float>(gridColumn) - 1.5f) * 20.0f, 0.0f});
            faces.push_back(&face);
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kColumns; ++column) {
                    SceneObject& tile = runtime.CreateObject("tile", &face.transform());
                    tile.tag = "PaintTile";
                    tile.transform().SetLocalPosition({(static_cast<float>(column) - (kColumns - 1) * 0.5f) * kSpacing,
                                                       (static_cast<float>(row) - (kRows - 1) * 0.5f) * kSpacing,
                                                       0.0f});
                    tile.transform().SetLocalScale({kSpacing, kSpacing, 1.0f});
                    tile.AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1, 1, 0));
                    if (f == 5 && row == kRows / 2 && column == kColumns / 3) aimedTile = &tile;
                }
            }
        }
        backdrop = &runtime.CreateObject("backdrop");
        backdrop->transform().SetPosition({0, 0, 30});
        backdrop->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(200, 200, 1));

        SceneObject& eye = runtime.CreateObject("camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        world = &runtime.GetService<PhysicsWorld>();
    }

    Ray PointerAt(const glm::vec3& world) const {
        return camera->ScreenPointToRay(glm::vec2(camera->WorldToScreenPoint(world)));
    }
};

void BM_RaycastHitsTile(benchmark::State& state) {
    ModelScene scene;
    Ray ray = scene.PointerAt(scene.aimedTile->transform().position());
    auto first = scene.world->Raycast(ray);
    if (!first || first->gameObject != scene.aimedTile) return state.SkipWithError("pointer misses the tile");
    for (auto _ : state) benchmark::DoNotOptimize(scene.world->Raycast(ray));
}
BENCHMARK(BM_RaycastHitsTile)->Unit(benchmark::kMicrosecond);

void BM_RaycastMissesOntoBackdrop(benchmark::State& state) {
    ModelScene scene;
    Ray ray = scene.camera->ScreenPointToRay({10, 10});
    auto first = scene.world->Raycast(ray);
    if (!first || first->gameObject != scene.backdrop) return state.SkipWithError("pointer misses the backdrop");
    for (auto _ : state) benchmark::DoNotOptimize(scene.world->Raycast(ray));
}
BENCHMARK(BM_RaycastMissesOntoBackdrop)->Unit(benchmark::kMicrosecond);

// The pointer anywhere over the model: the average over many pixels.
void BM_RaycastAcrossTheModel(benchmark::State& state) {
    ModelScene scene;
    std::mt19937 random(7);
    std::vector<Ray> rays;
    for (int i = 0; i < 256; ++i) {
        glm::vec2 pixel(std::uniform_real_distribution<float>(0, 1280)(random),
                        std::uniform_real_distribution<float>(0, 720)(random));
        rays.push_back(scene.camera->ScreenPointToRay(pixel));
    }
    size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(scene.world->Raycast(rays[next++ % rays.size()]));
}
BENCHMARK(BM_RaycastAcrossTheModel)->Unit(benchmark::kMicrosecond);

// One face (375 tiles) moves, then the pointer casts: refit plus cast.
void BM_RaycastAfterFaceMoves(benchmark::State& state) {
    ModelScene scene;
    Ray ray = scene.PointerAt(scene.aimedTile->transform().position());
    Transform& face = scene.faces[0]->transform();
    glm::vec3 home = face.localPosition();
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset == 0.0f ? 0.01f : 0.0f;
        face.SetLocalPosition(home + glm::vec3(offset, 0, 0));
        benchmark::DoNotOptimize(scene.world->Raycast(ray));
    }
}
BENCHMARK(BM_RaycastAfterFaceMoves)->Unit(benchmark::kMicrosecond);

// The whole model turns (every tile moves), then the pointer casts.
void BM_RaycastAfterModelTurns(benchmark::State& state) {
    ModelScene scene;
    Ray ray = scene.PointerAt(scene.aimedTile->transform().position());
    float yaw = 0.0f;
    for (auto _ : state) {
        yaw = yaw == 0.0f ? 1.0f : 0.0f;
        scene.model->transform().SetLocalEulerAngles({0, yaw, 0});
        benchmark::DoNotOptimize(scene.world->Raycast(ray));
    }
}
BENCHMARK(BM_RaycastAfterModelTurns)->Unit(benchmark::kMicrosecond);

// A tile leaves (its object deactivated) or comes back, then the pointer casts: its place in the
// tree is vacated or taken again, no rebuild.
void BM_RaycastAfterTileToggles(benchmark::State& state) {
    ModelScene scene;
    Ray ray = scene.PointerAt(scene.aimedTile->transform().position());
    bool active = true;
    for (auto _ : state) {
        active = !active;
        scene.aimedTile->SetActive(active);
        benchmark::DoNotOptimize(scene.world->Raycast(ray));
    }
}
BENCHMARK(BM_RaycastAfterTileToggles)->Unit(benchmark::kMicrosecond);

// A tile the tree has never held joins, then the pointer casts: a full rebuild. Two tiles take
// turns, so each one's place is always from an older tree.
void BM_RaycastAfterNewTileJoins(benchmark::State& state) {
    ModelScene scene;
    Ray ray = scene.PointerAt(scene.aimedTile->transform().position());
    SceneObject* turns[] = {scene.aimedTile, &scene.runtime.CreateObject("spare")};
    turns[1]->AddComponent<BoxCollider>();
    turns[1]->SetActive(false);
    (void)scene.world->Raycast(ray);
    int next = 0;
    for (auto _ : state) {
        turns[next]->SetActive(false);
        next ^= 1;
        turns[next]->SetActive(true);
        benchmark::DoNotOptimize(scene.world->Raycast(ray));
    }
    state.counters["builds"] = static_cast<double>(scene.world->stats().builds);
}
BENCHMARK(BM_RaycastAfterNewTileJoins)->Unit(benchmark::kMicrosecond);

}  // namespace
