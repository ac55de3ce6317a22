// Builds the gallery browser's dialog and lays it out for the canvas size.
#include "engine/ui/GalleryBrowserView.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <glm/common.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GalleryBrowserWatch.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace Engine {

using namespace GalleryBrowserStyle;
using namespace UiKit;

namespace {

// Buttons on a dark theme light up under the pointer instead of darkening.
ColorBlock DarkButtonColors() {
    ColorBlock colors;
    colors.highlightedColor = {1.18f, 1.18f, 1.18f, 1.0f};
    colors.pressedColor = {0.85f, 0.85f, 0.85f, 1.0f};
    return colors;
}

Button& DarkButton(SceneObject& object, Color color) {
    Button& button = AddButton(object, color);
    button.colors = DarkButtonColors();
    return button;
}

// A ring of accent colour drawn behind a panel, `width` outside its edges.
Image& FocusRing(Runtime& runtime, SceneObject& parent, float width) {
    return Panel(runtime, parent.transform(), "FocusRing", kAccent, false, -width);
}

// The panel's dark ground, which takes the clicks that miss its entries.
void Well(Runtime& runtime, SceneObject& panel) { Panel(runtime, panel.transform(), "Well", kWell); }

// Grows or shrinks a pool of cells or rows to `count`; the objects of those that go are destroyed.
template <typename Entry, typename Make>
void Resize(Runtime& runtime, std::vector<Entry>& pool, size_t count, Make make) {
    // Entries hold their objects weakly, so popping one would leave its object in the scene
    // without the Discard. Adding and removing only at the end keeps an entry's position equal to
    // the slot its click handler captured.
    while (pool.size() > count) {
        Discard(runtime, pool.back().object.get());
        pool.pop_back();
    }
    while (pool.size() < count) pool.push_back(make(pool.size()));
}

// A new entry of a pool: a dark button under the panel, whose image is the entry's background.
template <typename Entry>
Entry PoolButton(Runtime& runtime, SceneObject& panel, const char* name, std::function<void()> onClick) {
    Entry entry;
    SceneObject& object = Child(runtime, panel.transform(), name);
    entry.object = &object;
    DarkButton(object, kButton).onClick.AddListener(std::move(onClick));
    // DarkButton has just put the image on the object; Bind recolours it to mark the selection.
    entry.background = object.GetComponent<Image>();
    return entry;
}

}  // namespace

// The references turn null when something else destroys their objects, so this tells whether the
// dialog can still be used. Empty pools pass: right after Build there are no cells or rows until
// ApplyLayout has Arrange make them.
bool GalleryBrowser::View::Built() const {
    bool parts = root && canvas && dialog && title && albumPanel && gridPanel && albumRing && gridRing && fieldRing &&
                 empty && scrollTrack && scrollThumb && field && fieldText && message && open && cancel;
    if (!parts) return false;
    for (const Cell& cell : cells) {
        if (!cell.object || !cell.background || !cell.picture || !cell.placeholder || !cell.placeholderText ||
            !cell.label)
            return false;
    }
    return std::all_of(rows.begin(), rows.end(),
                       [](const AlbumRow& row) { return row.object && row.background && row.label && row.count; });
}

// Makes the fixed parts only; the pools stay empty until ApplyLayout knows the canvas size. The
// click handlers keep a plain reference to the browser, which therefore has to outlive these
// objects.
void GalleryBrowser::View::Build(GalleryBrowser& browser) {
    Runtime& runtime = browser.runtime;
    Discard(runtime, root.get());
    // The entries refer to objects of the discarded dialog.
    cells.clear();
    rows.clear();
    // No canvas has a negative size, so this marks the new dialog as not laid out yet.
    laidOutFor = glm::vec2(-1.0f);

    Runtime::Batch batch(runtime);
    // The backdrop covers the app and takes every click that misses the dialog.
    ModalLayer layer = AddModalLayer(runtime, "GalleryBrowser", kSortingOrder, kBackdrop);
    SceneObject& object = layer.canvas.gameObject();
    object.AddComponent<GalleryBrowserWatch>();
    root = &object;
    canvas = &layer.canvas;
    SceneObject& backdrop = layer.backdrop;

    SceneObject& box = Child(runtime, backdrop.transform(), "GalleryBrowserDialog");
    // The size is provisional: ApplyLayout sets it from the canvas.
    dialog = &Pin(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kMaxDialog);
    AddImage(box, kPanel);

    SceneObject& heading = Child(runtime, box.transform(), "Title");
    Place(heading, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kPadding}, {-2.0f * kPadding, kTitleHeight});
    title = &AddText(heading, "", 22, Color::White(), TextAnchor::MiddleLeft);
    SceneObject& statusObject = Child(runtime, heading.transform(), "GalleryBrowserStatus");
    // Fills the heading, so the right-aligned status shares one line with the left-aligned title.
    Place(statusObject, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    status = &AddText(statusObject, "", 15, kMuted, TextAnchor::MiddleRight);

    BuildAlbumPanel(runtime, box);
    BuildGridPanel(runtime, box);
    BuildBottomRow(browser, box);
}

void GalleryBrowser::View::BuildAlbumPanel(Runtime& runtime, SceneObject& box) {
    SceneObject& panel = Child(runtime, box.transform(), "GalleryAlbums");
    // Stretched to the dialog's height less 68 above and 94 below: 498 in a dialog of 660. The
    // larger margin at the bottom puts the centre 13 units above the dialog's, hence the half
    // difference.
    Place(panel, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {kPadding, (kContentBottom - kContentTop) * 0.5f},
          {kAlbumWidth, -(kContentTop + kContentBottom)});
    // The ring comes before the well, which then covers all of it but the 2 units that stick out.
    albumRing = &FocusRing(runtime, panel, 2.0f);
    Well(runtime, panel);
    albumPanel = &panel;
}

void GalleryBrowser::View::BuildGridPanel(Runtime& runtime, SceneObject& box) {
    SceneObject& panel = Child(runtime, box.transform(), "GalleryGrid");
    // The left inset is 264 (padding, album panel and gap). ApplyLayout works out the grid's size
    // from the same constants, so a change here has to be made there too.
    Inset(panel, kPadding + kAlbumWidth + kGap, kPadding, kContentTop, kContentBottom);
    gridRing = &FocusRing(runtime, panel, 2.0f);
    Well(runtime, panel);

    empty = &Label(runtime, panel.transform(), "Empty", "", 16, kMuted, TextAnchor::MiddleCenter, 20.0f);

    SceneObject& track = Child(runtime, panel.transform(), "Scrollbar");
    Place(track, {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-4.0f, 0.0f}, {kScrollbarWidth, -2.0f * kWellInset});
    AddImage(track, kButton, false);
    SceneObject& handle = Child(runtime, track.transform(), "Handle");
    // Hangs from the top of the track; Bind replaces the height of 40 and moves the handle down
    // with a negative y.
    scrollThumb = &Place(handle, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 40.0f});
    AddImage(handle, kMuted, false);
    scrollTrack = &track;
    gridPanel = &panel;
}

void GalleryBrowser::View::BuildBottomRow(GalleryBrowser& browser, SceneObject& box) {
    Runtime& runtime = browser.runtime;
    SceneObject& line = Child(runtime, box.transform(), "GalleryBrowserMessage");
    // The line spans 66 to 88 above the dialog's bottom edge, which leaves 6 units to the panels,
    // since kContentBottom is 94.
    Place(line, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, kPadding + kRowHeight + 6.0f},
          {-2.0f * kPadding, kMessageHeight});
    message = &AddText(line, "", 14, kWarning, TextAnchor::MiddleLeft);

    // Two buttons and the gap before each: 256. In a dialog 1040 wide the field runs from 20 to
    // 764 and Open starts at 772.
    float buttonsWidth = 2.0f * kButtonWidth + 2.0f * kSmallGap;
    SceneObject& input = Child(runtime, box.transform(), "GalleryBrowserPath");
    Place(input, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {kPadding, kPadding},
          {-(2.0f * kPadding + buttonsWidth), kRowHeight});
    fieldRing = &FocusRing(runtime, input, 2.0f);
    Image& fieldBox = Panel(runtime, input.transform(), "Box", kWell);
    Text& hint = Label(runtime, input.transform(), "Placeholder", "Type or paste the path of a file", 16, kMuted,
                       TextAnchor::MiddleLeft, 12.0f);
    Text& typed = Label(runtime, input.transform(), "Text", "", 16, Color::White(), TextAnchor::MiddleLeft, 12.0f);
    auto& editor = input.AddComponent<InputField>();
    editor.textComponent = &typed;
    editor.placeholder = &hint;
    editor.targetGraphic = &fieldBox;
    editor.colors = DarkButtonColors();
    // Open takes what the field names, so once the text is edited the grid must no longer show a
    // choice. An old message goes too, as it was about the previous text.
    editor.onValueChanged.AddListener([&browser](const std::string&) {
        // Typed text replaces the chosen picture.
        browser.fieldFromPick = false;
        browser.selection = -1;
        browser.SetMessage("");
    });
    field = &editor;
    fieldText = &typed;

    // `right` is the distance from the dialog's right edge to the button's right edge: 20 for
    // Cancel, 148 for Open.
    auto button = [&](const char* name, const char* caption, Color color, float right, auto action) {
        SceneObject& object = Child(runtime, box.transform(), name);
        Pin(object, {1.0f, 0.0f}, {1.0f, 0.0f}, {-right, kPadding}, {kButtonWidth, kRowHeight});
        Button& widget = DarkButton(object, color);
        widget.onClick.AddListener(action);
        Label(runtime, object.transform(), "Label", caption, 17, Color::White(), TextAnchor::MiddleCenter, 4.0f);
        return &widget;
    };
    cancel = button("GalleryBrowserCancel", "Cancel", kButton, kPadding, [&browser] { browser.Cancel(); });
    open = button("GalleryBrowserOpen", "Open", kAccent, kPadding + kButtonWidth + kSmallGap,
                  [&browser] { browser.Open(); });
}

// Uses gridColumns, gridRows and albumRows as ApplyLayout has just set them. Entries that remain
// keep their objects and are only moved; which file or album they show is left to Bind.
void GalleryBrowser::View::Arrange(GalleryBrowser& browser, glm::vec2 gridInner) {
    Runtime& runtime = browser.runtime;
    Runtime::Batch batch(runtime);
    Resize(runtime, cells, size_t(browser.gridColumns) * size_t(browser.gridRows),
           [&](size_t slot) { return MakeCell(browser, slot); });
    // 5 columns take 640 units; with an inner width of 724 the spare 84 is split, so the first
    // cell starts at 10 + 42 = 52. The max keeps a single column that is too wide from starting
    // left of the inset.
    float used = float(browser.gridColumns) * kCellSize.x + float(browser.gridColumns - 1) * kCellGap;
    float left = kWellInset + std::max(0.0f, (gridInner.x - used) * 0.5f);
    for (size_t slot = 0; slot < cells.size(); ++slot) {
        // Slots fill the grid row by row, the order Bind counts in: with 5 columns, slot 7 is
        // column 2 of row 1.
        int column = int(slot) % browser.gridColumns;
        int row = int(slot) / browser.gridColumns;
        Pin(*cells[slot].object, {0.0f, 1.0f}, {0.0f, 1.0f},
            {left + float(column) * (kCellSize.x + kCellGap), -(kWellInset + float(row) * (kCellSize.y + kCellGap))},
            kCellSize);
    }

    Resize(runtime, rows, size_t(std::max(1, browser.albumRows)), [&](size_t slot) { return MakeRow(browser, slot); });
    for (size_t slot = 0; slot < rows.size(); ++slot) {
        // Rows stretch with the panel, 5 units short of it on each side. Slot 2 starts 5 + 2 * 40
        // = 85 below the top.
        Place(*rows[slot].object, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
              {0.0f, -(kWellInset * 0.5f + float(slot) * (kAlbumRowHeight + kAlbumRowGap))},
              {-kWellInset, kAlbumRowHeight});
    }
}

GalleryBrowser::View::Cell GalleryBrowser::View::MakeCell(GalleryBrowser& browser, size_t slot) {
    Runtime& runtime = browser.runtime;
    // The handler captures the slot, not a picture or a pointer to the cell: Bind gives the cell
    // other pictures as the grid scrolls, and the vector may move its cells when it grows. The
    // index is read at the time of the click.
    Cell cell = PoolButton<Cell>(runtime, *gridPanel, "GalleryThumb", [&browser, slot] {
        if (slot < browser.view->cells.size()) browser.ClickPicture(browser.view->cells[slot].index);
    });
    SceneObject& object = *cell.object;

    constexpr float side = float(ThumbnailCache::kDefaultSize);
    SceneObject& holder = Child(runtime, object.transform(), "Placeholder");
    // Centred in the square above the name, which a picture of other proportions does not fill.
    const glm::vec2 centre{0.0f, -8.0f - side * 0.5f};
    Pin(holder, {0.5f, 1.0f}, {0.5f, 0.5f}, centre, {side, side});
    AddImage(holder, kWell, false);
    cell.placeholder = &holder;
    cell.placeholderText = &Label(runtime, holder.transform(), "Note", "", 12, kMuted, TextAnchor::MiddleCenter, 2.0f);

    SceneObject& picture = Child(runtime, object.transform(), "Picture");
    Pin(picture, {0.5f, 1.0f}, {0.5f, 0.5f}, centre, {side, side});
    Image& image = AddImage(picture, Color::White(), false);
    // Without this, a thumbnail that is not square would be stretched to the square.
    image.preserveAspect = true;
    cell.picture = &image;

    SceneObject& name = Child(runtime, object.transform(), "Name");
    // This makes the label 110 wide, the width Bind passes to FitName; the two must stay equal or
    // fitted names will not match their labels.
    Place(name, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 5.0f}, {-kLabelInset, 20.0f});
    cell.label = &AddText(name, "", 13, Color::White(), TextAnchor::MiddleCenter);
    return cell;
}

GalleryBrowser::View::AlbumRow GalleryBrowser::View::MakeRow(GalleryBrowser& browser, size_t slot) {
    Runtime& runtime = browser.runtime;
    AlbumRow row = PoolButton<AlbumRow>(runtime, *albumPanel, "GalleryAlbum", [&browser, slot] {
        // When Sync returns false the pick has changed or ended, and the row's index may belong to
        // the list shown before, so the click is dropped.
        if (slot >= browser.view->rows.size() || !browser.Sync()) return;
        browser.ShowAlbum(browser.view->rows[slot].index);
        // Set after ShowAlbum, so the focus ends on the album list whatever ShowAlbum did to it.
        browser.zone = Focus::Albums;
    });
    SceneObject& object = *row.object;
    // A long name stops short of the count.
    row.label = &Label(runtime, object.transform(), "Label", "", 16, Color::White(), TextAnchor::MiddleLeft, 12.0f);
    // Replaces the margin of 12 on the right with 52: the count's own margin of 12 and 40 units
    // for its digits.
    Inset(row.label->gameObject(), 12.0f, 52.0f, 0.0f, 0.0f);
    row.count = &Label(runtime, object.transform(), "Count", "", 14, kMuted, TextAnchor::MiddleRight, 12.0f);
    return row;
}

// Derives the dialog's size and the grid's capacity from the canvas, then has Arrange fit the
// pools to them. A canvas of 1280 x 720 gives the full 1040 x 660 dialog with 5 columns, 3 rows of
// cells and 12 album rows.
void GalleryBrowser::ApplyLayout() {
    Canvas* canvas = view->canvas.get();
    if (!canvas || !view->dialog) return;
    glm::vec2 area = canvas->rect().size();
    view->laidOutFor = area;
    // The minimum is applied last and wins: on a canvas 500 wide the dialog is still 560, wider
    // than the canvas.
    glm::vec2 size = glm::max(glm::min(area - 2.0f * kMargin, kMaxDialog), kMinDialog);
    view->dialog->sizeDelta = size;

    glm::vec2 grid{size.x - 2.0f * kPadding - kAlbumWidth - kGap, size.y - kContentTop - kContentBottom};
    glm::vec2 inner{grid.x - 2.0f * kWellInset - kScrollbarSpace, grid.y - 2.0f * kWellInset};
    // n cells have only n - 1 gaps, so one gap is added before dividing: (724 + 10) / 130 gives 5
    // columns. At least one column and row remain, which Arrange and Bind rely on when they
    // divide.
    gridColumns = std::max(1, int((inner.x + kCellGap) / (kCellSize.x + kCellGap)));
    gridRows = std::max(1, int((inner.y + kCellGap) / (kCellSize.y + kCellGap)));
    albumRows = std::max(1, int((grid.y - kWellInset + kAlbumRowGap) / (kAlbumRowHeight + kAlbumRowGap)));
    view->Arrange(*this, inner);
    // Another column count puts the selected picture in another row, so the scroll position is
    // corrected first; Bind comes last because it reads topRow and the new pools.
    if (selection >= 0) EnsureVisible(selection);
    ClampScroll();
    Bind();
}

}  // namespace Engine
