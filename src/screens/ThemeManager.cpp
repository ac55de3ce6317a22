/*
 * Keeps the chosen theme's index in the preferences and puts that theme's material on the
 * backdrop. Start() reads the stored index and passes it to ChangeTheThemeWithIndex(), which
 * checks it against colorThemes, recolours the backdrop and stores the index it ended up with.
 */
#include "screens/ThemeManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/services/Platform.h"

namespace {

constexpr const char* kThemeIndex = "ThemeIndex";

}  // namespace

ThemeManager* ThemeManager::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<ThemeManager>::Get(runtime);
}

void ThemeManager::Awake() {
    Engine::SingleInstance<ThemeManager>::Claim(runtime(), this);
}

void ThemeManager::Start() { ChangeTheThemeWithIndex(ThemeIndex()); }

// Returns the stored value without checking it against colorThemes; ChangeTheThemeWithIndex() does
// that.
int ThemeManager::ThemeIndex() const {
    // A value past int stays out of range instead of wrapping onto some theme.
    return runtime().GetService<Engine::Platform>().prefs().GetClampedInt(kThemeIndex, kDefaultThemeIndex);
}

void ThemeManager::SetThemeIndex(int value) { runtime().GetService<Engine::Platform>().StorePref(kThemeIndex, value); }

void ThemeManager::ChangeTheThemeWithIndex(int index) {
    auto isTheme = [this](int n) { return n >= 0 && size_t(n) < colorThemes.size(); };
    if (!isTheme(index)) {
        Engine::Log::Error("there is no theme {} ({} themes); taking theme {}", index, colorThemes.size(),
                           kDefaultThemeIndex);
        // With 10 themes, index 12 becomes 8, and 8 is also what gets stored below. With fewer
        // than nine themes the default fails too, and both backdrop and stored index stay as they
        // were.
        index = kDefaultThemeIndex;
        if (!isTheme(index)) return;
    }
    if (BGMR) {
        BGMR->material = colorThemes[size_t(index)].GridMaterial;
    } else {
        Engine::Log::Error("theme {}: there is no backdrop to recolour", index);
    }
    // Stored even when there is no backdrop, so the choice is kept.
    SetThemeIndex(index);
}

void ThemeManager::RefreshUIBasedOnDevice() {
    for (Engine::SceneObject* object : iosObjects) {
        if (object) object->SetActive(false);
    }
}
