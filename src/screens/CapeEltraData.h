#pragma once
// One item slot of the collection's page, or its big view: the 3D model that wears a design.

namespace Main::View {

class LoadTextureOnModel;

struct CapeEltraData {
    LoadTextureOnModel* Elytra = nullptr;
};

}  // namespace Main::View
