#include "promo/connectivity/InternetCheckingManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/services/ConnectivityTester.h"

namespace KorvelSdk {

InternetCheckingManager* InternetCheckingManager::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<InternetCheckingManager>::Get(runtime);
}

void InternetCheckingManager::Awake() { Engine::SingleInstance<InternetCheckingManager>::Claim(runtime(), this); }

void InternetCheckingManager::Start() {
    _connectionTester = gameObject().GetComponent<Engine::ConnectivityTester>();
    if (!_connectionTester) {
        Engine::Log::Error("InternetCheckingManager: no connectivity tester on {}", gameObject().name);
        return;
    }
    _connectionTester->host = testHost;
    InternetCheckInvoke();
}

Engine::SceneObject* InternetCheckingManager::popUp() const {
    return NoInternetPopUp ? NoInternetPopUp.get() : ownPopUp.get();
}

void InternetCheckingManager::InternetCheckInvoke() {
    if (!_connectionTester) return;
    Engine::WeakRef<InternetCheckingManager> self(this);
    // A probe still running answers for this one and reschedules.
    _connectionTester->StartCheck([self](bool connected) {
        if (self) self->OnResult(connected);
    });
}

void InternetCheckingManager::OnResult(bool connected) {
    ++probes;
    isinternetavailable = connected;
    Engine::SceneObject* shown = popUp();
    // Only one no-connection pop-up at a time: the unused one stays down.
    if (Engine::SceneObject* own = ownPopUp.get(); own && own != shown) own->SetActive(false);
    if (shown) shown->SetActive(!connected);
    // One chain of probes, however many were asked for by hand.
    CancelInvoke("InternetCheckInvoke");
    Invoke("InternetCheckInvoke", kPeriodSeconds, &InternetCheckingManager::InternetCheckInvoke);
}

}  // namespace KorvelSdk
