#pragma once
// The SDK's analytics side: level progression events and the records built when a promoted app
// is pressed. The first manager of a runtime is its single instance.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Engine {
class Runtime;
}

namespace KorvelSdk {

class KvEventManager : public Engine::Component {
public:
    using Record = std::map<std::string, std::string>;

    // The runtime's manager; nullptr while none lives.
    static KvEventManager* Instance(Engine::Runtime& runtime);

    // Progression events: the level as text directly followed by "Level_Start", "Level_Complete"
    // or "Level_Fail" (level 3 gives "3Level_Start"), with the status start, complete or fail.
    void KvGameStarEventCall(int32_t CurrentLevelIndex);
    void KvGameStarEventCall(const std::string& CurrentLevelIndex);
    void KvGameWinEventCall(int32_t CurrentLevelIndex);
    void KvGameWinEventCall(const std::string& CurrentLevelIndex);
    void KvGameOverEventCall(int32_t CurrentLevelIndex);
    void KvGameOverEventCall(const std::string& CurrentLevelIndex);
    // The name of the last progression event sent; empty before the first.
    const std::string& lastProgression() const { return lastName; }

    // Press hooks of the cross-promotion box and collection: each builds a record of the pressed
    // app ("gamename", "os"); the record goes nowhere (lastPressRecord keeps it for inspection).
    void KvOnPressCrossPromoBox(const std::string& gamename, const std::string& os);
    void KvOnPressCrossPromoCollection(const std::string& gamename, const std::string& os);
    const Record& lastPressRecord() const { return lastRecord; }
    int pressCount() const { return presses; }

protected:
    void Awake() override;
    void Start() override;

private:
    void BuildPressRecord(const std::string& gamename, const std::string& os);
    void Progression(int status, const std::string& name);

    std::string lastName;

    Record lastRecord;
    int presses = 0;
};

}  // namespace KorvelSdk
