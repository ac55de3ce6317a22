#pragma once
// The colours of the editor's tiles, keyed "part[i,j]", to tell which tiles an action changed.

#include <map>
#include <set>
#include <string>

#include "EditorFixture.h"
#include "core/BodyPart.h"
#include "engine/gfx/Color.h"

namespace TileSnapshot {

using TileColors = std::map<std::string, Engine::Color>;

inline std::string Key(const std::string& part, int i, int j) {
    return part + "[" + std::to_string(i) + "," + std::to_string(j) + "]";
}

// Every tile of the parts (with tiles) whose name starts with `prefix`; all of them by default.
inline TileColors Tiles(EditorFixture& editor, const std::string& prefix = {}) {
    TileColors tiles;
    for (auto* part : editor.runtime.FindObjectsOfType<Main::View::BodyPart>(true)) {
        if (part->name.rfind(prefix, 0) != 0 || !part->HasPixelsData()) continue;
        for (int i = 0; i < part->width; ++i) {
            for (int j = 0; j < part->height; ++j) tiles[Key(part->name, i, j)] = part->GetPixelColor(i, j);
        }
    }
    return tiles;
}

inline TileColors AllTiles(EditorFixture& editor) { return Tiles(editor); }

// The keys whose colour differs between the two, or that only `after` has.
inline std::set<std::string> Changed(const TileColors& before, const TileColors& after) {
    std::set<std::string> changed;
    for (const auto& [key, color] : after) {
        auto old = before.find(key);
        if (old == before.end() || !(old->second == color)) changed.insert(key);
    }
    return changed;
}

}  // namespace TileSnapshot
