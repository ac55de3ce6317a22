#pragma once
// The collection of ready-made designs: pages of six 3D models, each wearing one built-in 64x32
// cape-and-elytra picture, and a big view of the one tapped, from which it is edited as a cape or
// as an elytra, or saved to the gallery behind the forced ad gate.

#include <memory>
#include <vector>

#include "core/SceneElement.h"
#include "engine/gfx/Texture.h"
#include "screens/CapeEltraData.h"
#include "storage/CapeCollection.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Main::View {

class MasterCanvas;

class CapeEltraView : public SceneElement {
public:
    static constexpr int kItemsPerPage = 6;

    MasterCanvas* MC = nullptr;           // authored
    std::vector<CapeEltraData> CapeItem;  // authored: six slots in display order
    CapeEltraData CapeSelectedItem;       // authored: the big view's model
    int currentPageIndex = 0;
    int MaxItem = 70;
    int MaxPage = 0;  // set at the first activation
    std::shared_ptr<Engine::Texture> texture2DSelected;
    Engine::Text* aageTxt = nullptr;                       // authored: the page label
    std::vector<Engine::SceneObject*> CapeCollectionView;  // authored
    std::vector<Engine::SceneObject*> CapeSelectedView;    // authored
    Engine::SceneObject* succesfullPooup = nullptr;        // authored
    Engine::Text* selectedTitle = nullptr;                 // authored: the big view's heading
    Engine::SceneObject* previousArrow = nullptr;          // authored
    Engine::SceneObject* nextArrow = nullptr;              // authored

    void LoadCapeElytraData(int capePageIndex);
    void NextPage();
    void PreviousPage();
    void OpenSelectedCapeBigView();
    void BackSelectedCapeBigView();
    void SelectCape(const std::shared_ptr<Engine::Texture>& texture);
    void EditCape();
    void EditElytra();
    void SaveGallery();

    int LastSavedIndex() const;
    void SetLastSavedIndex(int value);

    // The design number slot `slot` of the page shows.
    int DesignNumber(int slot) const { return currentPageIndex * kItemsPerPage + slot; }
    // Whether the big view is the one shown.
    bool bigViewShown() const;

    CapeCollection designs;

protected:
    void OnEnable() override;

private:
    // Every edit of a ready-made design goes through here: the history is cleared and the design
    // replaces the one in the editor, which comes back.
    void OpenInEditor(bool asElytra);
    void AfterSaveAd(bool shown);

    bool activatedOnce = false;
};

}  // namespace Main::View
