// The gallery browser's look and its scene objects.
#pragma once
// The dialog, the album and grid panels, the path field and buttons, and the pools of thumbnail
// cells and album rows sized to the canvas.

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/WeakRef.h"
#include "engine/gfx/Color.h"
#include "engine/ui/GalleryBrowser.h"

namespace Engine {

class Button;
class Canvas;
class Image;
class InputField;
class RectTransform;
class SceneObject;
class Text;

namespace GalleryBrowserStyle {

inline const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.55f};
inline const Color kPanel{0.13f, 0.15f, 0.19f, 1.0f};
inline const Color kWell{0.09f, 0.10f, 0.13f, 1.0f};
inline const Color kButton{0.22f, 0.25f, 0.31f, 1.0f};
inline const Color kAccent{0.23f, 0.60f, 0.85f, 1.0f};
inline const Color kMuted{0.64f, 0.68f, 0.75f, 1.0f};
inline const Color kWarning{0.96f, 0.50f, 0.44f, 1.0f};

// Canvas units (the reference resolution is 1280 x 720).
inline constexpr glm::vec2 kMinDialog{560.0f, 380.0f};
inline constexpr glm::vec2 kMaxDialog{1040.0f, 660.0f};
inline constexpr float kMargin = 24.0f;
inline constexpr float kPadding = 20.0f;
inline constexpr float kTitleHeight = 34.0f;
inline constexpr float kRowHeight = 40.0f;
inline constexpr float kMessageHeight = 22.0f;
inline constexpr float kGap = 14.0f;
inline constexpr float kSmallGap = 8.0f;
inline constexpr float kButtonWidth = 120.0f;
inline constexpr float kAlbumWidth = 230.0f;
inline constexpr float kWellInset = 10.0f;
inline constexpr float kAlbumRowHeight = 36.0f;
inline constexpr float kAlbumRowGap = 4.0f;
inline constexpr glm::vec2 kCellSize{120.0f, 134.0f};
inline constexpr float kCellGap = 10.0f;
inline constexpr float kLabelInset = 10.0f;
inline constexpr float kScrollbarSpace = 12.0f;
inline constexpr float kScrollbarWidth = 6.0f;
inline constexpr float kContentTop = kPadding + kTitleHeight + kGap;
inline constexpr float kContentBottom = kPadding + kRowHeight + 6.0f + kMessageHeight + 6.0f;

}  // namespace GalleryBrowserStyle

// Built on first use in the persistent scene. Held weakly: at shutdown the objects go before the
// service, and a dialog something else destroyed is built again.
struct GalleryBrowser::View {
    struct Cell {
        WeakRef<SceneObject> object;
        WeakRef<Image> background;
        WeakRef<Image> picture;
        WeakRef<SceneObject> placeholder;
        WeakRef<Text> placeholderText;
        WeakRef<Text> label;
        std::string name;  // the file name the label was fitted for
        int index = -1;
    };
    struct AlbumRow {
        WeakRef<SceneObject> object;
        WeakRef<Image> background;
        WeakRef<Text> label;
        WeakRef<Text> count;
        int index = -1;
    };

    WeakRef<SceneObject> root;
    WeakRef<Canvas> canvas;
    WeakRef<RectTransform> dialog;
    WeakRef<Text> title;
    WeakRef<Text> status;  // the previews still being made
    WeakRef<SceneObject> albumPanel;
    WeakRef<SceneObject> gridPanel;
    WeakRef<Image> albumRing;
    WeakRef<Image> gridRing;
    WeakRef<Image> fieldRing;
    WeakRef<Text> empty;
    WeakRef<SceneObject> scrollTrack;
    WeakRef<RectTransform> scrollThumb;
    WeakRef<InputField> field;
    WeakRef<Text> fieldText;
    WeakRef<Text> message;
    WeakRef<Button> open;
    WeakRef<Button> cancel;
    std::vector<Cell> cells;
    std::vector<AlbumRow> rows;
    glm::vec2 laidOutFor{-1.0f};

    bool Built() const;
    // Replaces whatever is left of an earlier dialog.
    void Build(GalleryBrowser& browser);
    // Grows or shrinks the pools of cells and album rows to the browser's grid, and places them.
    void Arrange(GalleryBrowser& browser, glm::vec2 gridInner);

private:
    void BuildAlbumPanel(Runtime& runtime, SceneObject& box);
    void BuildGridPanel(Runtime& runtime, SceneObject& box);
    void BuildBottomRow(GalleryBrowser& browser, SceneObject& box);
    Cell MakeCell(GalleryBrowser& browser, size_t slot);
    AlbumRow MakeRow(GalleryBrowser& browser, size_t slot);
};

}  // namespace Engine
