// The named operations of the messages and prompts: what their controls are bound to and what
// scripts can call.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "scenes/DialogScreens.h"
#include "scenes/EditorParts.h"
#include "screens/ErrorCanvas.h"
#include "screens/InfoCanvas.h"
#include "screens/MenuCanvas.h"
#include "screens/RatingController.h"
#include "screens/RatingManager.h"
#include "screens/Review.h"
#include "screens/ToastManager.h"
#include "screens/WaitingCanvas.h"

namespace Scenes {

namespace {

// "TITLE|INFO": a script's two texts in one argument; without a bar, all of it is the title.
std::pair<std::string, std::string> SplitTitleInfo(const std::string& text) {
    // Only the first bar splits, so the information text may hold bars itself: "A|B|C" gives "A"
    // and "B|C", while "|B" gives an empty title.
    size_t bar = text.find('|');
    if (bar == std::string::npos) return {text, ""};
    return {text.substr(0, bar), text.substr(bar + 1)};
}

// Turns a method taking two strings into the one-string form a script argument arrives in. The
// returned function keeps a reference to the owner, not a copy, so the owner must outlive it; the
// member pointer is captured by value because it is a parameter of this function.
template <typename C>
std::function<void(const std::string&)> TwoTexts(C& owner, void (C::*show)(const std::string&, const std::string&)) {
    return [&owner, show](const std::string& text) {
        auto [title, info] = SplitTitleInfo(text);
        (owner.*show)(title, info);
    };
}

}  // namespace

// Describes the operations: name, argument format and effect. The table makes nothing callable;
// RegisterDialogOperations does that with the same names written out again, so adding, renaming or
// removing an entry means changing both. Odd spellings such as ShowTost are part of the names and
// must match in both places.
const std::vector<OperationInfo>& DialogOperationList() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<OperationInfo> list = {
        {"ErrorCanvas.ShowCustomError", "TITLE|INFO", "show the error dialog with these texts"},
        {"ErrorCanvas.ShowLoadingSkinOnlineError", "0 or 1", "skin download failed: 1 random skin, 0 by player name"},
        {"ErrorCanvas.ShowSkinWrongSizeError", "", "show \"Unsupported Skin Size.\""},
        {"ErrorCanvas.ShowCantFindMCPESkinError", "", "show \"Can't Locate MCPE Skin\""},
        {"ErrorCanvas.ShowCantSaveMCPESkinError", "", "show \"Can't Save MCPE Skin\""},
        {"ErrorCanvas.ShowCantSaveGallerySkinError", "", "show \"Can't save skin to gallery.\""},
        {"ErrorCanvas.Hide", "", "close the error dialog (its OK)"},
        {"InfoCanvas.Show", "TITLE|INFO", "show the information dialog with these texts"},
        {"InfoCanvas.ShowAboutUsInfo", "", "show the version and the contact address"},
        {"InfoCanvas.ShowMCPEExportSuccessInfo", "", "show \"Please restart MCPE :D\""},
        {"InfoCanvas.ShowGalleryExportSuccessInfo", "", "show \"Skin is saved to gallery. \""},
        {"InfoCanvas.Hide", "", "close the information dialog (its OK)"},
        {"WaitingCanvas.ShowLoadingSkinOnlineWaiting", "", "show \"Downloading Skin\""},
        {"WaitingCanvas.ShowCustomInformation", "TITLE|INFO", "show the waiting dialog with these texts"},
        {"WaitingCanvas.Hide", "", "close the waiting dialog"},
        {"WaitingCanvas.Cancel", "", "the user gives up waiting (its Cancel, or Escape): close it, drop the download's outcome"},
        {"MenuCanvas.Show", "", "open the menu (the menu button)"},
        {"MenuCanvas.ClickButtonRateThis", "", "close the menu, open the star pop-up"},
        {"MenuCanvas.ClickButtonAbout", "", "close the menu, show the about notice"},
        {"MenuCanvas.ClickButtonPolicy", "", "close the menu, open the privacy policy in the browser"},
        {"MenuCanvas.ClickButtonHowToUse", "", "open the how-to page in the browser; the menu stays"},
        {"MenuCanvas.ClickButtonTutorial", "", "close the menu, show the tutorial panel"},
        {"MenuCanvas.ClickButtonShare", "", "close the menu, open the share sheet"},
        {"MenuCanvas.ClickButtonCancel", "", "close the menu"},
        {"MenuCanvas.CloseTutorial", "", "close the tutorial panel (its OK)"},
        {"ToastManager.ShowTost", "text", "show a toast for 1 s"},
        {"ToastManager.ShowNoInternetToast", "", "toast \"Please check Your Connection\" (also the T key)"},
        {"ToastManager.ShowDataLoading", "", "toast \"Data is Loading...\""},
        {"RatingController.ShowRateCanvas", "", "show the rating prompt"},
        {"RatingController.HideRateCanvas", "", "close the rating prompt (its Later)"},
        {"RatingController.ConfirmRate", "", "close the prompt, open the star pop-up, never ask again (its Rate now)"},
        {"RatingController.HideSuccesfullPooup", "", "close the export success pop-up (its OK)"},
        {"Review.Rate", "", "ask for the in-app review unless one has completed"},
    };
    return list;
}

// Separate from DialogOperationList because the star pop-up is built and registered by
// BuildStarPopUp, without EditorParts; one set can be registered without the other.
const std::vector<OperationInfo>& StarPopUpOperationList() {
    static const std::vector<OperationInfo> list = {
        {"RatingManager.SelectStar", "star 0-4", "tap a star: 0-2 thank and close after 1 s, 3-4 go to the store"},
        {"RatingManager.Close", "", "close the star pop-up (its Not now)"},
    };
    return list;
}

// Binds each name to a method of the live object in `parts`. The seven pointers used here are
// dereferenced unchecked, so BuildDialogScreens must have filled them first. That also means the
// buttons and Escape keys of these dialogs are given their operation names before this function
// registers them.
void RegisterDialogOperations(Engine::Runtime& runtime, const EditorParts& parts) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();

    using Main::View::ErrorCanvas;
    ErrorCanvas& error = *parts.errorCanvas;
    // TwoTexts is needed because ShowCustomError takes title and information separately, while the
    // operation has one text argument.
    CheckRegistered(
        registry.Register("ErrorCanvas.ShowCustomError", error, TwoTexts(error, &ErrorCanvas::ShowCustomError)));
    // The operation takes a number, the method a flag: 0 becomes false and any other value true,
    // so 2 acts like 1. Capturing the local reference `error` refers to the component itself, so
    // the lambda stays valid after this function returns.
    CheckRegistered(registry.Register(
        "ErrorCanvas.ShowLoadingSkinOnlineError", error,
        std::function<void(int)>([&error](int random) { error.ShowLoadingSkinOnlineError(random != 0); })));
    CheckRegistered(
        registry.Register("ErrorCanvas.ShowSkinWrongSizeError", error, &ErrorCanvas::ShowSkinWrongSizeError));
    CheckRegistered(
        registry.Register("ErrorCanvas.ShowCantFindMCPESkinError", error, &ErrorCanvas::ShowCantFindMCPESkinError));
    CheckRegistered(
        registry.Register("ErrorCanvas.ShowCantSaveMCPESkinError", error, &ErrorCanvas::ShowCantSaveMCPESkinError));
    CheckRegistered(registry.Register("ErrorCanvas.ShowCantSaveGallerySkinError", error,
                                      &ErrorCanvas::ShowCantSaveGallerySkinError));
    // The same operation serves the dialog's OK button and its Escape key, which
    // BuildDialogScreens binds by this exact string.
    CheckRegistered(registry.Register("ErrorCanvas.Hide", error, &ErrorCanvas::Hide));

    using Main::View::InfoCanvas;
    InfoCanvas& info = *parts.infoCanvas;
    CheckRegistered(registry.Register("InfoCanvas.Show", info, TwoTexts(info, &InfoCanvas::Show)));
    CheckRegistered(registry.Register("InfoCanvas.ShowAboutUsInfo", info, &InfoCanvas::ShowAboutUsInfo));
    CheckRegistered(
        registry.Register("InfoCanvas.ShowMCPEExportSuccessInfo", info, &InfoCanvas::ShowMCPEExportSuccessInfo));
    CheckRegistered(
        registry.Register("InfoCanvas.ShowGalleryExportSuccessInfo", info, &InfoCanvas::ShowGalleryExportSuccessInfo));
    CheckRegistered(registry.Register("InfoCanvas.Hide", info, &InfoCanvas::Hide));

    using Main::View::WaitingCanvas;
    WaitingCanvas& waiting = *parts.waitingCanvas;
    CheckRegistered(registry.Register("WaitingCanvas.ShowLoadingSkinOnlineWaiting", waiting,
                                      &WaitingCanvas::ShowLoadingSkinOnlineWaiting));
    CheckRegistered(registry.Register("WaitingCanvas.ShowCustomInformation", waiting,
                                      TwoTexts(waiting, &WaitingCanvas::ShowCustomInformation)));
    // Hide and Cancel are both registered: the dialog's own button and Escape use Cancel, so Hide
    // is left to callers that close it without the user giving up.
    CheckRegistered(registry.Register("WaitingCanvas.Hide", waiting, &WaitingCanvas::Hide));
    CheckRegistered(registry.Register("WaitingCanvas.Cancel", waiting, &WaitingCanvas::Cancel));

    using Main::View::MenuCanvas;
    MenuCanvas& menu = *parts.menuCanvas;
    // Apart from Show and CloseTutorial, these names are repeated as strings in BuildMenu's entry
    // table; a rename here alone leaves the button pointing at the old name.
    CheckRegistered(registry.Register("MenuCanvas.Show", menu, &MenuCanvas::Show));
    CheckRegistered(registry.Register("MenuCanvas.ClickButtonRateThis", menu, &MenuCanvas::ClickButtonRateThis));
    CheckRegistered(registry.Register("MenuCanvas.ClickButtonAbout", menu, &MenuCanvas::ClickButtonAbout));
    CheckRegistered(registry.Register("MenuCanvas.ClickButtonPolicy", menu, &MenuCanvas::ClickButtonPolicy));
    CheckRegistered(registry.Register("MenuCanvas.ClickButtonHowToUse", menu, &MenuCanvas::ClickButtonHowToUse));
    CheckRegistered(registry.Register("MenuCanvas.ClickButtonTutorial", menu, &MenuCanvas::ClickButtonTutorial));
    CheckRegistered(registry.Register("MenuCanvas.ClickButtonShare", menu, &MenuCanvas::ClickButtonShare));
    CheckRegistered(registry.Register("MenuCanvas.ClickButtonCancel", menu, &MenuCanvas::ClickButtonCancel));
    // The tutorial panel's OK button and Escape call this method of the menu, not one of the
    // panel; BuildMenu gives the menu its pointer to the panel.
    CheckRegistered(registry.Register("MenuCanvas.CloseTutorial", menu, &MenuCanvas::CloseTutorial));

    ToastManager& toasts = *parts.toastManager;
    // ShowTost is registered directly: its argument is a single text, so a bar in it isn't split.
    CheckRegistered(registry.Register("ToastManager.ShowTost", toasts, &ToastManager::ShowTost));
    CheckRegistered(registry.Register("ToastManager.ShowNoInternetToast", toasts, &ToastManager::ShowNoInternetToast));
    CheckRegistered(registry.Register("ToastManager.ShowDataLoading", toasts, &ToastManager::ShowDataLoading));

    using Main::Controller::RatingController;
    RatingController& rating = *parts.ratingController;
    CheckRegistered(registry.Register("RatingController.ShowRateCanvas", rating, &RatingController::ShowRateCanvas));
    CheckRegistered(registry.Register("RatingController.HideRateCanvas", rating, &RatingController::HideRateCanvas));
    CheckRegistered(registry.Register("RatingController.ConfirmRate", rating, &RatingController::ConfirmRate));
    CheckRegistered(
        registry.Register("RatingController.HideSuccesfullPooup", rating, &RatingController::HideSuccesfullPooup));

    CheckRegistered(registry.Register("Review.Rate", *parts.review, &Review::Rate));
}

// Takes the manager directly, as BuildStarPopUp has no EditorParts to pass. It is called for each
// pop-up built, with the same fixed names, so a second pop-up in one runtime registers them again.
void RegisterStarPopUpOperations(Engine::Runtime& runtime, RatingManager& manager) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    // The argument is the star's index from the left, 0 to 4, which BuildStarPopUp binds to its
    // five buttons.
    CheckRegistered(registry.Register("RatingManager.SelectStar", manager, &RatingManager::SelectStar));
    CheckRegistered(registry.Register("RatingManager.Close", manager, &RatingManager::Close));
}

}  // namespace Scenes
