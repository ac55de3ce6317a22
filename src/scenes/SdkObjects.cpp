/*
 * Builds the SDK manager with its two pop-ups and connects it to the screens. BuildSdkManager
 * copies the settings into the component, falling back to the bundled configuration where the
 * Android address or the last JSON is empty, then attaches the update screen and the star pop-up
 * under the manager's object. The update screen's buttons name operations that
 * RegisterSdkOperations adds at the end, so the names in both places have to agree.
 */
#include "scenes/SdkObjects.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "scenes/DialogScreens.h"
#include "scenes/LayerEvents.h"
#include "scenes/UiKit.h"

namespace Scenes {

namespace {

constexpr const char* kBundledConfig = "promo/config.json";

std::string BundledConfigAddress(Engine::Runtime& runtime) {
    auto resolved = runtime.GetService<Engine::Platform>().resources().ResolvePath(kBundledConfig);
    if (!resolved) {
        Engine::Log::Error("no bundled configuration: {}", resolved.error().message);
        return {};
    }
    return "file://" + std::filesystem::absolute(*resolved).lexically_normal().string();
}

// Gives the same file as text, for the manager's LastJSON. It too logs a failure and returns an
// empty string, so the build goes on without a configuration.
std::string BundledConfigText(Engine::Runtime& runtime) {
    auto text = runtime.GetService<Engine::Platform>().resources().LoadText(kBundledConfig);
    if (!text) {
        Engine::Log::Error("no bundled configuration: {}", text.error().message);
        return {};
    }
    return *text;
}

Engine::SceneObject& BuildForceUpdateScreen(const UiKit& ui, Engine::SceneObject& parent) {
    Engine::SceneObject& object = ui.runtime.CreateObject("ForceUpdateScreen", &parent.transform());
    Engine::SceneObject& card = ui.ModalPanel(object, {460.0f, 250.0f}, "Update available");
    // Above the editor's own pop-ups.
    object.GetComponent<Engine::Canvas>()->sortingOrder = 20;
    Engine::SceneObject& message = ui.runtime.CreateObject("Message", &card.transform());
    ui.Place(message, {0.5f, 0.5f}, {0.0f, 10.0f}, {400.0f, 80.0f});
    auto& text = message.AddComponent<Engine::Text>("A new version of Dorvane is available in the store.");
    text.fontSize = 20;
    text.alignment = Engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    // The 160 wide buttons are centred at -95 and 95, so they span -175 to -15 and 15 to 175, with
    // 30 between them inside the 460 wide card.
    ui.TextButton(card.transform(), "Later", "Later", {-95.0f, -80.0f}, {160.0f, 44.0f},
                  "KorvelSdkManager.HideForceUpdate", kButtonColor);
    ui.TextButton(card.transform(), "Update", "Update", {95.0f, -80.0f}, {160.0f, 44.0f},
                  "KorvelSdkManager.UpdateAppUrl", kAccent);
    // Escape runs the same operation as Later, so both ways of putting the update off end in one
    // method.
    ui.EscapeCalls(object, "KorvelSdkManager.HideForceUpdate");
    object.SetActive(false);
    return object;
}

void RegisterSdkOperations(Engine::Runtime& runtime, KorvelSdk::KorvelSdkManager& manager) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    using KorvelSdk::KorvelSdkManager;
    CheckRegistered(registry.Register("KorvelSdkManager.UpdateAppUrl", manager, &KorvelSdkManager::UpdateAppUrl));
    CheckRegistered(registry.Register("KorvelSdkManager.HideForceUpdate", manager, &KorvelSdkManager::HideForceUpdate));
    CheckRegistered(registry.Register("KorvelSdkManager.Rate", manager, &KorvelSdkManager::Rate));
    CheckRegistered(registry.Register("KorvelSdkManager.GoToStoreRate", manager, &KorvelSdkManager::GoToStoreRate));
    CheckRegistered(registry.Register("KorvelSdkManager.Share", manager, &KorvelSdkManager::Share));
    CheckRegistered(registry.Register("KorvelSdkManager.MoreApps", manager, &KorvelSdkManager::MoreApps));
    CheckRegistered(registry.Register("KorvelSdkManager.PrivacyPolicy", manager, &KorvelSdkManager::PrivacyPolicy));
}

}  // namespace

// The seven names match RegisterSdkOperations one for one and have to be kept in step with it by
// hand.
const std::vector<OperationInfo>& SdkOperationList() {
    static const std::vector<OperationInfo> list = {
        {"KorvelSdkManager.UpdateAppUrl", "", "open the app's store page (the update pop-up's Update)"},
        {"KorvelSdkManager.HideForceUpdate", "", "close the update pop-up (its Later)"},
        {"KorvelSdkManager.Rate", "", "show the rating pop-up"},
        {"KorvelSdkManager.GoToStoreRate", "", "rate: the in-app review or the store page, as configured"},
        {"KorvelSdkManager.Share", "", "open the share sheet with the app's store links"},
        {"KorvelSdkManager.MoreApps", "", "open the maker's more-apps page"},
        {"KorvelSdkManager.PrivacyPolicy", "", "open the privacy policy"},
    };
    return list;
}

KorvelSdk::KorvelSdkManager& BuildSdkManager(Engine::Runtime& runtime, const SdkOptions& options) {
    Engine::Runtime::Batch batch(runtime);
    UiKit ui(runtime);
    const KorvelSdk::SdkSettings& settings = options.settings;

    Engine::SceneObject& object = runtime.CreateObject("KorvelSdkManager");
    auto& manager = object.AddComponent<KorvelSdk::KorvelSdkManager>();
    // The fallback covers this address and LastJSON; the iOS address is copied even when it is
    // empty.
    manager.ConfigFileURLANDROID = settings.configUrl.empty() ? BundledConfigAddress(runtime) : settings.configUrl;
    manager.ConfigFileURLIOS = settings.configUrlIos;
    manager.LastJSON = settings.lastJson.empty() ? BundledConfigText(runtime) : settings.lastJson;
    manager.PlayStoreUrl = settings.playStoreUrl;
    manager.AppStoreUrl = settings.appStoreUrl;
    manager.ShowLoadingScreen = settings.showLoadingScreen;
    manager.isDebugEnabled = settings.debugLogging;
    manager.configMaxBytes = std::size_t(settings.configMaxBytes);
    manager.cacheMaxBytes = std::size_t(settings.cacheMaxBytes);
    manager.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    manager.requestTimeoutSeconds = settings.requestTimeoutSeconds;
    manager.LoadingPanel = options.loadingPanel;
    // An empty version leaves the component's own default in place.
    if (!options.appVersion.empty()) manager.appVersion = options.appVersion;
    manager.today = options.today;

    manager.ForceUpdateScreen = &BuildForceUpdateScreen(ui, object);
    // The star pop-up stands above the editor's screens, like the update pop-up.
    Engine::SceneObject& popUps = runtime.CreateObject("SdkCanvas", &object.transform());
    // Both pop-ups hang below the manager's object and so share its lifetime.
    popUps.AddComponent<Engine::Canvas>().sortingOrder = 20;
    manager.RatePopUpScreen = &BuildStarPopUp(ui, popUps.transform());
    // Comes after the settings and both screens are assigned, so whatever is connected here meets
    // a manager that is filled in.
    ConnectSdkToScreens(runtime, manager);
    RegisterSdkOperations(runtime, manager);
    return manager;
}

}  // namespace Scenes
