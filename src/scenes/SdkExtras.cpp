/*
 * Builds the SDK's helper components once and keeps them through scene changes: consent, analytics
 * events, the connectivity probe, permissions and a custom native ad. BuildSdkExtras first
 * configures the sandbox services, then creates one persistent object per component, and last
 * registers the operations that scripts and controls call by name. The consent choice goes through
 * the platform's settings store, so a later run can find it. SdkExtrasReport reads the live
 * managers back and writes their state to the dump.
 */
#include "scenes/SdkExtras.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Connectivity.h"
#include "engine/sandbox/AnalyticsSdk.h"
#include "engine/services/ConnectivityTester.h"
#include "engine/services/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "promo/connectivity/AndroidInternetConnectionTester.h"
#include "promo/connectivity/InternetCheckingManager.h"
#include "promo/connectivity/PermissionManager.h"
#include "promo/consent/KvUmpManager.h"
#include "promo/events/KvEventManager.h"
#include "promo/native/KvCustomeNativeAdmobBanner.h"
#include "scenes/StateSource.h"
#include "scenes/UiKit.h"

namespace Scenes {

namespace {

using KorvelSdk::InternetCheckingManager;
using KorvelSdk::KvCustomeNativeAdmobBanner;
using KorvelSdk::KvEventManager;
using KorvelSdk::KvUmpManager;
using KorvelSdk::PermissionManager;

// Above the editor's pop-ups, below the SDK's update pop-up.
constexpr int kNoInternetOrder = 19;

// The consent form, the probe and the custom native ad, as the dump shows them.
class SdkExtrasReport : public Engine::Component, public StateSource {
public:
    // Managers are looked up anew for each dump and may be missing, so a reader of the dump has to
    // expect absent or null sections.
    void AddToDump(nlohmann::json& state) const override {
        Engine::Runtime& rt = runtime();
        auto& consent = rt.GetService<Engine::Sandbox::ConsentSdk>();
        const KvUmpManager* ump = KvUmpManager::Instance(rt);
        state["consent"] = {{"status", Engine::Sandbox::ConsentStatusName(consent.GetConsentStatus())},
                            {"formShown", consent.formShown()},
                            {"manageOptionsShown", consent.manageOptionsShown()},
                            {"formLoaded", ump && ump->_consentForm != nullptr},
                            {"choice", consent.storedChoice()},
                            {"personalisedAds", consent.CanRequestPersonalizedAds()}};
        // A default-constructed json is null, so the dump shows connectivity as null when there is
        // no manager to ask, which differs from a manager that reports false.
        nlohmann::json probe;
        if (const InternetCheckingManager* check = InternetCheckingManager::Instance(rt)) {
            probe["isinternetavailable"] = check->isinternetavailable;
            probe["probes"] = check->probesDone();
            const Engine::SceneObject* popUp = check->popUp();
            probe["popUp"] = popUp && popUp->ActiveInHierarchy();
            probe["popUpName"] = popUp ? popUp->name : "";
            // Three outcomes are kept apart: true, false, and null when no tester is attached or
            // it has no result yet.
            auto last = check->_connectionTester ? check->_connectionTester->lastResult() : std::nullopt;
            probe["lastAnswer"] = last ? nlohmann::json(*last) : nlohmann::json(nullptr);
        }
        state["connectivity"] = std::move(probe);
        if (const KvEventManager* events = KvEventManager::Instance(rt))
            state["analytics"] = {{"lastProgression", events->lastProgression()},
                                  {"events", rt.GetService<Engine::Sandbox::AnalyticsSdk>().eventCount()}};
    }
};

// Makes the pop-up a child of the given object, so that it lives as long as the probe it belongs
// to. No button is added here, because the message is meant to leave when the connection returns;
// it starts inactive.
Engine::SceneObject& BuildNoInternetPopUp(const UiKit& ui, Engine::SceneObject& parent) {
    Engine::SceneObject& object = ui.runtime.CreateObject("NoInternetPopUp", &parent.transform());
    Engine::SceneObject& card = ui.ModalPanel(object, {460.0f, 230.0f}, "No internet connection");
    // The canvas comes from ModalPanel, so this has to follow it; 19 stays one below the 20 that
    // the update pop-up uses.
    object.GetComponent<Engine::Canvas>()->sortingOrder = kNoInternetOrder;
    Engine::SceneObject& message = ui.runtime.CreateObject("Message", &card.transform());
    ui.Place(message, {0.5f, 0.5f}, {0.0f, 0.0f}, {410.0f, 80.0f});
    auto& text = message.AddComponent<Engine::Text>(
        "Check your connection. This message goes away\nby itself when the connection is back.");
    text.fontSize = 18;
    text.alignment = Engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    object.SetActive(false);
    return object;
}

// Runs before the components are created, so they find the consent behaviour, the choice store and
// the analytics settings in place.
void ConfigureSandboxes(Engine::Runtime& runtime, const SdkExtrasOptions& options) {
    auto& consent = runtime.GetService<Engine::Sandbox::ConsentSdk>();
    consent.behaviour() = options.consent;
    // The consent service gets its storage as two functions, one to read and one to write, both on
    // the same settings key. The platform service is fetched inside each call, so the lambdas hold
    // just the runtime, which has to outlive them.
    consent.SetChoiceStore(
        [&runtime] { return runtime.GetService<Engine::Platform>().prefs().GetString(kConsentChoiceKey); },
        [&runtime](const std::string& choice) {
            // A failed write is logged and nothing more: the caller is not told.
            if (auto saved = runtime.GetService<Engine::Platform>().prefs().SetString(kConsentChoiceKey, choice);
                !saved) {
                Engine::Log::Error("the consent choice is not kept: {}", saved.error().message);
            }
        });
    auto& analytics = runtime.GetService<Engine::Sandbox::AnalyticsSdk>();
    analytics.enabled = options.analytics;
    const auto& folder = runtime.GetService<Engine::Platform>().persistentDataPath();
    // With no data folder the event file is not set; joined to an empty path, the name would be
    // relative and land in the working directory.
    if (!folder.empty()) analytics.SetEventFile(folder / Engine::Sandbox::AnalyticsSdk::kEventFileName);
    // The desktop's connectivity service is always there to ask.
    runtime.GetService<Engine::Connectivity>();
}

// Puts the components' entry points in the registry under the names that scripts and controls use.
// The callbacks act on the components passed in by reference, so this relies on their objects
// persisting.
void RegisterOperations(Engine::Runtime& runtime, KvUmpManager& ump, KvEventManager& events,
                        InternetCheckingManager& check, PermissionManager& permissions,
                        KvCustomeNativeAdmobBanner& custom) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    CheckRegistered(registry.Register("KvUmpManager.ShowConsentFromForCorrection", ump,
                                      &KvUmpManager::ShowConsentFromForCorrection));
    CheckRegistered(registry.Register("KvUmpManager.LoadConsentForm", ump, &KvUmpManager::LoadConsentForm));
    // The text forms: a script's "3" and a level name alike.
    using Text = void (KvEventManager::*)(const std::string&);
    // The cast picks the overload that takes a string; the bare name of an overloaded method would
    // be ambiguous. Level "3" then gives the event name 3Level_Start.
    CheckRegistered(registry.Register("KvEventManager.KvGameStarEventCall", events,
                                      static_cast<Text>(&KvEventManager::KvGameStarEventCall)));
    CheckRegistered(registry.Register("KvEventManager.KvGameWinEventCall", events,
                                      static_cast<Text>(&KvEventManager::KvGameWinEventCall)));
    CheckRegistered(registry.Register("KvEventManager.KvGameOverEventCall", events,
                                      static_cast<Text>(&KvEventManager::KvGameOverEventCall)));
    CheckRegistered(
        registry.Register("InternetCheckingManager.InternetCheckInvoke", check, &InternetCheckingManager::InternetCheckInvoke));
    // The tester's function is static, so a lambda registered on the probe takes the place of a
    // method; it logs the answer, as the operation returns nothing.
    CheckRegistered(registry.Register("AndroidInternetConnectionTester.IsInternetConnected", check,
                                      std::function<void()>([&runtime] {
                                          bool connected =
                                              KorvelSdk::AndroidInternetConnectionTester::IsInternetConnected(runtime);
                                          Engine::Log::Info("IsInternetConnected: {}", connected);
                                      })));
    CheckRegistered(registry.Register("PermissionManager.GetExternalStoragePermission", permissions,
                                      &PermissionManager::GetExternalStoragePermission));
    CheckRegistered(
        registry.Register("PermissionManager.GetCameraPermission", permissions, &PermissionManager::GetCameraPermission));
    CheckRegistered(registry.Register("PermissionManager.GetContactsPermission", permissions,
                                      &PermissionManager::GetContactsPermission));
    CheckRegistered(registry.Register("KvCustomeNativeAdmobBanner.LoadCustomNativeAd", custom,
                                      &KvCustomeNativeAdmobBanner::LoadCustomNativeAd));
    // The consent form's controls, for scripts.
    auto& consent = runtime.GetService<Engine::Sandbox::ConsentSdk>();
    using Engine::Sandbox::ConsentChoice;
    // These lambdas refer to the service itself, not to the local name, so they stay valid after
    // this function returns.
    CheckRegistered(registry.Register("ConsentForm.Consent", ump, std::function<void()>([&consent] {
                                          consent.Choose(ConsentChoice::Consent);
                                      })));
    CheckRegistered(registry.Register("ConsentForm.DoNotConsent", ump, std::function<void()>([&consent] {
                                          consent.Choose(ConsentChoice::DoNotConsent);
                                      })));
    CheckRegistered(registry.Register("ConsentForm.ManageOptions", ump,
                                      std::function<void()>([&consent] { consent.ManageOptions(); })));
    CheckRegistered(registry.Register("ConsentForm.TogglePersonalisedAds", ump,
                                      std::function<void()>([&consent] { consent.TogglePersonalisedAds(); })));
    CheckRegistered(registry.Register("ConsentForm.ConfirmChoices", ump,
                                      std::function<void()>([&consent] { consent.ConfirmChoices(); })));
    CheckRegistered(registry.Register("ConsentForm.Close", ump,
                                      std::function<void()>([&consent] { consent.CloseForm(); })));
}

// Creates a named object with one T on it and exempts it from scene unloading. The returned
// reference is therefore still good after a scene change, which the registered operations depend
// on.
template <typename T>
T& Persistent(Engine::Runtime& runtime, const char* name) {
    Engine::SceneObject& object = runtime.CreateObject(name);
    T& component = object.AddComponent<T>();
    runtime.DontDestroyOnLoad(object);
    return component;
}

}  // namespace

// The names here repeat those in RegisterOperations by hand, so an operation added or renamed
// there has to be changed here too. The list is built on the first call and the same one is
// returned afterwards.
const std::vector<OperationInfo>& SdkExtrasOperationList() {
    static const std::vector<OperationInfo> list = {
        {"KvUmpManager.ShowConsentFromForCorrection", "", "show the loaded consent form again (the menu's Privacy choices)"},
        {"KvUmpManager.LoadConsentForm", "", "load a fresh consent form (shown at once while consent is required)"},
        {"KvEventManager.KvGameStarEventCall", "level", "progression event start \"<level>Level_Start\""},
        {"KvEventManager.KvGameWinEventCall", "level", "progression event complete \"<level>Level_Complete\""},
        {"KvEventManager.KvGameOverEventCall", "level", "progression event fail \"<level>Level_Fail\""},
        {"InternetCheckingManager.InternetCheckInvoke", "", "run one connectivity probe now (none while one runs)"},
        {"AndroidInternetConnectionTester.IsInternetConnected", "", "ask the connectivity service; logs the answer"},
        {"PermissionManager.GetExternalStoragePermission", "", "request the external-storage write permission"},
        {"PermissionManager.GetCameraPermission", "", "request the camera permission"},
        {"PermissionManager.GetContactsPermission", "", "request the contacts permission"},
        {"KvCustomeNativeAdmobBanner.LoadCustomNativeAd", "", "load the sample custom-format native ad"},
        {"ConsentForm.Consent", "", "the consent form's Consent"},
        {"ConsentForm.DoNotConsent", "", "the consent form's Do not consent"},
        {"ConsentForm.ManageOptions", "", "the consent form's Manage options"},
        {"ConsentForm.TogglePersonalisedAds", "", "Manage options: switch personalised ads on or off"},
        {"ConsentForm.ConfirmChoices", "", "Manage options: Confirm choices"},
        {"ConsentForm.Close", "", "close the consent form without a choice (the back key); consent stays as it was"},
    };
    return list;
}

void BuildSdkExtras(Engine::Runtime& runtime, const SdkExtrasOptions& options) {
    // One manager stands for the whole set, as they are built together: if it lives, the earlier
    // scene's objects stay and the new options are ignored.
    if (KvUmpManager::Instance(runtime)) return;
    // Declared before anything is created, so the batch covers the whole build and ends when the
    // function returns.
    Engine::Runtime::Batch batch(runtime);
    UiKit ui(runtime);
    ConfigureSandboxes(runtime, options);

    auto& ump = Persistent<KvUmpManager>(runtime, "KvUmpManager");
    auto& events = Persistent<KvEventManager>(runtime, "KvEventManager");
    auto& check = Persistent<InternetCheckingManager>(runtime, "InternetCheckingManager");
    check.gameObject().AddComponent<Engine::ConnectivityTester>();
    check.testHost = options.settings.probeUrl;
    // The probe gets a pop-up of its own under its persistent object, so having one does not
    // depend on the editor's screens.
    check.ownPopUp = &BuildNoInternetPopUp(ui, check.gameObject());
    auto& permissions = Persistent<PermissionManager>(runtime, "PermissionManager");
    auto& custom = Persistent<KvCustomeNativeAdmobBanner>(runtime, "KvCustomeNativeAdmobBanner");
    custom.adUnitId = options.settings.customNativeAdUnitId;
    custom.templateId = options.settings.customNativeTemplateId;
    // The report has to survive scene changes as well, so it shares this persistent object.
    custom.gameObject().AddComponent<SdkExtrasReport>();
    RegisterOperations(runtime, ump, events, check, permissions, custom);
}

}  // namespace Scenes
