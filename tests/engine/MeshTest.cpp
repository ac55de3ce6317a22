/*
 * Checks mesh data, the components that draw it, the list of visible renderers and the way a
 * material combines colours. Meshes carry version counters that must move exactly when data
 * changes, and refused changes must leave the old data whole. Renderers may share a mesh or
 * material until one asks for its own, which copies only when there is another holder. The render
 * list is compared with the renderers' own visibility after each change of state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderList.h"

using namespace Engine;

TEST(Mesh, QuadIsAUnitSquareFacingMinusZ) {
    auto quad = Mesh::Quad();
    ASSERT_EQ(quad->vertexCount(), 4u);
    ASSERT_EQ(quad->triangles().size(), 6u);
    EXPECT_EQ(quad->bounds().min, glm::vec3(-0.5f, -0.5f, 0.0f));
    EXPECT_EQ(quad->bounds().max, glm::vec3(0.5f, 0.5f, 0.0f));
    for (size_t i = 0; i < 4; ++i) {
        // uv follows position: (0,0) at the bottom-left corner, (1,1) at the top-right.
        EXPECT_EQ(quad->uv()[i], glm::vec2(quad->vertices()[i]) + glm::vec2(0.5f));
        EXPECT_EQ(quad->colors()[i], Color::White());
    }
    for (size_t t = 0; t < 6; t += 3) {
        const auto& v = quad->vertices();
        const auto& i = quad->triangles();
        // The cross product of two edges follows the order of the indices. Reversing a triangle
        // would flip the result to +Z and fail here.
        glm::vec3 facing = glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]);
        EXPECT_EQ(glm::normalize(facing), glm::vec3(0, 0, -1)) << "triangle " << t / 3;
    }
    EXPECT_NE(Mesh::Quad(), quad);  // each call makes a new one
}

// Each case starts from a fresh quad with four white vertices and states which version must move.
// Moving the same number of vertices touches geometry only, but going to five also extends the
// colours, so both move. Painting white over white changes nothing and must move neither.
TEST(Mesh, ChangesBumpTheirVersions) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> change;
        bool geometry, color;
    } cases[] = {
        {"vertices",
         [](Mesh& m) {
             (void)m.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
         },
         true, false},
        {"more vertices", [](Mesh& m) { (void)m.SetVertices(std::vector<glm::vec3>(5)); }, true, true},
        {"uv", [](Mesh& m) { (void)m.SetUV(std::vector<glm::vec2>(4)); }, true, false},
        {"triangles",
         [](Mesh& m) {
             (void)m.SetTriangles({0, 1, 2});
         },
         true, false},
        {"colors", [](Mesh& m) { (void)m.SetColors(std::vector<Color>(4, Color::Red())); }, false, true},
        {"all colors", [](Mesh& m) { m.SetAllColors(Color::Blue()); }, false, true},
        {"same color again", [](Mesh& m) { m.SetAllColors(Color::White()); }, false, false},
        {"clear", [](Mesh& m) { m.Clear(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Quad();
        uint64_t version = mesh->version(), geometry = mesh->geometryVersion(), color = mesh->colorVersion();
        c.change(*mesh);
        // Only whether a version differs is tested; the size of the jump is not part of the rule.
        EXPECT_EQ(mesh->geometryVersion() != geometry, c.geometry);
        EXPECT_EQ(mesh->colorVersion() != color, c.color);
        EXPECT_EQ(mesh->version() != version, c.geometry || c.color);
    }
}

TEST(Mesh, RefusesInconsistentDataAndKeepsWhatItHad) {
    struct Case {
        const char* name;
        std::function<Result<void>(Mesh&)> change;
    } cases[] = {
        {"too few colours", [](Mesh& m) { return m.SetColors(std::vector<Color>(3, Color::Red())); }},
        {"too many uvs", [](Mesh& m) { return m.SetUV(std::vector<glm::vec2>(5)); }},
        {"index past the end",
         [](Mesh& m) {
             // The quad has vertices 0 to 3, so index 4 is the first one out of range.
             return m.SetTriangles({0, 1, 4});
         }},
        {"not whole triangles",
         [](Mesh& m) {
             // Four indices are one triangle and a stray index.
             return m.SetTriangles({0, 1, 2, 3});
         }},
        {"fewer vertices than used", [](Mesh& m) { return m.SetVertices(std::vector<glm::vec3>(3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Quad();
        // A copy by value, since a second pointer to the same mesh would change along with it and
        // hide a partial write.
        Mesh before = *mesh;
        Result<void> result = c.change(*mesh);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(mesh->vertices(), before.vertices());
        EXPECT_EQ(mesh->colors(), before.colors());
        EXPECT_EQ(mesh->uv(), before.uv());
        EXPECT_EQ(mesh->triangles(), before.triangles());
    }
}

TEST(Mesh, VerticesKeepColoursAndSetBounds) {
    auto mesh = Mesh::Quad();
    mesh->SetAllColors(Color::Red());
    ASSERT_TRUE(mesh->SetVertices({{-1, 0, 2}, {3, -2, 0}, {0, 5, 1}, {0, 0, 0}, {1, 1, -4}}));
    // Each bound is taken per axis: the smallest x, y and z come from three different vertices.
    EXPECT_EQ(mesh->bounds().min, glm::vec3(-1, -2, -4));
    EXPECT_EQ(mesh->bounds().max, glm::vec3(3, 5, 2));
    ASSERT_EQ(mesh->colors().size(), 5u);
    ASSERT_EQ(mesh->uv().size(), 5u);
    // Growing from four to five vertices keeps the existing colours and gives only the new vertex
    // white.
    EXPECT_EQ(mesh->colors()[3], Color::Red());
    EXPECT_EQ(mesh->colors()[4], Color::White());
    // Shrinking works once the triangles no longer need the dropped vertices.
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
    // With index 2 the highest in use, three vertices are enough, and the colours shrink to match.
    ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(mesh->colors().size(), 3u);
    mesh->Clear();
    EXPECT_TRUE(mesh->bounds().empty());
}

TEST(MeshRenderer, MakeMeshUniqueIsolatesColours) {
    Runtime runtime;
    auto shared = Mesh::Quad();
    auto material = std::make_shared<Material>("tiles");
    auto& a = runtime.CreateObject("a").AddComponent<MeshRenderer>(shared, material);
    auto& b = runtime.CreateObject("b").AddComponent<MeshRenderer>(shared, material);

    // Three holders share the mesh here, so a gets a copy of its own, and b keeps the white
    // original.
    a.MakeMeshUnique().SetAllColors(Color::Red());
    EXPECT_NE(a.mesh, b.mesh);
    EXPECT_EQ(a.mesh->colors(), std::vector<Color>(4, Color::Red()));
    EXPECT_EQ(b.mesh->colors(), std::vector<Color>(4, Color::White()));
    EXPECT_EQ(a.mesh->vertices(), b.mesh->vertices());

    // Once b is the only holder (shared dropped), it paints in place.
    shared.reset();
    // A raw pointer remembers the mesh without becoming a holder. A shared_ptr here would count as
    // a second one and force the copy this test rules out.
    Mesh* own = b.mesh.get();
    b.MakeMeshUnique().SetAllColors(Color::Blue());
    EXPECT_EQ(b.mesh.get(), own);
    EXPECT_EQ(a.mesh->colors()[0], Color::Red());

    auto& empty = runtime.CreateObject("empty").AddComponent<MeshRenderer>();
    // With no mesh to copy, the call creates an empty one and stores it in the renderer, so the
    // reference it returns has an owner.
    EXPECT_EQ(empty.MakeMeshUnique().vertexCount(), 0u);
    EXPECT_TRUE(empty.mesh);

    // The copy keeps the material's other properties, such as its name, and b's material stays
    // white.
    a.MakeMaterialUnique().color = Color::Green();
    EXPECT_EQ(b.material->color, Color::White());
    EXPECT_EQ(a.material->name, "tiles");
    // A renderer without a material gets a new one, which shades by vertex colour.
    EXPECT_EQ(empty.MakeMaterialUnique().shading, Material::Shading::VertexColor);
}

TEST(RenderList, HoldsVisibleRenderersOnly) {
    Runtime runtime;
    RenderList& list = runtime.GetService<RenderList>();
    SceneObject& parent = runtime.CreateObject("parent");
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 4; ++i) {
        // The renderers have neither mesh nor material, so being listed depends on the enabled and
        // active states alone.
        renderers.push_back(&runtime.CreateObject("tile", &parent.transform()).AddComponent<MeshRenderer>());
    }
    // Sets make the comparison independent of the list's order. They would also hide duplicates,
    // which is why the sizes are compared separately below.
    auto listed = [&] { return std::set<MeshRenderer*>(list.renderers().begin(), list.renderers().end()); };
    auto visible = [&] {
        std::set<MeshRenderer*> result;
        for (MeshRenderer* r : renderers) {
            if (r->visible()) result.insert(r);
        }
        return result;
    };
    EXPECT_EQ(listed(), visible());
    EXPECT_EQ(listed().size(), 4u);

    // The steps build on each other and must stay in this order. The visible count goes from 4 to
    // 3, 2 and 0, stays at 0 while the parent is off, returns to 3, and ends at 2 after the
    // destruction. A step that leaves the visible set alone must not move the list's version.
    struct Step {
        const char* name;
        std::function<void()> apply;
        bool changes;
    } steps[] = {
        {"disable one", [&] { renderers[1]->SetEnabled(false); }, true},
        {"disable it again", [&] { renderers[1]->SetEnabled(false); }, false},
        {"deactivate another", [&] { renderers[2]->gameObject().SetActive(false); }, true},
        {"deactivate parent", [&] { parent.SetActive(false); }, true},
        {"enable while parent inactive", [&] { renderers[1]->SetEnabled(true); }, false},
        {"reactivate parent", [&] { parent.SetActive(true); }, true},
        {"destroy one",
         [&] {
             // Destruction waits for the end of a frame, so the Step below is needed before the
             // list changes.
             runtime.Destroy(renderers[0]->gameObject());
             // The pointer is dropped before that Step deletes the renderer; otherwise visible()
             // would read a deleted object.
             renderers.erase(renderers.begin());
             runtime.Step(0.016f);
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        uint64_t version = list.version();
        step.apply();
        EXPECT_EQ(list.version() != version, step.changes);
        EXPECT_EQ(listed(), visible());
        EXPECT_EQ(list.renderers().size(), listed().size());  // no duplicates
    }
    EXPECT_EQ(list.renderers().size(), 2u);
}

TEST(Material, ShadeCombinesByShading) {
    // Shade is handed the texel as an argument, so for these cases it only matters that a texture
    // is present, not what it holds.
    auto texture = std::make_shared<Texture>(1, 1);
    // All the values are exact in binary, as are their products, so comparing with == is reliable.
    // Red by vertex colour is 0.5 * 0.5 = 0.25; blue with the texture is 1 * 0.25 * 0.5 = 0.125.
    // Textured shading without a texture leaves the texel out, and plain colour shading ignores
    // both vertex and texel.
    Color tint{0.5f, 1.0f, 0.25f, 1.0f};
    Color vertex{0.5f, 0.5f, 1.0f, 1.0f};
    Color texel{1.0f, 0.0f, 0.5f, 0.5f};
    struct Case {
        Material::Shading shading;
        bool hasTexture;
        Color expected;
    } cases[] = {
        {Material::Shading::VertexColor, false, {0.25f, 0.5f, 0.25f, 1.0f}},
        {Material::Shading::Textured, true, {0.25f, 0.0f, 0.125f, 0.5f}},
        {Material::Shading::Textured, false, {0.25f, 0.5f, 0.25f, 1.0f}},
        {Material::Shading::Color, true, tint},
    };
    for (const Case& c : cases) {
        Material material("m", c.shading);
        material.color = tint;
        if (c.hasTexture) material.mainTexture = texture;
        EXPECT_EQ(material.Shade(vertex, texel), c.expected) << static_cast<int>(c.shading) << " " << c.hasTexture;
    }
}
