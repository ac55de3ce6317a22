#pragma once
// The "Recent designs" panel: the designs set aside before something replaced them, newest first,
// as previews with their layout and time. A click reopens one through the import road of its
// layout (which sets the design being edited aside in its turn, so nothing is lost either way).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "storage/RecentDesigns.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Main::View {

class Character;

class RecentDesignsPanel : public Engine::Component {
public:
    struct Cell {
        Engine::SceneObject* object = nullptr;
        Engine::Image* picture = nullptr;
        Engine::Text* label = nullptr;
    };
    // Authored.
    std::vector<Cell> cells;
    Engine::Text* emptyText = nullptr;
    Character* character = nullptr;  // where a kept skin reopens

    void Open();
    void Close();
    // Reopens entry `index` of the list shown (0: the newest).
    void Reopen(int index);
    bool isOpen() const;
    const std::vector<Storage::RecentDesign>& shown() const { return entries; }

    // "cape 22x17 · 26 Dec 09:41", the time in local time.
    static std::string Caption(const Storage::RecentDesign& design);

private:
    Storage::RecentDesigns History() const;
    std::vector<Storage::RecentDesign> entries;
};

}  // namespace Main::View
