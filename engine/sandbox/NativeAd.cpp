/*
 * Builds the content of test native ads in memory and tracks which scene objects display them.
 * MakeNativeAssets draws the textures and fills in the texts, and a NativeAd then holds them for
 * the app to read. Registering a widget attaches a click target that shares the ad's two counters,
 * so clicks and the impression reach the ad without the target pointing back to it. A
 * CustomNativeAd has no such widgets: its assets are looked up by name, and the app reports clicks
 * and impressions itself.
 */
#include "engine/sandbox/NativeAd.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Texture.h"
#include "engine/sandbox/NativeAdClickTarget.h"

namespace Engine::Sandbox {

namespace {

const Color32 kFrame{240, 132, 24, 255};
const Color32 kDark{26, 92, 196, 255};
const Color32 kLight{236, 242, 252, 255};

// 64x64: a blue and white checkerboard of 8-pixel squares in an orange frame, with a white dot in the
// middle, so the icon is easy to tell from any picture of the app.
std::shared_ptr<Texture> MakeIcon() {
    constexpr int kSize = 64;
    auto icon = std::make_shared<Texture>(kSize, kSize);
    icon->name = "SandboxNativeIcon";
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Offsets are in half pixels so that the centre, which falls between pixels 31 and 32,
            // stays exact: x = 31 gives -1 and x = 32 gives 1. The dot's limit of 12 is therefore
            // a radius of 6 pixels.
            int dx = 2 * x + 1 - kSize;
            int dy = 2 * y + 1 - kSize;
            bool edge = x < 4 || y < 4 || x >= kSize - 4 || y >= kSize - 4;
            bool dot = dx * dx + dy * dy <= 12 * 12;
            bool checker = ((x / 8) + (y / 8)) % 2 == 0;
            // The order of the tests sets what covers what: frame over dot, dot over checkerboard.
            icon->SetPixel32(x, y, edge ? kFrame : dot ? kLight : checker ? kDark : kLight);
        }
    }
    icon->Apply();
    return icon;
}

// 20x20: the AdChoices mark, a light-blue triangle pointing right on white.
std::shared_ptr<Texture> MakeAdChoicesLogo() {
    constexpr int kSize = 20;
    const Color32 mark{0, 174, 239, 255};
    auto logo = std::make_shared<Texture>(kSize, kSize);
    logo->name = "SandboxAdChoices";
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int half = std::abs(2 * y + 1 - kSize) / 2;  // distance from the middle row
            // The allowed half height shrinks towards the right: at x = 4 it is 13 * 2 / 3 = 8
            // rows, at x = 16 it is 0, which leaves the two middle rows as the tip.
            bool inside = x >= 4 && x < kSize - 3 && half <= (kSize - 3 - x) * 2 / 3;
            logo->SetPixel32(x, y, inside ? mark : Color32{255, 255, 255, 255});
        }
    }
    logo->Apply();
    return logo;
}

// 320x180: diagonal stripes in the icon's colours, the number of the ad picking their phase.
std::shared_ptr<Texture> MakeImage(int number) {
    constexpr int kWidth = 320;
    constexpr int kHeight = 180;
    auto image = std::make_shared<Texture>(kWidth, kHeight);
    image->name = "SandboxNativeImage";
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Stripes are 24 pixels wide and repeat every 72. Each ad number shifts them by 12, so
            // ads 0 and 1 differ by half a stripe and ad 6 looks like ad 0 again.
            int band = ((x + y + number * 12) / 24) % 3;
            image->SetPixel32(x, y, band == 0 ? kDark : band == 1 ? kLight : kFrame);
        }
    }
    image->Apply();
    return image;
}

}  // namespace

// Draws new textures on each call. The number only affects the headline and the stripe phase; the
// other assets are the same for each ad.
NativeAssets MakeNativeAssets(int number) {
    NativeAssets assets;
    assets.icon = MakeIcon();
    assets.adChoicesLogo = MakeAdChoicesLogo();
    assets.images.push_back(MakeImage(number));
    assets.headline = "Test Ad #" + std::to_string(number) + ": Sandbox native ad";
    assets.callToAction = "Install";
    assets.advertiser = "Sandbox Advertiser";
    assets.body = "A native test ad made by the local ad network sandbox. Nothing was requested from an ad network.";
    assets.store = "Google Play";
    assets.price = "Free";
    return assets;
}

// ---------------------------------------------------------------------------------------------
// NativeAd

NativeAd::NativeAd(std::string adUnitId, NativeAssets assets) : unit(std::move(adUnitId)), content(std::move(assets)) {}

// Entries of destroyed objects go first, so they can't take part in the checks. The conflict test
// comes before the old entry for this asset is dropped, so a refused call leaves that entry in
// place. Registering an object again under its own asset name succeeds.
bool NativeAd::Register(SceneObject& object, const char* asset) {
    std::erase_if(views, [](const View& view) { return !view.object; });
    for (const View& view : views) {
        if (view.object.get() == &object && view.asset != asset) {
            Log::Error("[sandbox ads] network.native: {} is registered as the {} already", object.name, view.asset);
            return false;
        }
    }
    std::erase_if(views, [asset](const View& view) { return view.asset == asset; });
    views.push_back({asset, &object});
    // An object has its click target reused, and the fields are overwritten each time. A widget
    // that is handed on to a fresh ad thus counts for that ad from then on.
    auto* target = object.GetComponent<NativeAdClickTarget>();
    if (!target) target = &object.AddComponent<NativeAdClickTarget>();
    target->adUnitId = unit;
    target->clicks = clickCount;
    target->impressions = impressionCount;
    return true;
}

// Null pointers and objects already registered as another asset are skipped and not counted; the
// rest still go through.
int NativeAd::RegisterImageGameObjects(const std::vector<SceneObject*>& objects) {
    int registered = 0;
    for (SceneObject* object : objects) {
        if (object && Register(*object, "image")) ++registered;
    }
    return registered;
}

// At most one icon entry exists, because Register replaces the earlier one, so the first match
// decides.
SceneObject* NativeAd::iconObject() const {
    for (const View& view : views) {
        if (view.asset == "icon") return view.object.get();
    }
    return nullptr;
}

std::vector<std::string> NativeAd::registeredAssets() const {
    std::vector<std::string> names;
    for (const View& view : views) {
        // Objects destroyed since the last Register call still have an entry here, so they are
        // filtered out.
        if (view.object) names.push_back(view.asset);
    }
    return names;
}

// ---------------------------------------------------------------------------------------------
// CustomNativeAd

CustomNativeAd::CustomNativeAd(std::string adUnitId, std::string templateIdentifier, Clicked clicked)
    : unit(std::move(adUnitId)), templateId(std::move(templateIdentifier)), onClick(std::move(clicked)),
      image(MakeImage(0)) {}

std::vector<std::string> CustomNativeAd::GetAvailableAssetNames() const { return {"Headline", "Caption", "MainImage"}; }

// An unknown name, or the name of the image asset, gives an empty string.
std::string CustomNativeAd::GetText(const std::string& assetName) const {
    if (assetName == "Headline") return "Test Ad: Sandbox custom native ad";
    if (assetName == "Caption") return "Template " + templateId;
    return {};
}

std::shared_ptr<Texture> CustomNativeAd::GetTexture(const std::string& assetName) const {
    return assetName == "MainImage" ? image : nullptr;
}

void CustomNativeAd::PerformClick(const std::string& assetName) {
    Log::Info("[sandbox ads] network.native custom ad asset {} clicked ({})", assetName, unit);
    // shared_from_this needs the ad to be owned by a shared_ptr and throws otherwise. The asset
    // name is passed on unchecked.
    if (onClick) onClick(shared_from_this(), assetName);
}

}  // namespace Engine::Sandbox
