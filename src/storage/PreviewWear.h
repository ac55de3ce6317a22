#pragma once
// What the preview's character wears from the design being edited: the cape or the elytra. Each
// time it is shown it reloads the design's fresh "autosave.png" from the data folder and builds a
// 64x32 cape-and-elytra picture from it, the design placed at its corner. CapeMain2217 and
// ElytraMain say which layouts they serve and where the design goes.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/CapeResolution.h"
#include "core/SceneElement.h"
#include "engine/core/Task.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class SceneObject;
}

namespace Main::View {

class PreviewWear : public SceneElement {
public:
    static constexpr const char* kAutosave = "autosave.png";

    // The last autosaved picture loaded.
    std::shared_ptr<Engine::Texture> skin;
    // Authored: loads keep running on this component while the preview is hidden; this one when
    // unset.
    Engine::Component* loadRunner = nullptr;

    // The task that loads the autosave and dresses the pieces (both wears call it so).
    Engine::Task<> LoadElytra();
    // Puts a picture straight on the pieces; none hides them.
    void SetSkinOnclick(const std::shared_ptr<Engine::Texture>& texture);

    // The layout being edited (C2217 when there is no cape model).
    CapeResolution CurrentResolution() const;
    bool piecesShown() const;

protected:
    void OnEnable() override;

    virtual const std::vector<Engine::SceneObject*>& Pieces() const = 0;
    virtual std::shared_ptr<Engine::Texture>& BuiltTexture() = 0;
    virtual bool Serves(CapeResolution resolution) const = 0;
    virtual glm::vec2 Corner() const = 0;
    // Whether the layout is checked again when the load ends (the elytra's pieces hide if the
    // user left the elytra meanwhile).
    virtual bool RechecksAfterLoad() const = 0;

private:
    void ShowPieces(bool shown);
    void TexturePieces(const std::shared_ptr<Engine::Texture>& texture);
};

class CapeMain2217 final : public PreviewWear {
public:
    std::shared_ptr<Engine::Texture> capetexture;
    std::vector<Engine::SceneObject*> cape;

protected:
    const std::vector<Engine::SceneObject*>& Pieces() const override { return cape; }
    std::shared_ptr<Engine::Texture>& BuiltTexture() override { return capetexture; }
    bool Serves(CapeResolution r) const override { return r == CapeResolution::C2217 || r == CapeResolution::C6432; }
    glm::vec2 Corner() const override { return {0.0f, 15.0f}; }
    bool RechecksAfterLoad() const override { return false; }
};

class ElytraMain final : public PreviewWear {
public:
    std::shared_ptr<Engine::Texture> elytratexture;
    std::vector<Engine::SceneObject*> elytra;

protected:
    const std::vector<Engine::SceneObject*>& Pieces() const override { return elytra; }
    std::shared_ptr<Engine::Texture>& BuiltTexture() override { return elytratexture; }
    bool Serves(CapeResolution r) const override { return r == CapeResolution::Elytra6432; }
    glm::vec2 Corner() const override { return {22.0f, 10.0f}; }
    bool RechecksAfterLoad() const override { return true; }
};

}  // namespace Main::View
