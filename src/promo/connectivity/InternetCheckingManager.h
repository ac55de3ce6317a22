#pragma once
// Probes the connection with the connectivity tester of its own object, one probe at a time and 5
// seconds from the end of one to the start of the next, and shows the no-internet pop-up while the
// connection is down.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace Engine {
class ConnectivityTester;
class SceneObject;
}  // namespace Engine

namespace KorvelSdk {

class InternetCheckingManager : public Engine::Component {
public:
    static constexpr float kPeriodSeconds = 5.0f;

    // The runtime's manager; nullptr while none lives.
    static InternetCheckingManager* Instance(Engine::Runtime& runtime);

    Engine::ConnectivityTester* _connectionTester = nullptr;
    bool isinternetavailable = false;
    // Authored: the pop-up it shows. The screen in front may lend its own no-connection pop-up
    // (so that only one is ever up); while it lends none, or once it is gone, `ownPopUp` serves.
    Engine::WeakRef<Engine::SceneObject> NoInternetPopUp;
    Engine::WeakRef<Engine::SceneObject> ownPopUp;
    std::string testHost;  // authored: what the tester probes; empty: the interfaces only

    void InternetCheckInvoke();
    // The pop-up in use now (NoInternetPopUp, or ownPopUp without it).
    Engine::SceneObject* popUp() const;
    int probesDone() const { return probes; }

protected:
    void Awake() override;
    void Start() override;

private:
    void OnResult(bool connected);

    int probes = 0;
};

}  // namespace KorvelSdk
