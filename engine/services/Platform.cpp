/*
 * Ties the service to the runtime's folder holder and opens an in-memory store, so settings can be
 * written before SetPrefs supplies another one; StorePref turns a failed write into a log line.
 */
#include "engine/services/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

Platform::Platform(Runtime& runtime)
    : folders(runtime.GetService<PlatformFolders>()), fallbackStore(SettingsStore::OpenInMemory()) {}

void Platform::StorePref(std::string_view key, std::int64_t value) {
    if (auto saved = prefs().SetInt(key, value); !saved) Log::Error("cannot store {}: {}", key, saved.error().message);
}

void Platform::StorePref(std::string_view key, std::string_view value) {
    if (auto saved = prefs().SetString(key, value); !saved) {
        Log::Error("cannot store {}: {}", key, saved.error().message);
    }
}

}  // namespace Engine
