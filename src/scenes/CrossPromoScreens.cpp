/*
 * Builds the object trees of the promotion box, the house interstitial and the all-games screen,
 * and wires their parts into the promotion components. The box and the house interstitial share
 * PromoOn and VideoView and differ in size, sorting order, looping and the isAppOpen flag. The
 * all-games screen starts with an empty row and hands BuildTile to its collection as the template
 * for tiles. HouseInterstitialTemplate decides whether a house interstitial is worth building;
 * BuildHouseInterstitial itself makes no such check.
 */
#include "scenes/CrossPromoScreens.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Texture.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"
#include "engine/ui/UiKit.h"
#include "promo/config/KorvelSdkManager.h"
#include "promo/config/KvBannerDetails.h"
#include "promo/crosspromo/KvBannerCollection.h"
#include "promo/crosspromo/KvBringtoFront.h"
#include "promo/crosspromo/KvCrosspromo.h"
#include "scenes/UiKit.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using KorvelSdk::CrossPromo::KvBannerCollection;
using KorvelSdk::CrossPromo::KvCrosspromo;
namespace Kit = Engine::UiKit;

// The box sits under the dialogs; the house interstitial over the ad loader (18) and under the
// message dialogs; the all-games screen over the menu (15) it is opened from.
constexpr int kBoxOrder = 2;
// One above the ad loader's 18; an equal or lower number would no longer put it clearly in front.
constexpr int kHouseOrder = 19;
// Has to stay above the menu's 15, or the menu it is opened from would cover it.
constexpr int kAllGamesOrder = 17;

const Engine::Color kShade{0.02f, 0.03f, 0.05f, 0.94f};
const Engine::Color kVideoBack{0.0f, 0.0f, 0.0f, 1.0f};
const Engine::Color kTagColor{1.0f, 0.76f, 0.16f, 1.0f};

// The anchor serves as the pivot too, so the position is the distance from the parent's edge or
// corner to the same edge or corner of the text. Anchor {0, 0} with position {24, 28} puts the
// text's lower left corner 24 right of and 28 above the parent's.
Engine::Text& Caption(Engine::Runtime& runtime, SceneObject& parent, const std::string& name, std::string text,
                      int size, glm::vec2 anchor, glm::vec2 position, glm::vec2 box,
                      Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter,
                      Engine::Color color = Engine::Color::White()) {
    SceneObject& object = Kit::Child(runtime, parent.transform(), name);
    Kit::Pin(object, anchor, anchor, position, box);
    return Kit::AddText(object, std::move(text), size, color, alignment);
}

// Uses the anchor as pivot in the same way as Caption. The label goes on a child object, and the
// returned button has no action yet: the caller stores it in the component that will use it.
Engine::Button& PlainButton(Engine::Runtime& runtime, SceneObject& parent, const std::string& name,
                            const std::string& label, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            Engine::Color color, int fontSize = 20) {
    SceneObject& object = Kit::Child(runtime, parent.transform(), name);
    Kit::Pin(object, anchor, anchor, position, size);
    Engine::Button& button = Kit::AddButton(object, color);
    Kit::Label(runtime, object.transform(), "Label", label, fontSize);
    return button;
}

// The video picture on its black back, with its player and tap target, wired into the component.
void VideoView(Engine::Runtime& runtime, SceneObject& parent, KvCrosspromo& promo, glm::vec2 anchor,
               glm::vec2 position, glm::vec2 size) {
    // The back is created before the content and has the same rectangle, so it lies behind it. As
    // the picture keeps its aspect, a video of another shape leaves bars, and these show the black
    // back.
    SceneObject& screen = Kit::Child(runtime, parent.transform(), "VideoBack");
    Kit::Pin(screen, anchor, anchor, position, size);
    Kit::AddImage(screen, kVideoBack, false);
    SceneObject& content = Kit::Child(runtime, parent.transform(), "VideoContent");
    Kit::Pin(content, anchor, anchor, position, size);
    // Black until the first frame comes.
    Engine::Button& tap = Kit::AddButton(content, Engine::Color::Black());
    // AddButton has put the Image on this object, which is why the pointer is used without a
    // check. The same object is both the picture and the tap target.
    auto* image = content.GetComponent<Engine::Image>();
    image->preserveAspect = true;
    promo._videoContent = image;
    promo._containerButton = &tap;
    SceneObject& playerObject = runtime.CreateObject("VideoPlayer", &parent.transform());
    promo._videoPlayer = &playerObject.AddComponent<Engine::VideoPlayer>();
    promo.videoPlayerObject = &playerObject;
    // Starts as an empty texture with no size given; each promotion gets its own, so the box and
    // the house interstitial never draw into the same one.
    promo._renderTexture = std::make_shared<Engine::Texture>();
}

// The promotion component on a full-size child of the screen's canvas.
KvCrosspromo& PromoOn(Engine::Runtime& runtime, SceneObject& root, bool isAppOpen, const char* type) {
    // isAppOpen is what tells the two kinds apart later: CurrentPromo picks the promotion that has
    // it set before the box. The component sits on a child of the canvas root, so the root can
    // hold siblings such as the house interstitial's close button.
    SceneObject& object = Kit::Child(runtime, root.transform(), "KvCrosspromo");
    Kit::Inset(object, 0.0f, 0.0f, 0.0f, 0.0f);
    auto& promo = object.AddComponent<KvCrosspromo>();
    promo.isAppOpen = isAppOpen;
    promo.CrosspromoType = type;
    return promo;
}

// A small "Ad" tag, as promotions are marked.
void AdTag(Engine::Runtime& runtime, SceneObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
           int fontSize) {
    // Unlike Caption and PlainButton this pins the tag by its centre. In the house interstitial,
    // centre {56, -53} and size 44 x 26 cover 34 to 78 from the left and 40 to 66 from the top,
    // which is inside the video that starts at 20 and 20. The tag must therefore be created after
    // the video view to lie over it.
    SceneObject& tag = Kit::Child(runtime, parent.transform(), "AdTag");
    Kit::Pin(tag, anchor, {0.5f, 0.5f}, position, size);
    Kit::AddImage(tag, kTagColor, false);
    Kit::Label(runtime, tag.transform(), "Label", "Ad", fontSize, Engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
}

// Makes one empty tile and returns its details, with the icon, name and play button wired but no
// game filled in. From the top, the icon takes 14 to 146, the name 150 to 198 and the button 212
// to 250 of the 262 units, so a taller name box would run into the button.
KorvelSdk::KvBannerDetails& BuildTile(Engine::Runtime& runtime, Engine::Transform& parent) {
    constexpr float kTileWidth = 172.0f;
    // The parent's row layout places it; the tiles are numbered as their names in the dump.
    SceneObject& tile = Kit::Child(runtime, parent, "BannerTile" + std::to_string(parent.childCount() - 1));
    Kit::Pin(tile, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {kTileWidth, 262.0f});
    auto& details = tile.AddComponent<KorvelSdk::KvBannerDetails>();
    details.BannerButton = &Kit::AddButton(tile, Engine::Color(0.19f, 0.22f, 0.28f, 1.0f));
    SceneObject& icon = Kit::Child(runtime, tile.transform(), "Icon");
    Kit::Pin(icon, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f}, {132.0f, 132.0f});
    details.image = &Kit::AddImage(icon, Engine::Color::White(), false);
    details.gameNameText = &Caption(runtime, tile, "GameName", "", 17, {0.5f, 1.0f}, {0.0f, -150.0f},
                                    {kTileWidth - 16.0f, 48.0f});
    details.PlayButton = &PlainButton(runtime, tile, "PlayButton", "Play", {0.5f, 0.0f}, {0.0f, 12.0f},
                                      {120.0f, 38.0f}, kAccent, 18);
    return details;
}

}  // namespace

// Answers null in three cases: no manager, no promotion data yet, or data without a downloaded
// video. The search stops at the first downloaded video, since one is enough; which one it was is
// not passed on to the interstitial.
SceneObject* HouseInterstitialTemplate(Engine::Runtime& runtime) {
    const KorvelSdk::KorvelSdkManager* manager = KorvelSdk::KorvelSdkManager::Instance(runtime);
    if (!manager || !manager->isCrossPromoDataArrived) return nullptr;
    for (const KorvelSdk::KvCrossPromoAsset& app : manager->crossPromoAssetsRoot.data) {
        for (const KorvelSdk::URLClass& video : app.appvideourl) {
            if (video.isDownloaded) return BuildHouseInterstitial(runtime);
        }
    }
    return nullptr;
}

SceneObject* BuildHouseInterstitial(Engine::Runtime& runtime) {
    Engine::Runtime::Batch batch(runtime);
    SceneObject& root = runtime.CreateObject("KvIntrestitial");
    Engine::Canvas::AddScaled(root, kHouseOrder);
    Kit::Panel(runtime, root.transform(), "Shade", kShade);
    KvCrosspromo& promo = PromoOn(runtime, root, true, "Intrestitial");

    // The panel holds the video on top and the name and button below. The video ends 526 from the
    // top, which leaves 94 of the 620; the name and the button take 28 to 80 from the bottom. The
    // video area of 900 x 506 is close to 16:9 (900 / 16 * 9 = 506.25).
    SceneObject& container = Kit::Child(runtime, promo.gameObject().transform(), "Container");
    Kit::Pin(container, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 620.0f});
    Kit::AddImage(container, kPanelColor);
    VideoView(runtime, container, promo, {0.5f, 1.0f}, {0.0f, -20.0f}, {900.0f, 506.0f});
    promo._videoPlayer->isLooping = true;
    AdTag(runtime, container, {0.0f, 1.0f}, {56.0f, -53.0f}, {44.0f, 26.0f}, 16);
    promo._gameName = &Caption(runtime, container, "GameName", "", 28, {0.0f, 0.0f}, {24.0f, 28.0f},
                               {560.0f, 52.0f}, Engine::TextAnchor::MiddleLeft);
    promo._containerButton->gameObject().AddComponent<Engine::Tooltip>("Open the game's store page");
    promo._playButton = &PlainButton(runtime, container, "PlayButton", "Install", {1.0f, 0.0f}, {-20.0f, 28.0f},
                                     {200.0f, 52.0f}, kAccent, 22);
    promo._container = &container;
    promo.KvParent = &container;

    // A child of the root and not of the container, so hiding the container, which is also
    // KvParent, leaves the close button's own state alone. It starts hidden.
    SceneObject& close = Kit::Child(runtime, root.transform(), "Closebtn");
    Kit::Pin(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -24.0f}, {150.0f, 48.0f});
    Kit::AddButton(close, Engine::Color(0.16f, 0.18f, 0.22f, 1.0f));
    Kit::Label(runtime, close.transform(), "Label", "Close \xC3\x97", 22);
    close.AddComponent<KorvelSdk::CrossPromo::KvBringtoFront>();
    promo.Closebtn = &close;
    close.SetActive(false);
    return &root;
}

KvCrosspromo& BuildPromotionBox(Engine::Runtime& runtime) {
    Engine::Runtime::Batch batch(runtime);
    SceneObject& root = runtime.CreateObject("CrossPromoBox");
    Engine::Canvas::AddScaled(root, kBoxOrder);
    KvCrosspromo& promo = PromoOn(runtime, root, false, "Box");

    // Beside the tool column, clear of the model and the banner.
    SceneObject& box = Kit::Child(runtime, promo.gameObject().transform(), "PromoBox");
    Kit::Place(box, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {106.0f, 80.0f}, {212.0f, 156.0f});
    Kit::AddImage(box, kPanelColor);
    VideoView(runtime, box, promo, {0.5f, 1.0f}, {0.0f, -6.0f}, {200.0f, 113.0f});
    promo._videoPlayer->isLooping = false;
    promo._videoContent->gameObject().AddComponent<Engine::Tooltip>("Another game by our makers: click for its store page");
    SceneObject& strip = Kit::Child(runtime, box.transform(), "GameNameStrip");
    Kit::Pin(strip, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 19.0f}, {200.0f, 30.0f});
    // The strip under the name is a fully transparent button: just the name is seen, but it acts
    // as this promotion's play button, beside the picture's own tap target.
    promo._playButton = &Kit::AddButton(strip, Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    promo._gameName = &Caption(runtime, strip, "GameName", "", 15, {0.5f, 0.5f}, {0.0f, 0.0f}, {196.0f, 28.0f});
    // Beside the name, clear of the picture.
    AdTag(runtime, box, {1.0f, 0.0f}, {-22.0f, 19.0f}, {28.0f, 18.0f}, 12);
    promo._container = &box;
    promo.KvParent = &box;
    return promo;
}

KvBannerCollection& BuildAllGamesScreen(Engine::Runtime& runtime) {
    Engine::Runtime::Batch batch(runtime);
    UiKit ui(runtime);
    SceneObject& screen = runtime.CreateObject("AllGamesScreen");
    SceneObject& card = ui.ModalPanel(screen, {1000.0f, 470.0f}, "More games");
    // ModalPanel has put the canvas on the screen object, so this must come after it; the order
    // set here replaces the panel's own.
    screen.GetComponent<Engine::Canvas>()->sortingOrder = kAllGamesOrder;
    SceneObject& banners = Kit::Child(runtime, card.transform(), "BannerParent");
    // The width fits exactly five tiles: 5 * 172 + 4 * 18 = 932. A change to the tile width, the
    // spacing or the number of tiles has to be carried over here.
    Kit::Pin(banners, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -8.0f}, {932.0f, 262.0f});
    auto& row = banners.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = 18.0f;
    // Without forced expansion, a row of fewer tiles keeps its 18 unit gaps and stays together in
    // the centre instead of spreading over the whole width.
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    row.childAlignment = Engine::TextAnchor::UpperCenter;
    // The first child stays: the line under the tiles, outside the row.
    Engine::Text& hint = Caption(runtime, banners, "Hint", "Tap a game to open its store page.", 16, {0.5f, 0.0f},
                                 {0.0f, -26.0f}, {600.0f, 24.0f}, Engine::TextAnchor::MiddleCenter,
                                 Engine::Color(0.75f, 0.78f, 0.84f, 1.0f));
    // Keeps the row from treating the hint as a tile. The hint is still a child of the row, which
    // is why BuildTile subtracts one: with the hint alone the count is 1, and the first tile
    // becomes BannerTile0.
    hint.gameObject().AddComponent<Engine::LayoutElement>().ignoreLayout = true;
    ui.TextButton(card.transform(), "Close", "Close", {0.0f, -196.0f}, {160.0f, 44.0f},
                  "KvBannerCollection.TurnOffMoreApps", kAccent);
    screen.SetActive(false);

    // The collection lives on an object of its own, outside the screen, so it stays active while
    // the screen is hidden and can show it again.
    SceneObject& object = runtime.CreateObject("KvBannerCollection");
    auto& collection = object.AddComponent<KvBannerCollection>();
    collection.BannerParent = &banners.transform();
    collection.AllGamesScreenObject = &screen;
    collection.tileTemplate = BuildTile;
    return collection;
}

}  // namespace Scenes
