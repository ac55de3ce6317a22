#pragma once
// Pictures and tile checks the editor's tests share.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EditorFixture.h"

namespace Engine {
inline void PrintTo(const Color& c, std::ostream* out) {
    *out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace Engine

namespace EditorPictures {

// A different opaque colour at every pixel of a picture up to 64x64.
inline Engine::Color32 Unique(int x, int y) { return {uint8_t(x * 4), uint8_t(y * 4), uint8_t(255 - x - y), 255}; }

inline std::shared_ptr<Engine::Texture> UniquePicture(int width, int height) {
    auto texture = std::make_shared<Engine::Texture>(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) texture->SetPixel32(x, y, Unique(x % 64, y % 64));
    }
    return texture;
}

// Whether texture pixel (x, y) equals picture pixel (x + dx, y + dy) over the whole texture.
inline bool ShowsRectangle(const Engine::Texture& texture, const Engine::Texture& picture, int dx, int dy) {
    for (int x = 0; x < texture.width(); ++x) {
        for (int y = 0; y < texture.height(); ++y) {
            if (!(texture.GetPixel32(x, y) == picture.GetPixel32(x + dx, y + dy))) return false;
        }
    }
    return true;
}

// Whether every tile [i, j] of the part shows picture pixel (skinX + i + dx, skinY + j + dy).
inline bool FaceShows(EditorFixture& editor, const std::string& name, const Engine::Texture& picture, int dx = 0,
                      int dy = 0) {
    Main::View::BodyPart& part = editor.Part(name);
    if (!part.HasPixelsData()) return false;
    for (int i = 0; i < part.width; ++i) {
        for (int j = 0; j < part.height; ++j) {
            if (!(part.GetPixelColor(i, j) == picture.GetPixel(part.skinX + i + dx, part.skinY + j + dy))) return false;
        }
    }
    return true;
}

// The part's tile colours, column by column.
inline std::vector<Engine::Color> FaceColors(EditorFixture& editor, const std::string& name) {
    Main::View::BodyPart& part = editor.Part(name);
    std::vector<Engine::Color> colors;
    for (int i = 0; i < part.width; ++i) {
        for (int j = 0; j < part.height; ++j) colors.push_back(part.GetPixelColor(i, j));
    }
    return colors;
}

// The scene as a start with this stored layout finds it.
inline void BuildInMode(EditorFixture& editor, int lastMode) {
    ASSERT_TRUE(editor.store.SetInt("LastMode", lastMode).ok());
    editor.Build();
}

}  // namespace EditorPictures
