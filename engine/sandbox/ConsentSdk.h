#pragma once
// The consent SDK (User Messaging Platform), as a local stand-in: update the consent information,
// ask whether a form is available, load a form, read the status, show the form with a dismissal
// callback. Every callback runs on the main thread in a later frame and may carry an error; the
// settings force errors at each step. The form is a visible modal "Test consent form" with
// Consent, Do not consent and Manage options; the choice is kept in the app's settings store
// through the choice hooks, so a later start finds consent obtained.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}

namespace Engine::Sandbox {

// The SDK's values.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus status);  // "unknown", "notRequired", "required", "obtained"

struct FormError {
    int code = 0;
    std::string message;
    std::string ToString() const;  // "Code: 1, Message: ..."
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct ConsentBehaviour {
    // What the update finds for a user who has not chosen yet: Required, NotRequired, or
    // Obtained (a choice made elsewhere). A stored choice turns Required into Obtained.
    ConsentStatus regionStatus = ConsentStatus::Required;
    bool formAvailable = true;
    double latencySeconds = 0.2;
    bool failUpdate = false;
    bool failLoad = false;
    bool failShow = false;
};

// The stored choices ("consent", "doNotConsent", or "manage:<0|1>" for the personalised-ads
// switch of Manage options).
enum class ConsentChoice { Consent, DoNotConsent, Manage };

class ConsentSdk;

class ConsentForm {
public:
    using Dismissed = std::function<void(std::optional<FormError>)>;
    explicit ConsentForm(ConsentSdk& sdk, int number) : sdk(sdk), id(number) {}
    // Puts the form up (in the next frame); `onDismissed` runs a frame after the user chose, or
    // with an error instead when it cannot be shown.
    void Show(Dismissed onDismissed);
    int number() const { return id; }

private:
    ConsentSdk& sdk;
    int id;
};

class ConsentSdk : public Service {
public:
    using Updated = std::function<void(std::optional<FormError>)>;
    using FormLoaded = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;

    explicit ConsentSdk(Runtime& runtime);
    ~ConsentSdk() override;

    ConsentBehaviour& behaviour() { return settings; }
    // Where the choice is kept; without hooks it lasts as long as this service.
    void SetChoiceStore(std::function<std::string()> read, std::function<void(const std::string&)> write);

    // --- the SDK's interface ---
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Updated done);
    bool IsConsentFormAvailable() const { return updated && settings.formAvailable; }
    ConsentStatus GetConsentStatus() const { return status; }
    void LoadConsentForm(FormLoaded done);
    // Whether ads may be personalised: consent is not required, or the choice allows it.
    bool CanRequestPersonalizedAds() const;

    // --- what a person (or a test) sees and does ---
    bool formShown() const { return shownForm != 0; }
    bool manageOptionsShown() const;
    int formsLoaded() const { return loadedForms; }
    int formsShown() const { return shows; }
    std::string storedChoice() const;
    // The form's controls; false when no form is up.
    bool Choose(ConsentChoice choice);
    bool ManageOptions();
    bool TogglePersonalisedAds();
    bool ConfirmChoices();
    // The back key: closes the form without a choice; the status stays as it was.
    bool CloseForm();
    bool personalisedAdsSwitch() const { return manageSwitch; }

private:
    friend class ConsentForm;
    struct Overlay;
    void ShowForm(int number, ConsentForm::Dismissed onDismissed);
    // With a choice (kept, consent obtained) or without one (nullopt).
    void Dismiss(const std::optional<std::string>& choice);
    void Deliver(std::function<void()> action);

    Runtime& runtime;
    ConsentBehaviour settings;
    ConsentStatus status = ConsentStatus::Unknown;
    bool updated = false;
    int loadedForms = 0;
    int shows = 0;
    int shownForm = 0;
    bool managing = false;
    bool manageSwitch = false;
    ConsentForm::Dismissed pendingDismissal;
    std::string memoryChoice;
    std::function<std::string()> readChoice;
    std::function<void(const std::string&)> writeChoice;
    std::unique_ptr<Overlay> overlay;
};

}  // namespace Engine::Sandbox
