// The named operations of the collection and the cape catalogue.

#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "scenes/CollectionScreens.h"
#include "screens/CapeCatalogue.h"
#include "screens/CapeEltraView.h"
#include "screens/LoadTextureOnModel.h"

namespace Scenes {

// The operations keep references to the view, the catalogue and the catalogue's object, so all
// three must live as long as the registry can call them.
void RegisterCollectionOperations(Engine::Runtime& runtime, Main::View::CapeEltraView& view,
                                  Main::View::CapeCatalogue& catalogue, Engine::SceneObject& catalogueObject) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    using Main::View::CapeEltraView;
    // Methods without arguments share one signature, so a table and a loop can register them. A
    // method with an argument doesn't fit this type and gets its own call below.
    const std::pair<const char*, void (CapeEltraView::*)()> viewOperations[] = {
        {"CapeEltraView.NextPage", &CapeEltraView::NextPage},
        {"CapeEltraView.PreviousPage", &CapeEltraView::PreviousPage},
        {"CapeEltraView.OpenSelectedCapeBigView", &CapeEltraView::OpenSelectedCapeBigView},
        {"CapeEltraView.BackSelectedCapeBigView", &CapeEltraView::BackSelectedCapeBigView},
        {"CapeEltraView.EditCape", &CapeEltraView::EditCape},
        {"CapeEltraView.EditElytra", &CapeEltraView::EditElytra},
        {"CapeEltraView.SaveGallery", &CapeEltraView::SaveGallery},
    };
    for (auto [name, method] : viewOperations) CheckRegistered(registry.Register(name, view, method));
    CheckRegistered(registry.Register("CapeEltraView.LoadCapeElytraData", view, &CapeEltraView::LoadCapeElytraData));
    // The number comes from outside and may be anything: valid designs run from 0 to MaxItem - 1,
    // and others are ignored without changing the selection.
    CheckRegistered(registry.Register("CapeEltraView.SelectCape", view, std::function<void(int)>([&view](int number) {
                                          if (number >= 0 && number < view.MaxItem)
                                              view.SelectCape(view.designs.Design(view.runtime(), number));
                                      })));
    CheckRegistered(registry.Register("CapeEltraView.CloseSavedPopup", view, std::function<void()>([&view] {
                                          // Hides the pop-up and leaves the selected design and
                                          // the view as they are.
                                          if (view.succesfullPooup) view.succesfullPooup->SetActive(false);
                                      })));
    CheckRegistered(
        registry.Register("LoadTextureOnModel.OnMouseDown", view, std::function<void(int)>([&view](int slot) {
                              // The negative check has to come before the cast to size_t, which
                              // would turn -1 into a huge index. A slot without a model is ignored
                              // as well.
                              if (slot < 0 || slot >= int(view.CapeItem.size()) || !view.CapeItem[size_t(slot)].Elytra)
                                  return;
                              Main::View::LoadTextureOnModel& model = *view.CapeItem[size_t(slot)].Elytra;
                              // A hidden model has no hit area to tap.
                              for (Engine::SceneObject* piece : model.cape) {
                                  // One visible piece is enough for a tap. The return after it
                                  // matters, because the lit and the shade piece may both be
                                  // visible and the model would otherwise be tapped twice.
                                  if (piece && piece->ActiveInHierarchy()) {
                                      model.OnMouseDown();
                                      return;
                                  }
                              }
                          })));

    using Main::View::CapeCatalogue;
    // The same table scheme for the catalogue, with its own type because a member pointer is bound
    // to its class.
    const std::pair<const char*, void (CapeCatalogue::*)()> catalogueOperations[] = {
        {"CapeCatalogue.OnStartSetUp", &CapeCatalogue::OnStartSetUp},
        {"CapeCatalogue.SetCapSkin", &CapeCatalogue::SetCapSkin},
        {"CapeCatalogue.OnClickNextButton", &CapeCatalogue::OnClickNextButton},
        {"CapeCatalogue.OnClickPreviewButton", &CapeCatalogue::OnClickPreviewButton},
    };
    for (auto [name, method] : catalogueOperations) CheckRegistered(registry.Register(name, catalogue, method));
    // Closing acts on the object that carries the catalogue, not on the component, so the whole
    // panel goes and its state is kept for the next opening.
    CheckRegistered(registry.Register("CapeCatalogue.Close", catalogue,
                                      std::function<void()>([&catalogueObject] { catalogueObject.SetActive(false); })));
}

}  // namespace Scenes
