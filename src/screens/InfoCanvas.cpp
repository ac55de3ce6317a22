/*
 * Shows success notices and the about text through the shared ShowDialog. The build must define
 * DORVANE_VERSION as a string literal, because it is joined to the literal beside it at compile
 * time.
 */
#include "screens/InfoCanvas.h"

#include "engine/core/SceneObject.h"
#include "screens/DialogText.h"

#ifndef DORVANE_VERSION
#error "the about text names the product version"
#endif

namespace Main::View {

void InfoCanvas::Show(const std::string& t, const std::string& i) { ShowDialog(gameObject(), title, t, info, i); }

void InfoCanvas::ShowAboutUsInfo() { Show("Dorvane Version " DORVANE_VERSION, "Contact us: " + contactEmail); }

void InfoCanvas::ShowMCPEExportSuccessInfo() { Show("Success!", "Please restart MCPE :D"); }

void InfoCanvas::ShowGalleryExportSuccessInfo() { Show("Success!", "Skin is saved to gallery. "); }

void InfoCanvas::Hide() { gameObject().SetActive(false); }

}  // namespace Main::View
