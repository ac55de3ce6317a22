#pragma once
// The CPU side of drawing the scene's mesh renderers in a handful of draw calls: visible renderers
// are grouped by material into batches, each one vertex array (positions already in world space,
// colours, uvs) and one index array, ready for one vertex and one index buffer.
//
// Each renderer has a slot in its batch and remembers the versions it was written with (its mesh,
// the mesh's geometry and colour versions, its transform's world version). Update rewrites only
// the slots whose versions moved, and records the vertex ranges written so that only those bytes
// are uploaded: repainting a tile rewrites its colours, moving an object its positions. The
// layout is rebuilt when renderers join or leave (RenderList::version), or a renderer's mesh,
// material or vertex or index count changes.
//
// Materials are read, not cached, at draw time (colour, shading and texture may change any frame).
// No GL here, so that all of it is tested without a context.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/WeakRef.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

namespace Engine {

class MeshRenderer;
class RenderList;

class SceneBatcher {
public:
    static constexpr uint32_t kNoBatch = ~uint32_t{0};

    struct Vertex {
        glm::vec3 position{0.0f};  // world space
        Color color;
        glm::vec2 uv{0.0f};
    };

    struct Range {
        uint32_t first = 0;
        uint32_t count = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };

    struct Batch {
        // Null for renderers without a material, which draw as a white VertexColor material.
        const Material* material = nullptr;
        std::weak_ptr<Material> materialRef;  // not shared: MakeMaterialUnique counts owners
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;  // into this batch's vertices
        // Rewritten since the last MarkUploaded, ascending: vertex ranges, and index ranges.
        std::vector<Range> dirtyVertices;
        std::vector<Range> dirtyIndices;
    };

    // Where a renderer's mesh sits in its batch.
    struct Slot {
        uint32_t batch = kNoBatch;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    struct Stats {
        bool rebuilt = false;
        int positionWrites = 0;  // renderers whose positions and uvs were written
        int colorWrites = 0;     // renderers whose colours were written
    };

    // More dirty ranges than this in a batch are merged into one covering them all: past that,
    // one larger upload is cheaper than many small ones.
    static constexpr size_t kMaxDirtyRanges = 64;

    // Brings the batches up to date with the visible renderers of the list.
    const Stats& Update(const RenderList& list);
    const Stats& lastStats() const { return stats; }

    const std::vector<Batch>& batches() const { return batchList; }
    // The layout changed since the last MarkUploaded: every batch's buffers are to be sent whole.
    bool layoutChanged() const { return layoutDirty; }
    // The GL side has sent what changed.
    void MarkUploaded();

    // Where a renderer is drawn; null when it is not (not visible, no mesh or no triangles).
    const Slot* SlotOf(const MeshRenderer& renderer) const;

private:
    struct Cached {
        std::shared_ptr<LifeToken> token;  // the renderer's identity, even across runtimes
        const MeshRenderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
        std::weak_ptr<Mesh> meshRef;  // keeps the address from being reused while cached
        const Material* material = nullptr;
        std::weak_ptr<Material> materialRef;
        Slot slot;
        uint64_t geometryVersion = 0;
        uint64_t colorVersion = 0;
        unsigned worldVersion = 0;
    };

    bool SameLayout(const Cached& cached, const MeshRenderer& renderer) const;
    void Rebuild(const RenderList& list);
    void WriteGeometry(Cached& cached, const MeshRenderer& renderer, bool indicesToo);
    void WriteColors(Cached& cached);
    static void AddRange(std::vector<Range>& ranges, Range range);

    std::vector<Cached> cache;  // one per renderer of the list, in its order
    std::vector<Batch> batchList;
    std::unordered_map<const Material*, uint32_t> batchOf;
    uint64_t listVersion = 0;
    bool built = false;
    bool layoutDirty = true;
    Stats stats;
};

}  // namespace Engine
