#pragma once
// The editor with the character's skin at hand: pictures made and written by the test, the
// dialogs the skin's imports and downloads open, and downloads driven to their end.

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "EditorFixture.h"
#include "core/RootView.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/FileIo.h"
#include "engine/ui/Text.h"
#include "screens/ErrorCanvas.h"
#include "screens/WaitingCanvas.h"
#include "storage/CharacterStorage.h"

namespace SkinTest {

namespace fs = std::filesystem;
using Engine::Color32;
using Texture = std::shared_ptr<Engine::Texture>;

// A picture whose pixel (x, y) (texture coordinates) is colour(x, y).
inline Texture Picture(int width, int height, const std::function<Color32(int, int)>& colour) {
    auto picture = std::make_shared<Engine::Texture>(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) picture->SetPixel32(x, y, colour(x, y));
    }
    return picture;
}

// Every pixel a colour of its own, opaque.
inline Color32 Unique(int x, int y) { return Color32(uint8_t(x * 4), uint8_t(y * 4), uint8_t(100 + (x + y) % 100), 255); }

inline std::string PngBytes(const Engine::Texture& picture) {
    auto png = picture.EncodeToPNG();
    EXPECT_TRUE(png.ok());
    return png ? std::string(png->begin(), png->end()) : std::string();
}

inline void WritePicture(const fs::path& file, const Engine::Texture& picture) {
    fs::create_directories(file.parent_path());
    std::string bytes = PngBytes(picture);
    ASSERT_TRUE(Engine::WriteFileAtomic(file, std::string_view(bytes)).ok()) << file;
}

// A PNG file as a texture; null (a failure) when it does not decode.
inline Texture ReadPicture(const fs::path& file) {
    auto bytes = Engine::ReadFile(file, size_t{1} << 24);
    EXPECT_TRUE(bytes.ok()) << file;
    if (!bytes) return nullptr;
    auto picture = std::make_shared<Engine::Texture>();
    EXPECT_TRUE(picture->LoadImage(*bytes).ok()) << file;
    return picture;
}

inline bool SamePixels(const Engine::Texture& a, const Engine::Texture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int x = 0; x < a.width(); ++x) {
        for (int y = 0; y < a.height(); ++y) {
            if (!(a.GetPixel32(x, y) == b.GetPixel32(x, y))) return false;
        }
    }
    return true;
}

class SkinEditor : public EditorFixture {
public:
    Main::View::CharacterStorage& character() {
        auto* storage = dynamic_cast<Main::View::CharacterStorage*>(parts().character);
        EXPECT_NE(storage, nullptr);
        return *storage;
    }
    // What the screens do with a new skin: every face re-reads its tiles.
    void RefreshOnReload() {
        auto& c = character();
        c.skinReloaded.Add([&c] { c.RefreshFaces(); });
    }
    fs::path GameFolder() const { return external.Path() / "games" / "com.mojang" / "minecraftpe"; }

    bool ErrorShown() { return parts().errorCanvas && parts().errorCanvas->gameObject().ActiveInHierarchy(); }
    std::string ErrorInfo() {
        auto* errors = parts().errorCanvas;
        return errors && errors->info ? errors->info->text : "";
    }
    bool WaitingShown() { return parts().waitingCanvas && parts().waitingCanvas->gameObject().ActiveInHierarchy(); }

    // Frames (with real time between them, for the loopback server) until the downloads end.
    void FinishDownloads() {
        for (int n = 0; n < 3000 && character().downloadsInFlight > 0; ++n) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(character().downloadsInFlight, 0) << "a download never ended";
        Step();
    }
};

}  // namespace SkinTest
