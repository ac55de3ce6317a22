#pragma once
// Native ads of the ad network sandbox: every asset a native ad carries (icon, AdChoices logo,
// headline, call to action, advertiser, body, store, price, images), generated locally and marked
// "Test Ad". The app shows the assets in its own widgets and registers those widgets with the ad:
// the first frame in which a registered widget is on screen records the impression, and a click
// on any registered widget counts as a click on the ad.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WeakRef.h"

namespace Engine {
class SceneObject;
class Texture;
}  // namespace Engine

namespace Engine::Sandbox {

struct NativeAssets {
    std::shared_ptr<Texture> icon;
    std::shared_ptr<Texture> adChoicesLogo;
    std::vector<std::shared_ptr<Texture>> images;
    std::string headline;
    std::string callToAction;
    std::string advertiser;
    std::string body;
    std::string store;
    std::string price;
};

// The assets of the `number`th native ad served (the number shows in the texts, so that a fresh ad
// can be told from the one it replaces).
NativeAssets MakeNativeAssets(int number);

class NativeAd {
public:
    NativeAd(std::string adUnitId, NativeAssets assets);

    const std::string& adUnitId() const { return unit; }
    std::shared_ptr<Texture> GetIconTexture() const { return content.icon; }
    std::shared_ptr<Texture> GetAdChoicesLogoTexture() const { return content.adChoicesLogo; }
    std::vector<std::shared_ptr<Texture>> GetImageTextures() const { return content.images; }
    std::string GetHeadlineText() const { return content.headline; }
    std::string GetCallToActionText() const { return content.callToAction; }
    std::string GetAdvertiserText() const { return content.advertiser; }
    std::string GetBodyText() const { return content.body; }
    std::string GetStore() const { return content.store; }
    std::string GetPrice() const { return content.price; }

    // The widgets that show the assets. Each returns false for a widget already registered as
    // another asset of this ad.
    bool RegisterIconImageGameObject(SceneObject& object) { return Register(object, "icon"); }
    bool RegisterAdChoicesLogoGameObject(SceneObject& object) { return Register(object, "adChoices"); }
    bool RegisterHeadlineTextGameObject(SceneObject& object) { return Register(object, "headline"); }
    bool RegisterCallToActionGameObject(SceneObject& object) { return Register(object, "callToAction"); }
    bool RegisterAdvertiserTextGameObject(SceneObject& object) { return Register(object, "advertiser"); }
    bool RegisterBodyTextGameObject(SceneObject& object) { return Register(object, "body"); }
    bool RegisterStoreGameObject(SceneObject& object) { return Register(object, "store"); }
    bool RegisterPriceGameObject(SceneObject& object) { return Register(object, "price"); }
    // How many of the objects were registered (all of them when none was registered before).
    int RegisterImageGameObjects(const std::vector<SceneObject*>& objects);

    // The object registered as the icon; null once destroyed or when none was registered.
    SceneObject* iconObject() const;
    // The asset names registered so far, in order ("icon", "adChoices", "headline", ...).
    std::vector<std::string> registeredAssets() const;
    int impressions() const { return *impressionCount; }
    // Clicks on any registered widget so far.
    int clicks() const { return *clickCount; }

private:
    struct View {
        std::string asset;
        WeakRef<SceneObject> object;
    };
    bool Register(SceneObject& object, const char* asset);

    std::string unit;
    NativeAssets content;
    std::vector<View> views;
    // Shared with the widgets' click targets, which may outlive the ad or go before it.
    std::shared_ptr<int> clickCount = std::make_shared<int>(0);
    std::shared_ptr<int> impressionCount = std::make_shared<int>(0);
};

// A custom-format native ad: assets by name, and clicks reported by asset name.
class CustomNativeAd : public std::enable_shared_from_this<CustomNativeAd> {
public:
    using Clicked = std::function<void(std::shared_ptr<CustomNativeAd>, const std::string& assetName)>;
    CustomNativeAd(std::string adUnitId, std::string templateId, Clicked clicked);

    const std::string& adUnitId() const { return unit; }
    const std::string& GetCustomTemplateId() const { return templateId; }
    // "Headline", "Caption" and "MainImage" are the template's assets.
    std::vector<std::string> GetAvailableAssetNames() const;
    std::string GetText(const std::string& assetName) const;
    std::shared_ptr<Texture> GetTexture(const std::string& assetName) const;
    // What the app's widget for the asset calls when clicked.
    void PerformClick(const std::string& assetName);
    void RecordImpression() { ++impressionCount; }
    int impressions() const { return impressionCount; }

private:
    std::string unit;
    std::string templateId;
    Clicked onClick;
    std::shared_ptr<Texture> image;
    int impressionCount = 0;
};

}  // namespace Engine::Sandbox
