// The editor's native ad panels. The panel of the ad network's native ad sits beside the menu's
// card (the menu covers the model anyway), the small card under the leave pop-up, and the other
// layouts on a showcase pop-up that named operations open. Each card is a light "Ad"-marked card,
// hidden until it holds an ad.

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "promo/connectivity/InternetCheckingManager.h"
#include "promo/consent/KvUmpManager.h"
#include "promo/native/Infeed_Ad_Script.h"
#include "promo/native/KvNativeAdmobBanner.h"
#include "promo/native/Native_Banner_Ad_Format.h"
#include "promo/native/Native_Large_Static_Ad_Script.h"
#include "promo/native/Native_Small_Static_Ad_Format.h"
#include "screens/MasterCanvas.h"
#include "screens/MenuCanvas.h"
#include "scenes/SdkExtras.h"
#include "scenes/StateSource.h"
#include "scenes/UiKit.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
namespace Kit = Engine::UiKit;

const Engine::Color kCardColor{0.97f, 0.97f, 0.98f, 1.0f};
const Engine::Color kInk{0.11f, 0.12f, 0.15f, 1.0f};
const Engine::Color kMuted{0.38f, 0.41f, 0.47f, 1.0f};
const Engine::Color kAdBadge{1.0f, 0.76f, 0.16f, 1.0f};
const Engine::Color kCallToAction{0.10f, 0.62f, 0.35f, 1.0f};
const Engine::Color kPlaceholder{0.85f, 0.87f, 0.90f, 1.0f};

constexpr int kShowcaseOrder = 16;

// A card pinned at `position` from the parent's centre.
SceneObject& Card(Engine::Runtime& runtime, Engine::Transform& parent, const std::string& name, glm::vec2 position,
                  glm::vec2 size) {
    // The parent's centre is matched to the card's own centre, so the position is where the middle
    // of the card goes. The badge takes the top-left corner, from x = 8 to 42, and the contents of
    // the cards are laid out around it.
    SceneObject& card = runtime.CreateObject(name, &parent);
    Kit::Pin(card, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Kit::AddImage(card, kCardColor);
    SceneObject& badge = runtime.CreateObject("AdBadge", &card.transform());
    Kit::Pin(badge, {0.0f, 1.0f}, {0.0f, 1.0f}, {8.0f, -8.0f}, {34.0f, 20.0f});
    Kit::AddImage(badge, kAdBadge, false);
    Kit::Label(runtime, badge.transform(), "Label", "Ad", 14, kInk);
    return card;
}

// An image widget at a corner-relative position (top-left anchored).
Engine::Image& Picture(Engine::Runtime& runtime, SceneObject& card, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size) {
    SceneObject& object = runtime.CreateObject(name, &card.transform());
    // The same point serves as anchor on the card and as pivot on the picture, so the offset runs
    // between matching corners. A 20 wide picture at the top right with x = -8 covers 28 to 8
    // units from the card's right edge.
    Kit::Pin(object, anchor, anchor, position, size);
    return Kit::AddImage(object, kPlaceholder);
}

// A text widget that takes clicks (a registered asset counts clicks on it).
Engine::Text& Words(Engine::Runtime& runtime, SceneObject& card, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, int fontSize, Engine::Color color,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleLeft) {
    SceneObject& object = runtime.CreateObject(name, &card.transform());
    Kit::Pin(object, anchor, anchor, position, size);
    // The text starts empty, so the dump reports an empty headline until an ad's words are put in.
    Engine::Text& text = Kit::AddText(object, "", fontSize, color, alignment);
    text.raycastTarget = true;
    return text;
}

// The call-to-action button: a green plate with the text on it, the text taking the clicks.
Engine::Text& CallToAction(Engine::Runtime& runtime, SceneObject& card, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size) {
    SceneObject& plate = runtime.CreateObject("CallToActionPlate", &card.transform());
    Kit::Pin(plate, anchor, anchor, position, size);
    Kit::AddImage(plate, kCallToAction, false);
    SceneObject& object = runtime.CreateObject("CallToAction", &plate.transform());
    // With no inset the text is as large as the plate, so a click anywhere on the green counts as
    // a click on the text. The caller gets the text, not the plate, since that is what an ad
    // layout fills and registers.
    Kit::Inset(object, 0.0f, 0.0f, 0.0f, 0.0f);
    Engine::Text& text = Kit::AddText(object, "", 18, Engine::Color::White());
    text.raycastTarget = true;
    return text;
}

// Anchors are fractions of the card with x to the right and y up, so offsets from a right or top
// edge are negative when they lead inwards.
const glm::vec2 kTopLeft{0.0f, 1.0f};
const glm::vec2 kTopRight{1.0f, 1.0f};
const glm::vec2 kBottomRight{1.0f, 0.0f};
const glm::vec2 kLeft{0.0f, 0.5f};
const glm::vec2 kRight{1.0f, 0.5f};

// The ad network's native ad beside the menu card, with its own close control.
void BuildMenuNativePanel(Engine::Runtime& runtime, const UiKit& ui, Main::View::MenuCanvas& menu) {
    SceneObject* shade = nullptr;
    for (Engine::Transform* child : menu.gameObject().transform().children()) {
        if (child->gameObject().name == "Shade") shade = &child->gameObject();
    }
    // Leaving before the owner object is created means this function adds no banner and none of
    // its operations. The caller carries on and still wires the menu's privacy choices.
    if (!shade) {
        Engine::Log::Error("native ad panel: the menu has no shade to sit on");
        return;
    }
    // The component gets an object of its own instead of sitting on the card. The card is switched
    // off while it has no ad, and a component on it would be switched off too.
    SceneObject& owner = runtime.CreateObject("KvNativeAdmobBanner");
    auto& banner = owner.AddComponent<KorvelSdk::KvNativeAdmobBanner>();
    // The card is centred 390 to the right and is 320 wide, so it covers x = 230 to 550 from the
    // shade's centre. The menu's card has to stay within 230 of the centre on that side.
    SceneObject& card = Card(runtime, shade->transform(), "NativeAdPanel", {390.0f, 0.0f}, {320.0f, 210.0f});
    banner.adNativePanel = &card;
    banner.adIcon = &Picture(runtime, card, "AdIcon", kTopLeft, {16.0f, -38.0f}, {72.0f, 72.0f});
    banner.adChoices = &Picture(runtime, card, "AdChoices", kTopRight, {-8.0f, -8.0f}, {20.0f, 20.0f});
    banner.adHeadline = &Words(runtime, card, "AdHeadline", kTopLeft, {100.0f, -36.0f}, {206.0f, 48.0f}, 18, kInk);
    banner.adAdvertiser =
        &Words(runtime, card, "AdAdvertiser", kTopLeft, {100.0f, -86.0f}, {206.0f, 24.0f}, 15, kMuted);
    banner.adCallToAction = &CallToAction(runtime, card, {0.5f, 0.0f}, {0.0f, 18.0f}, {288.0f, 44.0f});
    // Hides this ad; the next one shows up when it arrives.
    SceneObject& close = runtime.CreateObject("HideAd", &card.transform());
    // The ad choices mark covers 28 to 8 units from the right edge and this button 58 to 34, which
    // leaves a gap of 6 so that a click on one does not hit the other.
    Kit::Pin(close, kTopRight, kTopRight, {-34.0f, -6.0f}, {24.0f, 24.0f});
    // The listener holds the banner by reference, so the banner has to live as long as this
    // button.
    Kit::AddButton(close, kPlaceholder).onClick.AddListener([&banner] { banner.HideMenu(); });
    Kit::Label(runtime, close.transform(), "Label", "\u00d7", 18, kInk);
    CheckRegistered(ui.operations.Register("KvNativeAdmobBanner.HideMenu", banner, &KorvelSdk::KvNativeAdmobBanner::HideMenu));
    CheckRegistered(ui.operations.Register("KvNativeAdmobBanner.ShowMenu", banner, &KorvelSdk::KvNativeAdmobBanner::ShowMenu));
    CheckRegistered(ui.operations.Register("KvNativeAdmobBanner.RequestNativeAd", banner,
                                           &KorvelSdk::KvNativeAdmobBanner::RequestNativeAd));
}

// The small card: icon, title, description, call to action.
void FillSmallCard(Engine::Runtime& runtime, SceneObject& card, KorvelSdk::Native_Small_Static_Ad_Format& layout) {
    // The numbers fit a card 460 wide: the icon covers x = 48 to 112, clear of the badge that ends
    // at 42, the texts 124 to 340, and the call to action 350 to 446. A narrower card would push
    // the button over the texts.
    layout.Ad_Icon = &Picture(runtime, card, "Ad_Icon", kLeft, {48.0f, 0.0f}, {64.0f, 64.0f});
    layout.Ad_Choices = &Picture(runtime, card, "Ad_Choices", kTopRight, {-6.0f, -6.0f}, {18.0f, 18.0f});
    layout.Ad_Title = &Words(runtime, card, "Ad_Title", kTopLeft, {124.0f, -10.0f}, {216.0f, 30.0f}, 17, kInk);
    layout.Ad_Description =
        &Words(runtime, card, "Ad_Description", kTopLeft, {124.0f, -42.0f}, {216.0f, 58.0f}, 13, kMuted);
    layout.Ad_Calltoactiontext = &CallToAction(runtime, card, kRight, {-14.0f, 0.0f}, {96.0f, 40.0f});
}

template <typename Layout>
Layout& LayoutOn(Engine::Runtime& runtime, const char* name, SceneObject& card) {
    // The name is more than a label: BuildEditorNativeAds uses it as the key in the dump and as
    // the prefix of the layout's RequestNativeAd operation. Two layouts therefore need different
    // names. The owner stands apart from the card for the same reason as the menu banner's.
    SceneObject& owner = runtime.CreateObject(name);
    Layout& layout = owner.AddComponent<Layout>();
    layout.adContainer = &card;
    return layout;
}

// Under the leave pop-up's card.
void BuildExitNativeCard(Engine::Runtime& runtime, SceneObject& exitPopup) {
    SceneObject* shade = nullptr;
    for (Engine::Transform* child : exitPopup.transform().children()) {
        if (child->gameObject().name == "Shade") shade = &child->gameObject();
    }
    // Without a shade neither the card nor its layout object is made, so the dump and the
    // operations have no entry for the small card.
    if (!shade) return;
    // Centred at y = -222 and 110 high, the card covers -167 to -277, so the pop-up's own card has
    // to end above -167.
    SceneObject& card = Card(runtime, shade->transform(), "NativeSmallCard", {0.0f, -222.0f}, {460.0f, 110.0f});
    FillSmallCard(runtime, card, LayoutOn<KorvelSdk::Native_Small_Static_Ad_Format>(
                                     runtime, "Native_Small_Static_Ad_Format", card));
}

// The showcase: the large card on the left, the banner strip and the in-feed row on the right.
SceneObject& BuildShowcase(Engine::Runtime& runtime, const UiKit& ui) {
    SceneObject& object = runtime.CreateObject("NativeAdShowcase");
    SceneObject& panel = ui.ModalPanel(object, {900.0f, 520.0f}, "Sponsored");
    // The canvas comes from ModalPanel, so this line has to stay below that call.
    object.GetComponent<Engine::Canvas>()->sortingOrder = kShowcaseOrder;
    // The button names its operation by text. BuildEditorNativeAds registers it after this
    // function has returned, and the two strings have to match.
    ui.TextButton(panel.transform(), "Close", "Close", {0.0f, -222.0f}, {160.0f, 44.0f}, "NativeAdShowcase.Hide", kAccent);

    // The panel is 900 wide, so x runs from -450 to 450. This card covers -415 to -15 and the
    // right-hand column 15 to 415, which leaves 30 between them and 35 at either side.
    SceneObject& large = Card(runtime, panel.transform(), "NativeLargeCard", {-215.0f, 10.0f}, {400.0f, 380.0f});
    auto& big = LayoutOn<KorvelSdk::Native_Large_Static_Ad_Script>(runtime, "Native_Large_Static_Ad_Script", large);
    big.Ad_Icon = &Picture(runtime, large, "Ad_Icon", kTopLeft, {14.0f, -34.0f}, {56.0f, 56.0f});
    big.Ad_Choices = &Picture(runtime, large, "Ad_Choices", kTopRight, {-8.0f, -8.0f}, {20.0f, 20.0f});
    big.Ad_Title = &Words(runtime, large, "Ad_Title", kTopLeft, {80.0f, -32.0f}, {300.0f, 30.0f}, 17, kInk);
    big.Ad_Advertiser = &Words(runtime, large, "Ad_Advertiser", kTopLeft, {80.0f, -62.0f}, {300.0f, 24.0f}, 14, kMuted);
    big.Ad_Image = &Picture(runtime, large, "Ad_Image", {0.5f, 1.0f}, {0.0f, -98.0f}, {372.0f, 150.0f});
    // Ad images come in various proportions; this fits them into the 372 x 150 frame instead of
    // stretching them.
    big.Ad_Image->preserveAspect = true;
    big.Ad_Description =
        &Words(runtime, large, "Ad_Description", kTopLeft, {14.0f, -254.0f}, {372.0f, 52.0f}, 13, kMuted);
    big.Ad_Store = &Words(runtime, large, "Ad_Store", {0.0f, 0.0f}, {14.0f, 18.0f}, {120.0f, 40.0f}, 15, kInk);
    big.Ad_Price = &Words(runtime, large, "Ad_Price", {0.0f, 0.0f}, {134.0f, 18.0f}, {70.0f, 40.0f}, 15, kInk);
    big.Ad_Calltoactiontext = &CallToAction(runtime, large, kBottomRight, {-14.0f, 16.0f}, {150.0f, 42.0f});

    SceneObject& strip = Card(runtime, panel.transform(), "NativeBannerStrip", {215.0f, 130.0f}, {400.0f, 64.0f});
    auto& bannerStrip = LayoutOn<KorvelSdk::Native_Banner_Ad_Format>(runtime, "Native_Banner_Ad_Format", strip);
    bannerStrip.Ad_Icon = &Picture(runtime, strip, "Ad_Icon", kLeft, {48.0f, 0.0f}, {48.0f, 48.0f});
    bannerStrip.Ad_Choices = &Picture(runtime, strip, "Ad_Choices", kTopRight, {-4.0f, -4.0f}, {16.0f, 16.0f});
    bannerStrip.Ad_Title = &Words(runtime, strip, "Ad_Title", kLeft, {104.0f, 0.0f}, {190.0f, 48.0f}, 14, kInk);
    // The button's right edge is 24 in from the strip's, because the ad choices mark takes the 20
    // to 4 units next to that edge.
    bannerStrip.Ad_Calltoactiontext = &CallToAction(runtime, strip, kRight, {-24.0f, 0.0f}, {86.0f, 36.0f});

    SceneObject& row = Card(runtime, panel.transform(), "NativeInfeedRow", {215.0f, 20.0f}, {400.0f, 96.0f});
    auto& infeed = LayoutOn<KorvelSdk::Infeed_Ad_Script>(runtime, "Infeed_Ad_Script", row);
    infeed.Ad_Icon = &Picture(runtime, row, "Ad_Icon", kLeft, {48.0f, 0.0f}, {64.0f, 64.0f});
    infeed.Ad_Choices = &Picture(runtime, row, "Ad_Choices", kTopRight, {-6.0f, -6.0f}, {18.0f, 18.0f});
    infeed.Ad_Title = &Words(runtime, row, "Ad_Title", kTopLeft, {124.0f, -24.0f}, {160.0f, 48.0f}, 15, kInk);
    // In this row the ad choices mark and the button share the same columns, so they are kept
    // apart vertically: the mark ends 24 below the top, and the button, lowered by 6, starts at
    // 34.
    infeed.Ad_Calltoactiontext = &CallToAction(runtime, row, kRight, {-16.0f, -6.0f}, {96.0f, 40.0f});

    SceneObject& note = runtime.CreateObject("Note", &panel.transform());
    Kit::Pin(note, {0.5f, 0.5f}, {0.5f, 0.5f}, {215.0f, -110.0f}, {400.0f, 90.0f});
    Kit::AddText(note, "Native ad layouts: a large card, a banner strip and an in-feed row.\nEach shows a new ad "
                       "about every 60 seconds.", 15, Engine::Color(0.8f, 0.82f, 0.86f, 1.0f));
    // Hidden last, once everything is in place. The layout components sit on other objects and
    // stay active while the pop-up is closed.
    object.SetActive(false);
    return object;
}

// The native panels as the dump shows them.
class NativeAdsReport : public Engine::Component, public StateSource {
public:
    // The report owns none of what it points to. The pointers are filled in at the end of
    // BuildEditorNativeAds, and a null one is allowed.
    const KorvelSdk::KvNativeAdmobBanner* banner = nullptr;
    // The names point into the layout objects' own name strings, so an object listed here must not
    // be renamed or destroyed while the report is in use.
    std::vector<std::pair<const char*, const KorvelSdk::NativeAdLayout*>> layouts;
    const SceneObject* showcase = nullptr;

    void AddToDump(nlohmann::json& state) const override {
        nlohmann::json panels;
        // Without a banner its key is left out of the dump altogether, so a reader has to allow
        // for its absence.
        if (banner) {
            panels["KvNativeAdmobBanner"] = {
                {"shown", banner->adNativePanel && banner->adNativePanel->activeSelf()},
                {"visible", banner->adNativePanel && banner->adNativePanel->ActiveInHierarchy()},
                {"adUnit", banner->lastAdUnit()},
                {"headline", banner->adHeadline ? banner->adHeadline->text : ""}};
        }
        for (const auto& [name, layout] : layouts) {
            panels[name] = {{"filled", layout->adContainer && layout->adContainer->activeSelf()},
                            {"visible", layout->adContainer && layout->adContainer->ActiveInHierarchy()},
                            {"adUnit", layout->lastAdUnit()},
                            {"adsShown", layout->adsShown()}};
        }
        panels["showcase"] = showcase && showcase->ActiveInHierarchy();
        state["nativeAds"] = std::move(panels);
    }
};

}  // namespace

void BuildEditorNativeAds(Engine::Runtime& runtime) {
    // The batch stays open until the function returns, so fields set after AddComponent, such as
    // the report's pointers below, are in place before it closes.
    Engine::Runtime::Batch batch(runtime);
    UiKit ui(runtime);
    auto& report = runtime.CreateObject("NativeAdsReport").AddComponent<NativeAdsReport>();
    if (auto* menu = runtime.FindObjectOfType<Main::View::MenuCanvas>(true)) {
        BuildMenuNativePanel(runtime, ui, *menu);
        // The consent manager is looked up on each click and not now, so it may be created later;
        // while there is none, a click does nothing.
        menu->privacyChoices = [&runtime] {
            if (auto* ump = KorvelSdk::KvUmpManager::Instance(runtime)) ump->ShowConsentFromForCorrection();
        };
        CheckRegistered(ui.operations.Register("MenuCanvas.ClickButtonPrivacyChoices", *menu,
                                               &Main::View::MenuCanvas::ClickButtonPrivacyChoices));
    }
    if (auto* screen = runtime.FindObjectOfType<Main::View::MasterCanvas>(true)) {
        if (screen->exitPopup) BuildExitNativeCard(runtime, *screen->exitPopup);
        // One no-connection pop-up in the editor: the main screen's, which both checks show. The
        // probe may be built in this same batch, before it claims its single instance.
        if (auto* check = runtime.FindObjectOfType<KorvelSdk::InternetCheckingManager>(true))
            check->NoInternetPopUp = screen->internetconnectionPopup;
    }
    // Built whether or not a menu or main screen was found, so its two operations are registered
    // either way.
    SceneObject& showcase = BuildShowcase(runtime, ui);
    CheckRegistered(ui.operations.Register("NativeAdShowcase.Show", showcase, std::function<void()>([&showcase] {
                                               showcase.SetActive(true);
                                           })));
    CheckRegistered(ui.operations.Register("NativeAdShowcase.Hide", showcase, std::function<void()>([&showcase] {
                                               showcase.SetActive(false);
                                           })));
    // These lookups have to follow the builders above, as they collect what those created. The
    // banner stays null if none exists.
    report.banner = runtime.FindObjectOfType<KorvelSdk::KvNativeAdmobBanner>(true);
    report.showcase = &showcase;
    for (auto* layout : runtime.FindObjectsOfType<KorvelSdk::NativeAdLayout>(true)) {
        report.layouts.emplace_back(layout->gameObject().name.c_str(), layout);
        // The operation is named after the layout's object, for example
        // "Infeed_Ad_Script.RequestNativeAd", so a layout added through LayoutOn gets its
        // operation and its dump entry without further wiring.
        CheckRegistered(ui.operations.Register(layout->gameObject().name + ".RequestNativeAd", *layout,
                                               &KorvelSdk::NativeAdLayout::RequestNativeAd));
    }
}

}  // namespace Scenes
