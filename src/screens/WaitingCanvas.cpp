#include "screens/WaitingCanvas.h"

#include "engine/core/SceneObject.h"
#include "screens/DialogText.h"

namespace Main::View {

void WaitingCanvas::ShowLoadingSkinOnlineWaiting() { ShowCustomInformation("Downloading Skin", "Please wait . . ."); }

void WaitingCanvas::ShowCustomInformation(const std::string& titleString, const std::string& infoString) {
    ShowDialog(gameObject(), title, titleString, info, infoString);
}

void WaitingCanvas::Hide() { gameObject().SetActive(false); }

}  // namespace Main::View
