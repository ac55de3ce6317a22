#pragma once
// Gathers the user's ad consent through the consent SDK when the app starts: update the consent
// information, load a form when one is available, show it while consent is required, and load a
// fresh one after each dismissal. The loaded form can be shown again from the menu so that the
// user can change the choice.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/sandbox/ConsentSdk.h"

namespace KorvelSdk {

class KvUmpManager : public Engine::Component {
public:
    std::shared_ptr<Engine::Sandbox::ConsentForm> _consentForm;

    // The runtime's manager; nullptr while none lives.
    static KvUmpManager* Instance(Engine::Runtime& runtime);

    void OnConsentInfoUpdated(const std::optional<Engine::Sandbox::FormError>& error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<Engine::Sandbox::ConsentForm> consentForm,
                           const std::optional<Engine::Sandbox::FormError>& error);
    void OnShowForm(const std::optional<Engine::Sandbox::FormError>& error);
    void ShowConsentFromForCorrection();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Sandbox::ConsentSdk& sdk() const;
    // Shows the loaded form; its closing loads a fresh one.
    void ShowForm();
};

}  // namespace KorvelSdk
