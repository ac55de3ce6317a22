#pragma once
// The fonts the UI uses unless told otherwise, loaded on first use and shared by every Text:
// Default() for text (DejaVu Sans) and Icons() for toolbar glyphs (Font Awesome).
//
// Each is looked up first among the built-in resources, then at a system path (the Debian
// packages scripts/setup installs). A font found nowhere is an error value, logged once; later
// calls return the same error without searching again.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/Service.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Font.h"

namespace Engine {

class Runtime;

class FontLibrary : public Service {
public:
    struct Source {
        std::string resourceName;          // tried first, among the resources
        std::filesystem::path systemFile;  // then this file; empty: none
    };
    static Source DefaultSource();
    static Source IconsSource();

    explicit FontLibrary(Runtime&) {}

    // Where the built-in fonts are looked up; by default the usual resource roots of the running
    // binary. Changing it, or the sources, forgets the fonts (and failures) so far.
    void SetResources(Resources resources);
    void SetSources(Source text, Source icons);

    Result<std::shared_ptr<Font>> Default() { return Get(text); }
    Result<std::shared_ptr<Font>> Icons() { return Get(icons); }

private:
    struct Slot {
        Source source;
        std::optional<Result<std::shared_ptr<Font>>> loaded;
    };

    Result<std::shared_ptr<Font>> Get(Slot& slot);
    Result<std::shared_ptr<Font>> Find(const Source& source);

    std::optional<Resources> resources;  // the defaults are found on first use
    Slot text{DefaultSource(), std::nullopt};
    Slot icons{IconsSource(), std::nullopt};
};

}  // namespace Engine
