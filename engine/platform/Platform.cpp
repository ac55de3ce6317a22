/*
 * Starts a Platform with an in-memory settings store as its fallback.
 */
#include "engine/platform/Platform.h"

namespace Engine {

Platform::Platform(Runtime&) : fallbackStore(SettingsStore::OpenInMemory()) {}

}  // namespace Engine
