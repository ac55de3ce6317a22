/*
 * Fills and shows the waiting dialog, and tells a wait the user cancelled from one ended by
 * Hide().
 */
#include "screens/WaitingCanvas.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "screens/DialogText.h"

namespace Main::View {

void WaitingCanvas::ShowLoadingSkinOnlineWaiting() { ShowCustomInformation("Downloading Skin", "Please wait . . ."); }

void WaitingCanvas::ShowCustomInformation(const std::string& titleString, const std::string& infoString) {
    cancelledByUser = false;
    ShowDialog(gameObject(), title, titleString, info, infoString);
}

void WaitingCanvas::Hide() { gameObject().SetActive(false); }

void WaitingCanvas::Cancel() {
    // A dialog already hidden ignores the cancel, so `cancelled` is not raised twice for one wait.
    if (!gameObject().activeSelf()) return;
    cancelledByUser = true;
    Hide();
    cancelled.Raise();
}

}  // namespace Main::View
