#pragma once
// The cape catalogue: pages of eight flat cape pictures. The page number lives on the cape
// controller; each slot's button loads its cape through CapeController::ChangeCapTexture. Past
// the end of the catalogue the last thumbnail is repeated (its slots load nothing).

#include <vector>

#include "core/SceneElement.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Main::View {

class CapeCatalogue : public SceneElement {
public:
    static constexpr int kSlotsPerPage = 8;

    std::vector<Engine::Image*> images;     // authored: the eight slots in display order
    std::vector<Engine::Sprite> capImages;  // authored: one thumbnail per catalogue cape
    Engine::Text* pagenumText = nullptr;    // authored
    int capIndex = 0;
    Engine::SceneObject* previousArrow = nullptr;  // authored
    Engine::SceneObject* nextArrow = nullptr;      // authored

    void OnStartSetUp();
    void SetCapSkin();
    void OnClickNextButton();
    void OnClickPreviewButton();

protected:
    void Awake() override;

private:
    void ShowPage(int pageNum);
    void ShowArrows(int pageNum);
};

}  // namespace Main::View
