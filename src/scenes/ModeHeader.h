#pragma once
// The main screen's header names what is being edited: the cape's layout as its loads announce
// it, and in body mode the animated character or the skin being painted.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace Main::View {
class MasterCanvas;
}

namespace Scenes {

class PreviewStage;

class ModeHeader : public Engine::Component {
public:
    static constexpr const char* kPreviewText = "character";
    static constexpr const char* kSkinText = "skin 64x64";

    Engine::WeakRef<Main::View::MasterCanvas> master;  // wired by the scene design
    Engine::WeakRef<PreviewStage> stage;

    // A cape load announced its layout; while the body shows, it is kept for the way back.
    void CapeHeaderChanged(const std::string& text);

protected:
    void LateUpdate() override;

private:
    std::string capeHeader;
    bool inBodyMode = false;
};

}  // namespace Scenes
