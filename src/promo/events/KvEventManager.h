#pragma once
// The SDK's analytics side: level progression events and the records built when a promoted app
// is pressed. The first manager of a runtime is its single instance.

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

    // Press hooks of the cross-promotion box and collection: each builds a record of the pressed
    // app ("gamename", "os"); the record goes nowhere (lastPressRecord keeps it for inspection).
    void KvOnPressCrossPromoBox(const std::string& gamename, const std::string& os);
    void KvOnPressCrossPromoCollection(const std::string& gamename, const std::string& os);
    const Record& lastPressRecord() const { return lastRecord; }
    int pressCount() const { return presses; }

protected:
    void Awake() override;

private:
    void BuildPressRecord(const std::string& gamename, const std::string& os);

    Record lastRecord;
    int presses = 0;
};

}  // namespace KorvelSdk
