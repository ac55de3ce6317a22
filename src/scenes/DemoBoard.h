#pragma once
// The demo scene's board: a grid of coloured tiles that a click paints and a button recolours.
// It stands in for the editor's model until that exists, so that the window, the renderer and the
// automation script have something real to draw and drive.

#include <memory>
#include <string>
#include <vector>

#include "StateSource.h"
#include "TileLocator.h"
#include "engine/core/Component.h"
#include "engine/gfx/Color.h"

namespace Engine {
class AudioClip;
class AudioSource;
class MeshRenderer;
}  // namespace Engine

class DemoBoard final : public Engine::Component, public TileLocator, public StateSource {
public:
    // Wired by the scene builder: tiles[j * columns + i] is tile [i, j].
    int columns = 0;
    int rows = 0;
    std::vector<Engine::MeshRenderer*> tiles;
    std::vector<Engine::Color> palette;
    Engine::Color paintColor = Engine::Color::White();
    std::shared_ptr<Engine::AudioClip> clickSound;
    Engine::AudioSource* audioSource = nullptr;

    // Shifts every tile to the next palette colour, with a click.
    void Recolor();
    void Paint(int i, int j);
    Engine::Color TileColor(int i, int j) const;
    Engine::Color BaseColor(int i, int j) const;

    std::string_view partName() const override { return "demo"; }
    std::optional<glm::vec3> TileWorldCenter(int i, int j) const override;
    void AddToDump(nlohmann::json& state) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::MeshRenderer* TileAt(int i, int j) const;

    int shift = 0;
    int recolors = 0;
    int painted = 0;
};
