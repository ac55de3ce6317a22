/*
 * Keeps world-space vertex and index arrays, one pair per material, in step with a render list.
 * Update walks the renderers beside a cache of the same order, rewriting positions or colours in
 * place where a version moved, and falls back on Rebuild when the layout no longer matches. Writes
 * leave dirty ranges for the uploader, which calls MarkUploaded once it has sent them; after a
 * Rebuild the layout flag stands in for the ranges.
 */
#include "engine/backend/SceneBatcher.h"

#include <algorithm>

#include <glm/mat4x4.hpp>

#include "engine/core/SceneObject.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderList.h"

namespace Engine {

namespace {

// Same control block: the very object the cache was written from, not one at a reused address.
template <typename T>
bool SameOwner(const std::shared_ptr<T>& current, const std::weak_ptr<T>& cached) {
    // Neither ordering before the other means shared ownership. The weak reference keeps the
    // control block allocated, so a new object cannot pass for the old one; two empty pointers
    // also match.
    return !current.owner_before(cached) && !cached.owner_before(current);
}

}  // namespace

void SceneBatcher::AddRange(std::vector<Range>& ranges, Range range) {
    if (range.count == 0) return;
    if (!ranges.empty()) {
        Range& last = ranges.back();
        // A renderer whose positions and colours both changed adds its range twice.
        if (range.first >= last.first && range.first + range.count <= last.first + last.count) return;
        // Neighbouring slots join into one upload: {0, 4} followed by {4, 4} becomes {0, 8}.
        if (last.first + last.count == range.first) {
            last.count += range.count;
            return;
        }
    }
    if (ranges.size() >= kMaxDirtyRanges) {
        // Slots are visited in batch order, so the ranges ascend: one span covers them all.
        uint32_t first = ranges.front().first;
        // The start is read before the clear. With a first range at 0, adding {900, 4} leaves {0,
        // 904}, so unchanged elements in between are sent too.
        ranges.clear();
        ranges.push_back({first, range.first + range.count - first});
        return;
    }
    ranges.push_back(range);
}

bool SceneBatcher::SameLayout(const Cached& cached, const MeshRenderer& renderer) const {
    // The cache shares ownership of the token, so its address cannot be reused and comparing
    // pointers is enough.
    if (renderer.lifeToken().get() != cached.token.get()) return false;
    const Mesh* mesh = renderer.mesh.get();
    if (mesh != cached.mesh || !SameOwner(renderer.mesh, cached.meshRef)) return false;
    if (renderer.material.get() != cached.material || !SameOwner(renderer.material, cached.materialRef)) return false;
    // Slots are packed back to back, so a mesh that grew or shrank in place cannot be rewritten
    // without shifting those after it.
    uint32_t vertices = mesh ? uint32_t(mesh->vertexCount()) : 0;
    uint32_t indices = mesh ? uint32_t(mesh->triangles().size()) : 0;
    return vertices == cached.slot.vertexCount && indices == cached.slot.indexCount;
}

// Expects a slot that has a batch, and positions and uvs for each of its vertices. Indices do not
// depend on the transform, so a renderer that only moved passes false and its index range stays
// clean.
void SceneBatcher::WriteGeometry(Cached& cached, const MeshRenderer& renderer, bool indicesToo) {
    const Slot& slot = cached.slot;
    Batch& batch = batchList[slot.batch];
    const Mesh& mesh = *cached.mesh;
    const glm::mat4& toWorld = renderer.transform().localToWorldMatrix();
    const auto& positions = mesh.vertices();
    const auto& uvs = mesh.uv();
    Vertex* out = batch.vertices.data() + slot.firstVertex;
    for (uint32_t i = 0; i < slot.vertexCount; ++i) {
        out[i].position = glm::vec3(toWorld * glm::vec4(positions[i], 1.0f));
        out[i].uv = uvs[i];
    }
    AddRange(batch.dirtyVertices, {slot.firstVertex, slot.vertexCount});
    if (indicesToo) {
        const auto& triangles = mesh.triangles();
        uint32_t* indices = batch.indices.data() + slot.firstIndex;
        // Mesh indices count from 0, batch indices from the batch's start: with firstVertex 8, the
        // triangle 0, 1, 2 becomes 8, 9, 10.
        for (uint32_t i = 0; i < slot.indexCount; ++i) indices[i] = slot.firstVertex + triangles[i];
        AddRange(batch.dirtyIndices, {slot.firstIndex, slot.indexCount});
    }
    cached.geometryVersion = mesh.geometryVersion();
    cached.worldVersion = renderer.transform().worldVersion();
    ++stats.positionWrites;
}

void SceneBatcher::WriteColors(Cached& cached) {
    const Slot& slot = cached.slot;
    Batch& batch = batchList[slot.batch];
    const auto& colors = cached.mesh->colors();
    Vertex* out = batch.vertices.data() + slot.firstVertex;
    for (uint32_t i = 0; i < slot.vertexCount; ++i) out[i].color = colors[i];
    // If WriteGeometry has just added this same range, AddRange drops the repeat.
    AddRange(batch.dirtyVertices, {slot.firstVertex, slot.vertexCount});
    cached.colorVersion = cached.mesh->colorVersion();
    ++stats.colorWrites;
}

const SceneBatcher::Stats& SceneBatcher::Update(const RenderList& list) {
    stats = {};
    const auto& renderers = list.renderers();
    // The size check comes before the loop because cache[i] is read for every renderer in the
    // list.
    bool rebuild = !built || list.version() != listVersion || renderers.size() != cache.size();
    for (size_t i = 0; i < renderers.size() && !rebuild; ++i) {
        const MeshRenderer& renderer = *renderers[i];
        Cached& cached = cache[i];
        // This has to precede any use of cached.mesh: a match proves the raw pointer is the mesh
        // the renderer holds now.
        if (!SameLayout(cached, renderer)) {
            rebuild = true;
            break;
        }
        // Without a batch there is nothing to write, and the mesh may be null.
        if (cached.slot.batch == kNoBatch) continue;
        const Mesh& mesh = *cached.mesh;
        bool geometry = mesh.geometryVersion() != cached.geometryVersion;
        if (geometry || renderer.transform().worldVersion() != cached.worldVersion) {
            WriteGeometry(cached, renderer, geometry);
        }
        if (mesh.colorVersion() != cached.colorVersion) WriteColors(cached);
    }
    // Slots already rewritten in the loop are simply written again, and Rebuild resets the stats
    // so they are not counted twice.
    if (rebuild) Rebuild(list);
    return stats;
}

// Works in two passes: the first gives every renderer its slot and sizes the arrays, the second
// fills them. The cache ends up matching the list one to one, which Update relies on.
void SceneBatcher::Rebuild(const RenderList& list) {
    stats = {};
    stats.rebuilt = true;
    const auto& renderers = list.renderers();
    cache.resize(renderers.size());
    batchOf.clear();
    std::vector<Batch> previous = std::move(batchList);  // keeps the arrays' capacity for reuse
    batchList.clear();

    // Slots first, batches in the order their first renderer comes in the list.
    for (size_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer& renderer = *renderers[i];
        Cached& cached = cache[i];
        cached.token = renderer.lifeToken();
        cached.renderer = &renderer;
        cached.mesh = renderer.mesh.get();
        cached.meshRef = renderer.mesh;
        cached.material = renderer.material.get();
        cached.materialRef = renderer.material;
        cached.slot = Slot{};
        if (cached.mesh) {
            cached.slot.vertexCount = uint32_t(cached.mesh->vertexCount());
            cached.slot.indexCount = uint32_t(cached.mesh->triangles().size());
        }
        // The counts stay in the slot even when it gets no batch, so SameLayout notices once the
        // mesh gains vertices or triangles.
        if (cached.slot.vertexCount == 0 || cached.slot.indexCount == 0) continue;
        // A null material is a key like any other, so renderers without one share a batch.
        auto [it, added] = batchOf.try_emplace(cached.material, uint32_t(batchList.size()));
        if (added) {
            Batch batch;
            if (!previous.empty()) {
                // Any old batch will do, since only its allocations are wanted; material and
                // contents are replaced below.
                batch = std::move(previous.back());
                previous.pop_back();
            }
            batch.material = cached.material;
            batch.materialRef = renderer.material;
            batch.vertices.clear();
            batch.indices.clear();
            batchList.push_back(std::move(batch));
        }
        Batch& batch = batchList[it->second];
        cached.slot.batch = it->second;
        // The current array sizes are the slot's offsets: after a mesh of 4 vertices and 6
        // indices, the next starts at vertex 4 and index 6.
        cached.slot.firstVertex = uint32_t(batch.vertices.size());
        cached.slot.firstIndex = uint32_t(batch.indices.size());
        batch.vertices.resize(batch.vertices.size() + cached.slot.vertexCount);
        batch.indices.resize(batch.indices.size() + cached.slot.indexCount);
    }
    for (size_t i = 0; i < renderers.size(); ++i) {
        Cached& cached = cache[i];
        if (cached.slot.batch == kNoBatch) continue;
        WriteGeometry(cached, *renderers[i], true);
        WriteColors(cached);
    }
    // The writes above recorded ranges, but layoutDirty already asks for whole buffers.
    for (Batch& batch : batchList) {
        batch.dirtyVertices.clear();
        batch.dirtyIndices.clear();
    }
    listVersion = list.version();
    built = true;
    layoutDirty = true;
}

// Call after each upload. Ranges ascend within one Update, and emptying them before the next keeps
// the order that AddRange's merging depends on.
void SceneBatcher::MarkUploaded() {
    layoutDirty = false;
    for (Batch& batch : batchList) {
        batch.dirtyVertices.clear();
        batch.dirtyIndices.clear();
    }
}

const SceneBatcher::Slot* SceneBatcher::SlotOf(const MeshRenderer& renderer) const {
    for (const Cached& cached : cache) {
        // The address alone could belong to a newer renderer, so the token must match as well. The
        // search is linear in the number of cached renderers.
        if (cached.renderer == &renderer && cached.token == renderer.lifeToken()) {
            return cached.slot.batch == kNoBatch ? nullptr : &cached.slot;
        }
    }
    return nullptr;
}

}  // namespace Engine
