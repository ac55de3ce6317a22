/*
 * Puts up failure messages: each named case supplies fixed texts to ShowCustomError, which passes
 * them with this dialog's own object and text fields to the shared ShowDialog. Nothing is queued,
 * so a later error replaces the one on show.
 */
#include "screens/ErrorCanvas.h"

#include "engine/core/SceneObject.h"
#include "screens/DialogText.h"

namespace Main::View {

void ErrorCanvas::ShowCustomError(const std::string& titleString, const std::string& infoString) {
    ShowDialog(gameObject(), title, titleString, info, infoString);
}

// A random fetch has no player name to check, so it gets only the advice to retry.
void ErrorCanvas::ShowLoadingSkinOnlineError(bool random) {
    ShowCustomError("Can't download skin",
                    random ? "Please try again." : "1. Check Internet connection.\n2. Check if the name is correct.");
}

void ErrorCanvas::ShowSkinWrongSizeError() {
    ShowCustomError("Unsupported Skin Size.", "We only support 64x32 or 64x64 skin.");
}

void ErrorCanvas::ShowCantFindMCPESkinError() {
    ShowCustomError("Can't Locate MCPE Skin", "Please import from Gallery instead.");
}

void ErrorCanvas::ShowCantSaveMCPESkinError() {
    ShowCustomError("Can't Save MCPE Skin", "Please export to Gallery instead.");
}

void ErrorCanvas::ShowCantSaveGallerySkinError() { ShowCustomError("Error", "Can't save skin to gallery."); }

void ErrorCanvas::Hide() { gameObject().SetActive(false); }

}  // namespace Main::View
