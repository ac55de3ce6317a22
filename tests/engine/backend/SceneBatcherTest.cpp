/*
 * Checks how SceneBatcher packs the renderers of a RenderList into one vertex and index array per
 * material, and how it keeps those arrays current from one frame to the next. Tests add quad
 * tiles, let Update read the list, and then look up a renderer's slot to find its part of the
 * batch. An update either rebuilds the layout or writes in place and records dirty ranges.
 * MarkUploaded ends a frame, so tests that inspect dirty ranges call Update directly, while those
 * that just need the frame finished call Frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/backend/SceneBatcher.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderList.h"
#include "support/GlmExpect.h"

namespace Engine {
namespace {

using Range = SceneBatcher::Range;

// Members are built in declaration order, so runtime has to stay above list, which is a reference
// into it. GoogleTest makes a new fixture for each test, so no slots or batches carry over between
// tests.
struct SceneBatcherTest : ::testing::Test {
    Runtime runtime;
    RenderList& list = runtime.GetService<RenderList>();
    SceneBatcher batcher;
    std::shared_ptr<Material> red = std::make_shared<Material>("red");
    std::shared_ptr<Material> blue = std::make_shared<Material>("blue", Material::Shading::Color);

    // The position is local to parent, so it equals the world position just for tiles without one.
    // Each call asks for its own Mesh::Quad(), because the repaint tests count on one tile's
    // colours changing without touching its neighbours.
    MeshRenderer& AddTile(glm::vec3 position, std::shared_ptr<Material> material, Color color = Color::White(),
                          Transform* parent = nullptr) {
        SceneObject& object = runtime.CreateObject("tile", parent);
        object.transform().SetLocalPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>(Mesh::Quad(), std::move(material));
        renderer.mesh->SetAllColors(color);
        return renderer;
    }

    // Goes from the renderer to its slot and from the slot's batch index to the batch. It returns
    // a reference and not a copy, so that tests can compare addresses to tell whether two
    // renderers share a batch.
    const SceneBatcher::Batch& BatchOf(const MeshRenderer& renderer) {
        const SceneBatcher::Slot* slot = batcher.SlotOf(renderer);
        EXPECT_NE(slot, nullptr);
        return batcher.batches().at(slot->batch);
    }

    // The renderer's vertices as the batch holds them.
    std::vector<SceneBatcher::Vertex> VerticesOf(const MeshRenderer& renderer) {
        const SceneBatcher::Slot* slot = batcher.SlotOf(renderer);
        // A renderer that isn't batched gives an empty vector, which ExpectWorldGeometry then
        // reports as a size mismatch for a mesh that has vertices.
        if (!slot) return {};
        const auto& vertices = batcher.batches()[slot->batch].vertices;
        // Copies the slot's half-open range: firstVertex 4 with vertexCount 4 gives vertices 4 to
        // 7. Being a copy, the result keeps its values when a later Update rewrites the batch.
        return {vertices.begin() + slot->firstVertex, vertices.begin() + slot->firstVertex + slot->vertexCount};
    }

    void ExpectWorldGeometry(const MeshRenderer& renderer) {
        auto vertices = VerticesOf(renderer);
        // The loop indexes the mesh's arrays by the batch's vertex count, so a mismatch has to end
        // the helper here. The assertion leaves this helper but not the calling test.
        ASSERT_EQ(vertices.size(), renderer.mesh->vertexCount());
        for (size_t i = 0; i < vertices.size(); ++i) {
            // Positions are compared with a tolerance because they went through the transform. The
            // uv and colour below are plain copies and must match exactly.
            ExpectNear(vertices[i].position, renderer.transform().TransformPoint(renderer.mesh->vertices()[i]));
            EXPECT_EQ(vertices[i].uv, renderer.mesh->uv()[i]);
            EXPECT_EQ(vertices[i].color, renderer.mesh->colors()[i]);
        }
    }

    // Update, then pretend the GL side uploaded everything.
    SceneBatcher::Stats Frame() {
        // Held by value, so the counts stay readable after MarkUploaded and after later updates.
        SceneBatcher::Stats stats = batcher.Update(list);
        batcher.MarkUploaded();
        return stats;
    }
};

TEST_F(SceneBatcherTest, GroupsVisibleRenderersByMaterial) {
    std::vector<MeshRenderer*> reds, blues;
    // The material is called red but the vertices are painted green, so the geometry check would
    // notice vertex colours that were left at the default white.
    for (int i = 0; i < 3; ++i) reds.push_back(&AddTile({float(i), 0, 0}, red, Color::Green()));
    for (int i = 0; i < 2; ++i) blues.push_back(&AddTile({float(i), 2, 1}, blue));
    // A renderer without a material is still drawn, in a batch whose material is null. A missing
    // mesh or one without vertices, as in the next two objects, gets no slot at all. That makes
    // three batches: red, blue and null.
    MeshRenderer& unlit = AddTile({5, 5, 5}, nullptr);
    auto& meshless = runtime.CreateObject("no mesh").AddComponent<MeshRenderer>();
    auto& empty = runtime.CreateObject("empty").AddComponent<MeshRenderer>(std::make_shared<Mesh>(), red);

    const SceneBatcher::Stats& stats = batcher.Update(list);
    EXPECT_TRUE(stats.rebuilt);
    EXPECT_TRUE(batcher.layoutChanged());
    ASSERT_EQ(batcher.batches().size(), 3u);

    // The one-element vector in the last entry is a temporary. Brace initialisation binds it to
    // the reference member and keeps it alive as long as groups.
    const struct {
        const std::vector<MeshRenderer*>& renderers;
        const Material* material;
    } groups[] = {{reds, red.get()}, {blues, blue.get()}, {{&unlit}, nullptr}};
    for (const auto& group : groups) {
        const SceneBatcher::Batch& batch = BatchOf(*group.renderers.front());
        EXPECT_EQ(batch.material, group.material);
        // A quad has 4 vertices and 6 indices, so the three red tiles must give 12 vertices and 18
        // indices.
        EXPECT_EQ(batch.vertices.size(), 4 * group.renderers.size());
        EXPECT_EQ(batch.indices.size(), 6 * group.renderers.size());
        for (MeshRenderer* renderer : group.renderers) {
            EXPECT_EQ(&BatchOf(*renderer), &batch);
            ExpectWorldGeometry(*renderer);
            const SceneBatcher::Slot& slot = *batcher.SlotOf(*renderer);
            for (uint32_t i = 0; i < slot.indexCount; ++i) {
                // Mesh indices count from the mesh's own first vertex, batch indices from the
                // start of the batch. In a slot with firstVertex 4, mesh index 2 must become 6.
                EXPECT_EQ(batch.indices[slot.firstIndex + i], slot.firstVertex + renderer->mesh->triangles()[i]);
            }
        }
    }
    EXPECT_EQ(batcher.SlotOf(meshless), nullptr);
    EXPECT_EQ(batcher.SlotOf(empty), nullptr);

    batcher.MarkUploaded();
    // Nothing changed since the last update, so this one must neither rebuild nor write, and the
    // layout flag must have dropped.
    const SceneBatcher::Stats& again = batcher.Update(list);
    EXPECT_FALSE(again.rebuilt);
    EXPECT_EQ(again.positionWrites + again.colorWrites, 0);
    EXPECT_FALSE(batcher.layoutChanged());
}

TEST_F(SceneBatcherTest, RepaintDirtiesOnlyThatRenderersColours) {
    std::vector<MeshRenderer*> tiles;
    // Tiles 0 to 3 go into the red batch, 4 and 5 into the blue one. Repainting tile 2 can then
    // show that the other batch stays untouched.
    for (int i = 0; i < 6; ++i) tiles.push_back(&AddTile({float(i), 0, 0}, i < 4 ? red : blue));
    Frame();
    std::vector<SceneBatcher::Vertex> before = VerticesOf(*tiles[2]);

    tiles[2]->mesh->SetAllColors(Color::Blue());
    SceneBatcher::Stats stats = batcher.Update(list);
    EXPECT_FALSE(stats.rebuilt);
    EXPECT_EQ(stats.colorWrites, 1);
    EXPECT_EQ(stats.positionWrites, 0);
    EXPECT_FALSE(batcher.layoutChanged());
    const SceneBatcher::Slot& slot = *batcher.SlotOf(*tiles[2]);
    // The range is in vertices, not bytes or renderers: the four of this tile's quad and none of
    // its neighbours'.
    EXPECT_EQ(BatchOf(*tiles[2]).dirtyVertices, (std::vector<Range>{{slot.firstVertex, 4}}));
    EXPECT_TRUE(BatchOf(*tiles[2]).dirtyIndices.empty());
    EXPECT_TRUE(BatchOf(*tiles[5]).dirtyVertices.empty());
    std::vector<SceneBatcher::Vertex> after = VerticesOf(*tiles[2]);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].color, Color::Blue());
        EXPECT_EQ(after[i].position, before[i].position);
    }

    // Painting the colour it already has changes nothing.
    batcher.MarkUploaded();
    tiles[2]->mesh->SetAllColors(Color::Blue());
    EXPECT_EQ(batcher.Update(list).colorWrites, 0);

    // Moved and repainted in one frame: its four vertices are uploaded once.
    tiles[2]->transform().SetPosition({2, 1, 0});
    tiles[2]->mesh->SetAllColors(Color::Red());
    stats = batcher.Update(list);
    // The counters count renderers, one for the move and one for the repaint. Both fall on the
    // same four vertices, so the range below stays at 4 and doesn't become 8.
    EXPECT_EQ(stats.positionWrites, 1);
    EXPECT_EQ(stats.colorWrites, 1);
    EXPECT_EQ(BatchOf(*tiles[2]).dirtyVertices, (std::vector<Range>{{slot.firstVertex, 4}}));
}

TEST_F(SceneBatcherTest, MovingRewritesPositionsInWorldSpace) {
    SceneObject& face = runtime.CreateObject("face");
    MeshRenderer& a = AddTile({0, 0, 0}, red, Color::White(), &face.transform());
    MeshRenderer& b = AddTile({1, 0, 0}, red, Color::White(), &face.transform());
    MeshRenderer& still = AddTile({0, 3, 0}, red);
    Frame();

    a.transform().SetLocalPosition({0, 0, 2});
    SceneBatcher::Stats stats = Frame();
    EXPECT_EQ(stats.positionWrites, 1);
    EXPECT_EQ(stats.colorWrites, 0);
    // Marking as uploaded clears the dirty state but leaves the vertices in place, so the geometry
    // can still be read after Frame.
    ExpectWorldGeometry(a);

    // Turning the parent moves both children, in world space.
    face.transform().SetLocalEulerAngles({0, 30, 10});
    face.transform().SetLocalScale({2, 2, 1});
    stats = batcher.Update(list);
    EXPECT_FALSE(stats.rebuilt);
    // The parent was changed twice, by rotation and by scale, yet each child counts once. The tile
    // outside the parent isn't rewritten.
    EXPECT_EQ(stats.positionWrites, 2);
    ExpectWorldGeometry(a);
    ExpectWorldGeometry(b);
    ExpectWorldGeometry(still);
    // All three tiles share the red batch, so this covers the moved ones too: a move changes
    // positions but no index.
    EXPECT_TRUE(BatchOf(still).dirtyIndices.empty());
}

TEST_F(SceneBatcherTest, RenderersLeavingAndJoiningRebuildTheLayout) {
    std::vector<MeshRenderer*> tiles;
    for (int i = 0; i < 4; ++i) tiles.push_back(&AddTile({float(i), 0, 0}, red));
    Frame();

    // Hiding the object takes its renderer out of the list. The batch shrinks from 16 to 12
    // vertices, so the layout is rebuilt and the remaining tiles are checked through their new
    // slots.
    tiles[1]->gameObject().SetActive(false);
    SceneBatcher::Stats stats = Frame();
    EXPECT_TRUE(stats.rebuilt);
    EXPECT_EQ(batcher.SlotOf(*tiles[1]), nullptr);
    EXPECT_EQ(batcher.batches().at(0).vertices.size(), 12u);
    for (MeshRenderer* tile : {tiles[0], tiles[2], tiles[3]}) ExpectWorldGeometry(*tile);

    // Disabling just the renderer, with its object still active, has the same effect: two quads
    // are left, 8 vertices.
    tiles[3]->SetEnabled(false);
    Frame();
    EXPECT_EQ(batcher.SlotOf(*tiles[3]), nullptr);
    EXPECT_EQ(batcher.batches().at(0).vertices.size(), 8u);

    tiles[1]->gameObject().SetActive(true);
    tiles[3]->SetEnabled(true);
    stats = Frame();
    EXPECT_TRUE(stats.rebuilt);
    EXPECT_EQ(batcher.batches().at(0).vertices.size(), 16u);
    for (MeshRenderer* tile : tiles) ExpectWorldGeometry(*tile);

    // Everything hidden: no batch at all.
    for (MeshRenderer* tile : tiles) tile->gameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(batcher.batches().empty());
}

TEST_F(SceneBatcherTest, MeshOrMaterialChangesThatMoveSlotsRebuild) {
    MeshRenderer& tile = AddTile({0, 0, 0}, red);
    MeshRenderer& other = AddTile({1, 0, 0}, red);
    Frame();

    // Another material of its own: a batch of its own.
    tile.MakeMaterialUnique().color = Color::Green();
    // Batches go by the material object, so a copy made for this tile splits it off from the tile
    // that still uses red.
    EXPECT_TRUE(Frame().rebuilt);
    EXPECT_EQ(batcher.batches().size(), 2u);
    EXPECT_NE(&BatchOf(tile), &BatchOf(other));

    // More vertices: the slots after it move.
    std::vector<glm::vec3> six(tile.mesh->vertices());
    six.push_back({0, 0, 1});
    six.push_back({1, 0, 1});
    ASSERT_TRUE(tile.mesh->SetVertices(six));
    EXPECT_TRUE(Frame().rebuilt);
    EXPECT_EQ(batcher.SlotOf(tile)->vertexCount, 6u);

    // Another mesh with the same counts.
    other.mesh = Mesh::Quad();
    // The new quad has 4 vertices and 6 indices like the old one, so comparing counts wouldn't
    // notice the swap. The batcher must see that the mesh itself is another one.
    EXPECT_TRUE(Frame().rebuilt);
    ExpectWorldGeometry(other);

    // New triangles with the same count: rewritten in place, indices included.
    std::vector<uint32_t> flipped{0, 2, 3, 0, 1, 2};
    ASSERT_TRUE(other.mesh->SetTriangles(flipped));
    SceneBatcher::Stats stats = batcher.Update(list);
    EXPECT_FALSE(stats.rebuilt);
    const SceneBatcher::Slot& slot = *batcher.SlotOf(other);
    EXPECT_EQ(BatchOf(other).dirtyIndices, (std::vector<Range>{{slot.firstIndex, 6}}));
    // The second entry of the new triangle list is 2, so the batch must hold firstVertex + 2
    // there.
    EXPECT_EQ(BatchOf(other).indices[slot.firstIndex + 1], slot.firstVertex + 2);
}

TEST_F(SceneBatcherTest, DirtyRangesMergeAndStayFew) {
    std::vector<MeshRenderer*> tiles;
    // Chosen so that painting every other tile gives kMaxDirtyRanges + 5 separate ranges, five
    // more than a batch may keep.
    const int count = int(2 * SceneBatcher::kMaxDirtyRanges + 10);
    for (int i = 0; i < count; ++i) tiles.push_back(&AddTile({float(i), 0, 0}, red));
    Frame();

    // Neighbours in the batch make one range.
    for (int i = 3; i < 6; ++i) tiles[size_t(i)]->mesh->SetAllColors(Color::Red());
    batcher.Update(list);
    // Three tiles of 4 vertices lie next to each other, so their ranges join into one of 12 that
    // starts at the first painted tile.
    EXPECT_EQ(batcher.batches()[0].dirtyVertices, (std::vector<Range>{{batcher.SlotOf(*tiles[3])->firstVertex, 12}}));
    batcher.MarkUploaded();

    // Every other tile: too many ranges, merged into one span over all of them.
    for (int i = 0; i < count; i += 2) tiles[size_t(i)]->mesh->SetAllColors(Color::Green());
    SceneBatcher::Stats stats = batcher.Update(list);
    EXPECT_EQ(stats.colorWrites, (count + 1) / 2);
    const auto& ranges = batcher.batches()[0].dirtyVertices;
    // Just the limit and the coverage are checked, not how the ranges were merged. Unpainted tiles
    // may end up inside a range.
    ASSERT_LE(ranges.size(), SceneBatcher::kMaxDirtyRanges);
    for (int i = 0; i < count; i += 2) {
        uint32_t first = batcher.SlotOf(*tiles[size_t(i)])->firstVertex;
        // A tile is covered when its four vertices lie within a single range. With first at 8, a
        // range from 0 with count 40 covers it, since 12 is not past 40.
        bool covered = std::any_of(ranges.begin(), ranges.end(),
                                   [&](const Range& r) { return r.first <= first && first + 4 <= r.first + r.count; });
        EXPECT_TRUE(covered) << "tile " << i;
    }
}

TEST_F(SceneBatcherTest, AnotherRuntimesRenderersAreNotMistakenForCachedOnes) {
    std::shared_ptr<Mesh> shared = Mesh::Quad();
    runtime.CreateObject("tile").AddComponent<MeshRenderer>(shared, red);
    Frame();

    // A new scene of the same shape with the same mesh and material, quite possibly at the same
    // addresses and list version, only somewhere else.
    Runtime next;
    RenderList& nextList = next.GetService<RenderList>();
    SceneObject& object = next.CreateObject("tile");
    object.transform().SetPosition({5, 0, 0});
    auto& renderer = object.AddComponent<MeshRenderer>(shared, red);
    // The same batcher still holds the slots of the first scene. Reusing them would leave the quad
    // at the first tile's place, which the geometry check tells apart because this one stands at x
    // = 5.
    SceneBatcher::Stats stats = batcher.Update(nextList);
    EXPECT_TRUE(stats.rebuilt);
    ExpectWorldGeometry(renderer);
}

}  // namespace
}  // namespace Engine
