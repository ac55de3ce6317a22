#pragma once
// The collection's and the catalogue's part of the state dump.

#include "engine/core/Component.h"
#include "scenes/StateSource.h"

namespace Main::View {
class CapeEltraView;
class CapeCatalogue;
}  // namespace Main::View

namespace Scenes {

class CollectionStateReport : public Engine::Component, public StateSource {
public:
    Main::View::CapeEltraView* view = nullptr;
    Main::View::CapeCatalogue* catalogue = nullptr;

    void AddToDump(nlohmann::json& state) const override;
};

}  // namespace Scenes
