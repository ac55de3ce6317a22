#include "promo/events/KvEventManager.h"

#include "engine/core/SingleInstance.h"

namespace KorvelSdk {

KvEventManager* KvEventManager::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<KvEventManager>::Get(runtime);
}

void KvEventManager::Awake() { Engine::SingleInstance<KvEventManager>::Claim(runtime(), this); }

void KvEventManager::KvOnPressCrossPromoBox(const std::string& gamename, const std::string& os) {
    BuildPressRecord(gamename, os);
}

void KvEventManager::KvOnPressCrossPromoCollection(const std::string& gamename, const std::string& os) {
    BuildPressRecord(gamename, os);
}

void KvEventManager::BuildPressRecord(const std::string& gamename, const std::string& os) {
    lastRecord = {{"gamename", gamename}, {"os", os}};
    ++presses;
}

}  // namespace KorvelSdk
