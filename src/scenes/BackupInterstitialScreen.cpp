/*
 * Builds a full-screen video ad screen and the operations that play, close and mute it.
 * BuildBackupInterstitial creates the widget tree, stores its parts in the KvBackUpIntrestitial
 * component, hides the root and registers the operations last. The PlayAd operation uses one
 * bundled ad and passes three callbacks: two log the outcome and the closing, the third opens the
 * store page.
 */
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Browser.h"
#include "engine/services/Platform.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "promo/config/BackupAdsInfo.h"
#include "promo/crosspromo/KvBackUpIntrestitial.h"
#include "promo/crosspromo/SimpleVideoPlayer.h"
#include "scenes/CrossPromoScreens.h"
#include "scenes/UiKit.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using KorvelSdk::CrossPromo::KvBackUpIntrestitial;
namespace Kit = Engine::UiKit;

// Above every screen of the app; it lowers the others once more when it is shown.
constexpr int kBackupOrder = 30;

// A failed load is logged and gives an empty sprite, so the screen is still built, only without
// that icon.
Engine::Sprite SoundIcon(Engine::Runtime& runtime, const char* name) {
    auto loaded = runtime.GetService<Engine::Platform>().resources().LoadTexture(name);
    if (!loaded) {
        Engine::Log::Error("no icon {}: {}", name, loaded.error().message);
        return {};
    }
    auto texture = std::make_shared<Engine::Texture>(std::move(loaded).value());
    texture->filterMode = Engine::FilterMode::Bilinear;
    return Engine::Sprite::Whole(std::move(texture));
}

// What the screen plays when called by its operation: a bundled trailer of one of the maker's games.
KorvelSdk::BackupAdsInfo BundledBackupAd() {
    KorvelSdk::CrossPromo::NimbraPromotedAsset asset;
    asset.id = "backup-blockracer";
    asset.game.name = "Quillet Block Racer";
    asset.game.bundle_id = "com.quillet.blockracer";
    KorvelSdk::BackupAdsInfo info(asset, KorvelSdk::BackupAdType::BackupFS, false);
    // The clip path is set on the finished info, as the constructor is given only the asset, the
    // type and a flag.
    info.videoClip = "promo/videos/blockracer.mp4";
    return info;
}

void RegisterBackupOperations(Engine::Runtime& runtime, KvBackUpIntrestitial& backup) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    CheckRegistered(registry.Register(
        "KvBackUpIntrestitial.PlayAd", backup, std::function<void(int)>([&backup](int duration) {
            const KorvelSdk::BackupAdsInfo info = BundledBackupAd();
            // The store callback may be called after this operation returns, so it copies the
            // bundle id out of the local info; capturing rt binds it to the runtime itself, not to
            // a local.
            Engine::Runtime& rt = backup.runtime();
            backup.PlayAd(
                info, float(duration),
                [](bool completed) { Engine::Log::Info("{}: completed {}", KvBackUpIntrestitial::TAG, completed); },
                [] { Engine::Log::Info("{}: closed", KvBackUpIntrestitial::TAG); },
                [&rt, bundle = info.bundleId] {
                    const std::string store = "https://play.google.com/store/apps/details?id=" + bundle;
                    // A failure to open the page is logged and not passed back to the ad.
                    if (auto opened = rt.GetService<Engine::Browser>().OpenUrl(store); !opened) {
                        Engine::Log::Error("cannot open {}: {}", store, opened.error().message);
                    }
                });
        })));
    CheckRegistered(registry.Register("KvBackUpIntrestitial.OnCloseButtonClicked", backup,
                                      &KvBackUpIntrestitial::OnCloseButtonClicked));
    CheckRegistered(registry.Register("KvBackUpIntrestitial.OnMuteButtonClicked", backup,
                                      &KvBackUpIntrestitial::OnMuteButtonClicked));
}

}  // namespace

KvBackUpIntrestitial& BuildBackupInterstitial(Engine::Runtime& runtime) {
    Engine::Runtime::Batch batch(runtime);
    SceneObject& root = runtime.CreateObject(KvBackUpIntrestitial::TAG);
    Engine::Canvas::AddScaled(root, kBackupOrder);
    auto& backup = root.AddComponent<KvBackUpIntrestitial>();

    SceneObject& panel = Kit::Child(runtime, root.transform(), "InterstitialParent");
    // Insets of 0 on all four sides stretch the panel over the whole root.
    backup.interstitialParent = &Kit::Inset(panel, 0.0f, 0.0f, 0.0f, 0.0f);
    Kit::AddImage(panel, Engine::Color(0.01f, 0.01f, 0.02f, 1.0f));

    SceneObject& video = Kit::Child(runtime, panel.transform(), "Video");
    Kit::Inset(video, 40.0f, 40.0f, 90.0f, 110.0f);
    auto& view = video.AddComponent<KorvelSdk::CrossPromo::SimpleVideoPlayer>();
    // Black until the first frame comes.
    view.tapArea = &Kit::AddButton(video, Engine::Color::Black());
    // AddButton has just given the object this Image; looked up any earlier, it would be null and
    // the next line would fail on it.
    view.image = video.GetComponent<Engine::Image>();
    view.image->preserveAspect = true;
    SceneObject& playerObject = runtime.CreateObject("VideoPlayer", &video.transform());
    view.videoPlayer = &playerObject.AddComponent<Engine::VideoPlayer>();
    view.renderTexture = std::make_shared<Engine::Texture>();
    backup.videoPlayer = &view;

    // Over the video once it has finished; taps go through to the video.
    SceneObject& end = Kit::Child(runtime, video.transform(), "EndScreen");
    // As a child of the video with no insets, the end screen covers exactly the video's area, not
    // the texts and buttons around it.
    Kit::Inset(end, 0.0f, 0.0f, 0.0f, 0.0f);
    Kit::AddImage(end, Engine::Color(0.04f, 0.05f, 0.08f, 0.86f), false);
    Kit::Label(runtime, end.transform(), "Thanks", "Thanks for watching!", 40);
    SceneObject& hint = Kit::Child(runtime, end.transform(), "Hint");
    Kit::Pin(hint, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -56.0f}, {700.0f, 30.0f});
    Kit::AddText(hint, "Tap to open its store page", 22, Engine::Color(0.75f, 0.78f, 0.84f, 1.0f));
    backup.endScreen = &end;

    SceneObject& download = Kit::Child(runtime, panel.transform(), "DownloadText");
    Kit::Place(download, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 34.0f}, {-80.0f, 50.0f});
    backup.downloadText = &Kit::AddText(download, "", 32);

    SceneObject& timer = Kit::Child(runtime, panel.transform(), "TimerText");
    Kit::Pin(timer, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -22.0f}, {48.0f, 48.0f});
    backup.timerText = &Kit::AddText(timer, "", 28);

    SceneObject& close = Kit::Child(runtime, panel.transform(), "CloseButton");
    // Same corner and offset as the timer: the button covers x -190 to -40 from the right edge and
    // the timer -88 to -40, so the two overlap when both are visible.
    Kit::Pin(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -22.0f}, {150.0f, 48.0f});
    backup.closeButton = &Kit::AddButton(close, Engine::Color(0.16f, 0.18f, 0.22f, 1.0f));
    Kit::Label(runtime, close.transform(), "Label", "Close \xC3\x97", 22);

    SceneObject& mute = Kit::Child(runtime, panel.transform(), "MuteButton");
    Kit::Pin(mute, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -22.0f}, {48.0f, 48.0f});
    backup.muteButton = &Kit::AddButton(mute, Engine::Color(0.16f, 0.18f, 0.22f, 1.0f));
    SceneObject& muteIcon = Kit::Child(runtime, mute.transform(), "Icon");
    Kit::Inset(muteIcon, 8.0f, 8.0f, 8.0f, 8.0f);
    backup.soundOnIcon = SoundIcon(runtime, "promo/icons/sound_on");
    backup.soundOffIcon = SoundIcon(runtime, "promo/icons/sound_off");
    // Needs the icon loaded above, because the picture starts as sound on. The false lets taps
    // pass through the icon to the button beneath, as on the end screen.
    backup.muteImage = &Kit::AddImage(muteIcon, Engine::Color::White(), false, backup.soundOnIcon);

    root.SetActive(false);
    // It survives scene changes from the start, not only once it has been shown.
    runtime.DontDestroyOnLoad(root);
    // Registered after the tree is complete, so an operation finds the parts assigned.
    RegisterBackupOperations(runtime, backup);
    return backup;
}

}  // namespace Scenes
