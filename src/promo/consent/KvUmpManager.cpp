/*
 * Drives the consent flow as a chain of asynchronous calls, each answer starting the next step.
 * Start requests the consent information, its answer may load a form, and the loaded form is kept
 * in _consentForm and shown while consent is required. Closing a form loads the next one, so the
 * chain returns to the loading step. An error at a step is logged and ends the chain there.
 */
#include "promo/consent/KvUmpManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/WeakRef.h"

namespace KorvelSdk {

using Engine::Sandbox::ConsentForm;
using Engine::Sandbox::ConsentStatus;
using Engine::Sandbox::FormError;

KvUmpManager* KvUmpManager::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<KvUmpManager>::Get(runtime);
}

void KvUmpManager::Awake() { Engine::SingleInstance<KvUmpManager>::Claim(runtime(), this); }

Engine::Sandbox::ConsentSdk& KvUmpManager::sdk() const { return runtime().GetService<Engine::Sandbox::ConsentSdk>(); }

void KvUmpManager::Start() {
    Engine::Log::Info("UMP Start");
    Engine::Sandbox::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    // The answer can come after this component is gone; the weak reference then turns the callback
    // into a no-op. The other callbacks here do the same.
    Engine::WeakRef<KvUmpManager> self(this);
    sdk().RequestConsentInfoUpdate(parameters, [self](std::optional<FormError> error) {
        if (self) self->OnConsentInfoUpdated(error);
    });
}

void KvUmpManager::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    if (error) {
        Engine::Log::Error("{}", error->message);
        return;
    }
    if (sdk().IsConsentFormAvailable()) LoadConsentForm();
}

void KvUmpManager::LoadConsentForm() {
    Engine::Log::Info("UMP LoadConsentForm");
    Engine::WeakRef<KvUmpManager> self(this);
    sdk().LoadConsentForm([self](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
        if (self) self->OnLoadConsentForm(std::move(form), error);
    });
}

void KvUmpManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, const std::optional<FormError>& error) {
    if (error) {
        Engine::Log::Error("{}", error->message);
        return;
    }
    // Stored before the status check, so that a form that need not be shown now is still there for
    // ShowConsentFromForCorrection.
    _consentForm = std::move(consentForm);
    if (_consentForm && sdk().GetConsentStatus() == ConsentStatus::Required) ShowForm();
}

void KvUmpManager::OnShowForm(const std::optional<FormError>& error) {
    Engine::Log::Info("UMP OnShowForm");
    if (error) {
        Engine::Log::Error("{}", error->message);
        return;
    }
    // If the status is still Required once the fresh form has loaded, OnLoadConsentForm shows it
    // straight away.
    LoadConsentForm();
}

void KvUmpManager::ShowConsentFromForCorrection() {
    Engine::Log::Info("ShowConsentFromForCorrection");
    if (!_consentForm) return;
    Engine::Log::Info("_ConsentStatus");
    ShowForm();
}

// Needs a non-null _consentForm; both callers check it first.
void KvUmpManager::ShowForm() {
    Engine::WeakRef<KvUmpManager> self(this);
    _consentForm->Show([self](std::optional<FormError> shown) {
        if (self) self->OnShowForm(shown);
    });
}

}  // namespace KorvelSdk
