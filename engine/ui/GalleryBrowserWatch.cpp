/*
 * Runs the browser's Sync at LateUpdate; without a GalleryBrowser service it does nothing.
 */
#include "engine/ui/GalleryBrowserWatch.h"

#include "engine/core/Runtime.h"
#include "engine/ui/GalleryBrowser.h"

namespace Engine {

void GalleryBrowserWatch::LateUpdate() {
    if (auto* browser = runtime().FindService<GalleryBrowser>()) browser->Sync();
}

}  // namespace Engine
