#pragma once
// Where the new-skin screen and the catalogue send the skin the user chose: the operations of a
// character model, wired by the scene design (today the editable character takes every choice).

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Texture;
}

namespace Main::View {

struct SkinSources {
    std::function<void()> LoadMCPE;
    std::function<void()> LoadSkinGallery;
    std::function<void(const std::string& name)> LoadSkinOnine;
    std::function<void()> LoadRandomSkinOnine;
    std::function<void(const std::shared_ptr<Engine::Texture>& skin)> LoadSkin;
};

}  // namespace Main::View
