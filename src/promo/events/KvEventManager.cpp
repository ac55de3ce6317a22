/*
 * Turns level starts, wins and losses into progression events for the analytics service and
 * remembers the latest cross-promotion press. The integer overloads convert the level to text and
 * call the string ones, which meet in Progression, where the name is stored and the event sent.
 * Both press hooks end in BuildPressRecord, which sends nothing.
 */
#include "promo/events/KvEventManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/sandbox/AnalyticsSdk.h"

namespace KorvelSdk {

KvEventManager* KvEventManager::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<KvEventManager>::Get(runtime);
}

void KvEventManager::Awake() { Engine::SingleInstance<KvEventManager>::Claim(runtime(), this); }

void KvEventManager::Start() { runtime().GetService<Engine::Sandbox::AnalyticsSdk>().Initialize(); }

// The status is cast straight to the SDK's enum, so the 1, 2 and 3 passed below must stay in step
// with its start, complete and fail values.
void KvEventManager::Progression(int status, const std::string& name) {
    lastName = name;
    runtime().GetService<Engine::Sandbox::AnalyticsSdk>().AddProgressionEvent(
        static_cast<Engine::Sandbox::GAProgressionStatus>(status), name);
}

void KvEventManager::KvGameStarEventCall(int32_t CurrentLevelIndex) {
    KvGameStarEventCall(std::to_string(CurrentLevelIndex));
}

void KvEventManager::KvGameStarEventCall(const std::string& CurrentLevelIndex) {
    Progression(1, CurrentLevelIndex + "Level_Start");
}

void KvEventManager::KvGameWinEventCall(int32_t CurrentLevelIndex) {
    KvGameWinEventCall(std::to_string(CurrentLevelIndex));
}

void KvEventManager::KvGameWinEventCall(const std::string& CurrentLevelIndex) {
    Progression(2, CurrentLevelIndex + "Level_Complete");
}

void KvEventManager::KvGameOverEventCall(int32_t CurrentLevelIndex) {
    KvGameOverEventCall(std::to_string(CurrentLevelIndex));
}

void KvEventManager::KvGameOverEventCall(const std::string& CurrentLevelIndex) {
    Progression(3, CurrentLevelIndex + "Level_Fail");
}

void KvEventManager::KvOnPressCrossPromoBox(const std::string& gamename, const std::string& os) {
    BuildPressRecord(gamename, os);
}

void KvEventManager::KvOnPressCrossPromoCollection(const std::string& gamename, const std::string& os) {
    BuildPressRecord(gamename, os);
}

// Replaces the previous record whole, so only the latest press can be read back, while the counter
// adds up presses of box and collection together.
void KvEventManager::BuildPressRecord(const std::string& gamename, const std::string& os) {
    lastRecord = {{"gamename", gamename}, {"os", os}};
    ++presses;
}

}  // namespace KorvelSdk
