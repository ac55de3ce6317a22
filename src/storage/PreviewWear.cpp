/*
 * Dresses the preview's pieces with a picture built from the autosaved design. Enabling shows the
 * pieces and starts LoadElytra when the layout being edited is served, and hides them otherwise.
 * The load fills skin, builds the picture from it and puts it on the materials. The derived
 * classes supply the pieces, the corner and the slot for the built picture, so the order of steps
 * is kept here once.
 */
#include "storage/PreviewWear.h"

#include <filesystem>
#include <system_error>

#include "core/Cape.h"
#include "core/CapeController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/platform/TextureRequest.h"
#include "engine/services/Platform.h"

namespace Main::View {

CapeResolution PreviewWear::CurrentResolution() const {
    CapeController* capes = CapeController::Instance(runtime());
    return capes && capes->currentcap ? capes->currentcap->CurrentResolution : CapeResolution::C2217;
}

// The first piece stands for the whole set, since ShowPieces switches them together.
bool PreviewWear::piecesShown() const {
    const auto& pieces = Pieces();
    return !pieces.empty() && pieces.front() && pieces.front()->activeSelf();
}

void PreviewWear::ShowPieces(bool shown) {
    for (Engine::SceneObject* piece : Pieces())
        if (piece) piece->SetActive(shown);
}

void PreviewWear::TexturePieces(const std::shared_ptr<Engine::Texture>& texture) {
    for (Engine::SceneObject* piece : Pieces()) {
        if (!piece) continue;
        auto* renderer = piece->GetComponent<Engine::MeshRenderer>();
        if (renderer && renderer->material) renderer->material->mainTexture = texture;
    }
}

void PreviewWear::OnEnable() {
    if (!Serves(CurrentResolution())) {
        ShowPieces(false);
        return;
    }
    ShowPieces(true);
    Engine::Component& runner = loadRunner ? *loadRunner : *this;
    runner.StartTask(LoadElytra());
}

Engine::Task<> PreviewWear::LoadElytra() {
    const std::filesystem::path folder = runtime().GetService<Engine::Platform>().persistentDataPath();
    const std::filesystem::path path = folder / kAutosave;
    std::error_code error;
    // The folder is tested too: with an empty one the path would be the bare file name, looked up
    // in the working directory.
    if (!folder.empty() && std::filesystem::is_regular_file(path, error)) {
        Engine::Log::Info("File gload  Exist");
        Engine::TextureResult result = co_await Engine::TextureRequest::Get(runtime(), "file://" + path.string());
        if (result)
            skin = *result;
        else
            Engine::Log::Error("Failed to load texture: {}", result.error().message);
    } else {
        Engine::Log::Error("File Not Exist");
    }
    // A failed load leaves skin as it was, so a picture from an earlier load is still used; only
    // with none at all does the task end here.
    if (!skin) co_return;
    // Transparent outside the design; a picture that does not fit at its corner is left out.
    auto built = std::make_shared<Engine::Texture>(64, 32);
    Cape::OverrideTextureWithSubtexture(built.get(), skin.get(), Corner());
    built->filterMode = Engine::FilterMode::Point;
    built->Apply();
    // BuiltTexture returns a reference, so this stores the picture in the derived class's own
    // field.
    BuiltTexture() = built;
    // The layout can change while the request is awaited, after OnEnable checked it: an elytra
    // load that ends while a cape is being edited hides its pieces here.
    if (RechecksAfterLoad() && !Serves(CurrentResolution())) {
        ShowPieces(false);
        co_return;
    }
    ShowPieces(true);
    TexturePieces(built);
}

void PreviewWear::SetSkinOnclick(const std::shared_ptr<Engine::Texture>& texture) {
    if (!texture) {
        ShowPieces(false);
        return;
    }
    ShowPieces(true);
    // The filter is set on the caller's own texture, not on a copy, so other holders of it see the
    // change.
    texture->filterMode = Engine::FilterMode::Point;
    TexturePieces(texture);
}

}  // namespace Main::View
