#pragma once
// The editor with its skin screens, a catalogue list of the test's own (a resource folder that
// shadows the built-in one) and, unless a test wants the real HTTP client, a skin service that
// answers when the test says.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "engine/core/AsyncOperation.h"
#include "engine/gfx/Texture.h"
#include "scenes/EditorParts.h"
#include "screens/CatalogCanvas.h"
#include "screens/NewCharacterCanvas.h"

// Downloads that complete when the test answers them.
struct HeldDownloads {
    using Outcome = Engine::Result<std::shared_ptr<Engine::Texture>>;
    struct Request {
        std::string address;
        Engine::AsyncOperation<Outcome> operation;
    };
    std::vector<Request> requests;

    Main::View::CatalogCanvas::Fetch Fetch() {
        return [this](const std::string& address) {
            requests.push_back({address, {}});
            return requests.back().operation;
        };
    }
    // The request for that address, latest first.
    Request* For(const std::string& address) {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->address == address) return &*it;
        }
        ADD_FAILURE() << "no request for " << address;
        return nullptr;
    }
    void Answer(const std::string& address, std::shared_ptr<Engine::Texture> skin) {
        if (Request* r = For(address)) r->operation.Complete(std::move(skin));
    }
    void Fail(const std::string& address) {
        if (Request* r = For(address)) r->operation.Complete(Engine::MakeError("HTTP 404"));
    }
    std::vector<std::string> Addresses() const {
        std::vector<std::string> all;
        for (const Request& r : requests) all.push_back(r.address);
        return all;
    }
};

// A 64 x h skin of one colour.
inline std::shared_ptr<Engine::Texture> PlainSkin(Engine::Color color, int height = 64) {
    auto skin = std::make_shared<Engine::Texture>(64, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 64; ++x) skin->SetPixel(x, y, color);
    }
    return skin;
}

class SkinScreensFixture : public EditorFixture {
public:
    static constexpr const char* kService = "http://skins.test/skin/";

    // The catalogue list the scene will read, in place of the built-in one.
    void UseCatalog(const std::string& text) {
        std::ofstream(assets.Path() / "catalog.txt", std::ios::binary) << text;
        runtime.GetService<Engine::Platform>().SetResources(
            Engine::Resources({assets.Path(), DORVANE_SOURCE_ASSETS_DIR}));
    }
    // Names "p0" .. "p<count - 1>", one per line, each line ended.
    static std::string Names(int count) {
        std::string text;
        for (int n = 0; n < count; ++n) {
            text += 'p';
            text += std::to_string(n);
            text += '\n';
        }
        return text;
    }

    void BuildScene(const std::string& skinUrl = kService, bool holdDownloads = true) {
        Scenes::EditorOptions options;
        options.skinServiceUrl = skinUrl;
        {
            Engine::Runtime::Batch batch(runtime);
            Scenes::BuildEditor(runtime, options);
        }
        if (holdDownloads) catalogue().fetch = held.Fetch();
        Step();
    }

    Main::View::NewCharacterCanvas& screen() { return *parts().newCharacter; }
    Main::View::CatalogCanvas& catalogue() { return *parts().newCharacter->catalogCanvas; }
    static std::string Address(const std::string& name) { return std::string(kService) + name + ".png"; }

    TempFolder assets;
    HeldDownloads held;
};
