#include "screens/ColorPickerNewCanvas.h"

#include "engine/ui/Image.h"

namespace Main::View {

void ColorPickerNewCanvas::SyncOutsideColor(Engine::Color color) {
    if (preview) preview->color = color;
    currentColor = color;
}

}  // namespace Main::View
