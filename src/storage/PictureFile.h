#pragma once
// A picture written as a PNG file in one step: a crash leaves the old file or the new one.

#include <filesystem>
#include <string_view>

#include "engine/gfx/Texture.h"

namespace Main::View {

// Encodes and writes the picture; false (logged, naming `what`, or the path when empty) on failure.
bool WritePicture(const Engine::Texture& texture, const std::filesystem::path& path, std::string_view what = {});

}  // namespace Main::View
