/*
 * Finds the text and icon fonts on first request and keeps each outcome in a Slot. Get returns
 * what the slot holds, or has Find try the named resource and then the system file. Replacing the
 * resources or the sources empties both slots, so the next request searches again.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace Engine {

FontLibrary::Source FontLibrary::DefaultSource() {
    return {"fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

FontLibrary::Source FontLibrary::IconsSource() {
    return {"fonts/fontawesome-webfont.ttf", "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"};
}

void FontLibrary::SetResources(Resources value) {
    resources = std::move(value);
    text.loaded.reset();
    icons.loaded.reset();
}

void FontLibrary::SetSources(Source textSource, Source iconsSource) {
    text = {std::move(textSource), std::nullopt};
    icons = {std::move(iconsSource), std::nullopt};
}

// An empty optional means not searched yet; a stored error counts as loaded, which is why a
// failure is logged once.
Result<std::shared_ptr<Font>> FontLibrary::Get(Slot& slot) {
    if (!slot.loaded) {
        slot.loaded = Find(slot.source);
        if (!*slot.loaded) Log::Error("font unavailable: {}", slot.loaded->error().message);
    }
    return *slot.loaded;
}

Result<std::shared_ptr<Font>> FontLibrary::Find(const Source& source) {
    // Built once and kept for both fonts; after SetResources this step is skipped.
    if (!resources) {
        auto executable = Paths::CurrentExecutable();
        resources.emplace(Resources::DefaultRoots(executable ? *executable : std::filesystem::path()));
    }
    std::string failures;
    if (!source.resourceName.empty()) {
        auto path = resources->ResolvePath(source.resourceName);
        if (path) {
            auto font = Font::Load(*path);
            if (font) return font;
            failures = font.error().message;
        } else {
            failures = path.error().message;
        }
    }
    if (!source.systemFile.empty()) {
        auto font = Font::Load(source.systemFile);
        if (font) return font;
        // Both reasons are reported, joined by "; ", when the resource and the system file each
        // fail.
        failures += (failures.empty() ? "" : "; ") + font.error().message;
    }
    return MakeError(failures.empty() ? std::string("no font source given") : failures);
}

}  // namespace Engine
