#include "engine/ui/GalleryBrowser.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <utility>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/FilePicker.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformFolders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GalleryBrowserWatch.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.55f};
const Color kPanel{0.13f, 0.15f, 0.19f, 1.0f};
const Color kWell{0.09f, 0.10f, 0.13f, 1.0f};
const Color kButton{0.22f, 0.25f, 0.31f, 1.0f};
const Color kAccent{0.23f, 0.60f, 0.85f, 1.0f};
const Color kMuted{0.64f, 0.68f, 0.75f, 1.0f};
const Color kWarning{0.96f, 0.50f, 0.44f, 1.0f};

// Canvas units (the reference resolution is 1280 x 720).
constexpr glm::vec2 kMinDialog{560.0f, 380.0f};
constexpr glm::vec2 kMaxDialog{1040.0f, 660.0f};
constexpr float kMargin = 24.0f;
constexpr float kPadding = 20.0f;
constexpr float kTitleHeight = 34.0f;
constexpr float kRowHeight = 40.0f;
constexpr float kMessageHeight = 22.0f;
constexpr float kGap = 14.0f;
constexpr float kSmallGap = 8.0f;
constexpr float kButtonWidth = 120.0f;
constexpr float kAlbumWidth = 230.0f;
constexpr float kWellInset = 10.0f;
constexpr float kAlbumRowHeight = 36.0f;
constexpr float kAlbumRowGap = 4.0f;
constexpr glm::vec2 kCellSize{120.0f, 134.0f};
constexpr float kCellGap = 10.0f;
constexpr float kLabelInset = 10.0f;
constexpr float kScrollbarSpace = 12.0f;
constexpr float kScrollbarWidth = 6.0f;
constexpr float kContentTop = kPadding + kTitleHeight + kGap;
constexpr float kContentBottom = kPadding + kRowHeight + 6.0f + kMessageHeight + 6.0f;

// After the first thumbnail of a frame, no other starts once this much went into them.
constexpr auto kThumbnailTimePerFrame = std::chrono::milliseconds(6);

// Buttons on a dark theme light up under the pointer instead of darkening.
ColorBlock DarkButtonColors() {
    ColorBlock colors;
    colors.highlightedColor = {1.18f, 1.18f, 1.18f, 1.0f};
    colors.pressedColor = {0.85f, 0.85f, 0.85f, 1.0f};
    return colors;
}

RectTransform& RectOf(SceneObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    return rect ? *rect : object.AddComponent<RectTransform>();
}

void Place(RectTransform& rect, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
           glm::vec2 size) {
    rect.SetAnchors(anchorMin, anchorMax);
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

// Stretched over the parent, inset from each edge (negative insets reach outside it).
void Inset(RectTransform& rect, float left, float right, float top, float bottom) {
    Place(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f},
          {-(left + right), -(top + bottom)});
}

SceneObject& Child(Runtime& runtime, SceneObject& parent, std::string name) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent.transform());
    object.AddComponent<RectTransform>();
    return object;
}

Image& AddImage(SceneObject& object, Color color, bool hit) {
    auto& image = object.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = hit;
    return image;
}

Text& AddText(SceneObject& object, std::string content, int fontSize, Color color, TextAnchor alignment) {
    auto& text = object.AddComponent<Text>(std::move(content));
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

// A text over its parent, inset left and right.
Text& Label(Runtime& runtime, SceneObject& parent, std::string name, std::string content, int fontSize, Color color,
            TextAnchor alignment, float inset) {
    SceneObject& object = Child(runtime, parent, std::move(name));
    Inset(RectOf(object), inset, inset, 0.0f, 0.0f);
    return AddText(object, std::move(content), fontSize, color, alignment);
}

// A ring of accent colour drawn behind a panel, `width` outside its edges.
Image& FocusRing(Runtime& runtime, SceneObject& parent, float width) {
    SceneObject& object = Child(runtime, parent, "FocusRing");
    Inset(RectOf(object), -width, -width, -width, -width);
    return AddImage(object, kAccent, false);
}

void SetText(Text* text, std::string_view content) {
    if (text && text->text != content) text->text = std::string(content);
}

void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

std::string_view TypeLabel(std::string_view mimeType) {
    if (mimeType == "image/png") return "PNG pictures";
    if (mimeType == "image/jpeg") return "JPEG pictures";
    if (mimeType.starts_with("image/")) return "pictures";
    return "matching files";
}

int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

float LineWidth(std::u32string_view codePoints, const Text& label, Font* font) {
    TextSettings settings = label.settings();
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    return LayoutText(EncodeUtf8(codePoints), font, settings, Rect(0.0f, 0.0f, 1e6f, 1e6f)).size.x;
}

// A file name that fits the label's width: too long, its middle gives way to an ellipsis, so the
// start and the end (often a number and the extension) both stay readable.
std::string FitName(const std::string& name, const Text& label, float width) {
    std::shared_ptr<Font> font = label.ResolvedFont();
    const std::u32string full = DecodeUtf8(name);
    if (LineWidth(full, label, font.get()) <= width) return name;
    auto shortened = [&](size_t kept) {
        size_t tail = kept / 2;
        return full.substr(0, kept - tail) + U"\u2026" + full.substr(full.size() - tail);
    };
    size_t low = 0, high = full.size() - 1;  // the most code points kept that still fit
    while (low < high) {
        size_t middle = (low + high + 1) / 2;
        if (LineWidth(shortened(middle), label, font.get()) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return EncodeUtf8(shortened(low));
}

}  // namespace

// The dialog's scene objects, built on first use in the persistent scene. Held weakly: at shutdown
// the objects go before the service, and a dialog something else destroyed is built again.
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
    WeakRef<RectTransform> caret;
    WeakRef<Text> message;
    WeakRef<Button> open;
    WeakRef<Button> cancel;
    std::vector<Cell> cells;
    std::vector<AlbumRow> rows;
    glm::vec2 laidOutFor{-1.0f};

    bool Built() const {
        bool parts = root && canvas && dialog && title && albumPanel && gridPanel && albumRing && gridRing &&
                     fieldRing && empty && scrollTrack && scrollThumb && field && fieldText && caret && message &&
                     open && cancel;
        if (!parts) return false;
        for (const Cell& cell : cells) {
            if (!cell.object || !cell.background || !cell.picture || !cell.placeholder || !cell.placeholderText ||
                !cell.label)
                return false;
        }
        return std::all_of(rows.begin(), rows.end(),
                           [](const AlbumRow& row) { return row.object && row.background && row.label && row.count; });
    }

    void Build(GalleryBrowser& browser) {
        Runtime& runtime = browser.runtime;
        if (SceneObject* stale = root.get()) {
            stale->SetActive(false);
            runtime.Destroy(*stale);
        }
        cells.clear();
        rows.clear();
        laidOutFor = glm::vec2(-1.0f);

        Runtime::Batch batch(runtime);
        SceneObject& object = runtime.CreateObject("GalleryBrowser");
        runtime.DontDestroyOnLoad(object);
        Canvas& surface = Canvas::AddScaled(object, kSortingOrder);
        object.AddComponent<GalleryBrowserWatch>();
        root = &object;
        canvas = &surface;

        // Covers the app and takes every click that misses the dialog.
        SceneObject& backdrop = Child(runtime, object, "Backdrop");
        Inset(RectOf(backdrop), 0, 0, 0, 0);
        AddImage(backdrop, kBackdrop, true);

        SceneObject& box = Child(runtime, backdrop, "GalleryBrowserDialog");
        Place(RectOf(box), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kMaxDialog);
        AddImage(box, kPanel, true);
        dialog = &RectOf(box);

        SceneObject& heading = Child(runtime, box, "Title");
        Place(RectOf(heading), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kPadding},
              {-2.0f * kPadding, kTitleHeight});
        title = &AddText(heading, "", 22, Color::White(), TextAnchor::MiddleLeft);

        BuildAlbumPanel(runtime, box);
        BuildGridPanel(runtime, box);
        BuildBottomRow(browser, box);
    }

    void BuildAlbumPanel(Runtime& runtime, SceneObject& box) {
        SceneObject& panel = Child(runtime, box, "GalleryAlbums");
        Place(RectOf(panel), {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f},
              {kPadding, (kContentBottom - kContentTop) * 0.5f}, {kAlbumWidth, -(kContentTop + kContentBottom)});
        albumRing = &FocusRing(runtime, panel, 2.0f);
        SceneObject& well = Child(runtime, panel, "Well");
        Inset(RectOf(well), 0, 0, 0, 0);
        AddImage(well, kWell, true);
        albumPanel = &panel;
    }

    void BuildGridPanel(Runtime& runtime, SceneObject& box) {
        SceneObject& panel = Child(runtime, box, "GalleryGrid");
        Inset(RectOf(panel), kPadding + kAlbumWidth + kGap, kPadding, kContentTop, kContentBottom);
        gridRing = &FocusRing(runtime, panel, 2.0f);
        SceneObject& well = Child(runtime, panel, "Well");
        Inset(RectOf(well), 0, 0, 0, 0);
        AddImage(well, kWell, true);

        SceneObject& note = Child(runtime, panel, "Empty");
        Inset(RectOf(note), 20.0f, 20.0f, 0.0f, 0.0f);
        empty = &AddText(note, "", 16, kMuted, TextAnchor::MiddleCenter);

        SceneObject& track = Child(runtime, panel, "Scrollbar");
        Place(RectOf(track), {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-4.0f, 0.0f},
              {kScrollbarWidth, -2.0f * kWellInset});
        AddImage(track, kButton, false);
        SceneObject& handle = Child(runtime, track, "Handle");
        Place(RectOf(handle), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 40.0f});
        AddImage(handle, kMuted, false);
        scrollTrack = &track;
        scrollThumb = &RectOf(handle);
        gridPanel = &panel;
    }

    void BuildBottomRow(GalleryBrowser& browser, SceneObject& box) {
        Runtime& runtime = browser.runtime;
        SceneObject& line = Child(runtime, box, "GalleryBrowserMessage");
        Place(RectOf(line), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, kPadding + kRowHeight + 6.0f},
              {-2.0f * kPadding, kMessageHeight});
        message = &AddText(line, "", 14, kWarning, TextAnchor::MiddleLeft);

        float buttonsWidth = 2.0f * kButtonWidth + 2.0f * kSmallGap;
        SceneObject& input = Child(runtime, box, "GalleryBrowserPath");
        Place(RectOf(input), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {kPadding, kPadding},
              {-(2.0f * kPadding + buttonsWidth), kRowHeight});
        fieldRing = &FocusRing(runtime, input, 2.0f);
        SceneObject& fieldBox = Child(runtime, input, "Box");
        Inset(RectOf(fieldBox), 0, 0, 0, 0);
        AddImage(fieldBox, kWell, true);
        Text& hint = Label(runtime, input, "Placeholder", "Type or paste the path of a file", 16, kMuted,
                           TextAnchor::MiddleLeft, 12.0f);
        Text& typed = Label(runtime, input, "Text", "", 16, Color::White(), TextAnchor::MiddleLeft, 12.0f);
        SceneObject& mark = Child(runtime, typed.gameObject(), "Caret");
        Place(RectOf(mark), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {2.0f, 18.0f});
        AddImage(mark, Color::White(), false);
        auto& editor = input.AddComponent<InputField>();
        editor.textComponent = &typed;
        editor.placeholder = &hint;
        editor.targetGraphic = fieldBox.GetComponent<Image>();
        editor.colors = DarkButtonColors();
        editor.onValueChanged.AddListener([&browser](const std::string&) {
            // Typed text replaces the chosen picture.
            browser.fieldFromPick = false;
            browser.selection = -1;
            browser.SetMessage("");
        });
        field = &editor;
        fieldText = &typed;
        caret = &RectOf(mark);

        auto button = [&](const char* name, const char* caption, Color color, float right, auto action) {
            SceneObject& object = Child(runtime, box, name);
            Place(RectOf(object), {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-right, kPadding},
                  {kButtonWidth, kRowHeight});
            AddImage(object, color, true);
            auto& widget = object.AddComponent<Button>();
            widget.colors = DarkButtonColors();
            widget.onClick.AddListener(action);
            Label(runtime, object, "Label", caption, 17, Color::White(), TextAnchor::MiddleCenter, 4.0f);
            return &widget;
        };
        cancel = button("GalleryBrowserCancel", "Cancel", kButton, kPadding, [&browser] { browser.Cancel(); });
        open = button("GalleryBrowserOpen", "Open", kAccent, kPadding + kButtonWidth + kSmallGap,
                      [&browser] { browser.Open(); });
    }

    // Grows or shrinks the pools of cells and album rows, and places them.
    void Arrange(GalleryBrowser& browser, glm::vec2 gridInner) {
        Runtime& runtime = browser.runtime;
        Runtime::Batch batch(runtime);
        const size_t cellCount = size_t(browser.gridColumns) * size_t(browser.gridRows);
        while (cells.size() > cellCount) {
            if (SceneObject* gone = cells.back().object.get()) {
                gone->SetActive(false);
                runtime.Destroy(*gone);
            }
            cells.pop_back();
        }
        while (cells.size() < cellCount) cells.push_back(MakeCell(browser, cells.size()));
        float used = float(browser.gridColumns) * kCellSize.x + float(browser.gridColumns - 1) * kCellGap;
        float left = kWellInset + std::max(0.0f, (gridInner.x - used) * 0.5f);
        for (size_t slot = 0; slot < cells.size(); ++slot) {
            int column = int(slot) % browser.gridColumns;
            int row = int(slot) / browser.gridColumns;
            Place(RectOf(*cells[slot].object), {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                  {left + float(column) * (kCellSize.x + kCellGap),
                   -(kWellInset + float(row) * (kCellSize.y + kCellGap))},
                  kCellSize);
        }

        const size_t rowCount = size_t(std::max(1, browser.albumRows));
        while (rows.size() > rowCount) {
            if (SceneObject* gone = rows.back().object.get()) {
                gone->SetActive(false);
                runtime.Destroy(*gone);
            }
            rows.pop_back();
        }
        while (rows.size() < rowCount) rows.push_back(MakeRow(browser, rows.size()));
        for (size_t slot = 0; slot < rows.size(); ++slot) {
            Place(RectOf(*rows[slot].object), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                  {0.0f, -(kWellInset * 0.5f + float(slot) * (kAlbumRowHeight + kAlbumRowGap))},
                  {-kWellInset, kAlbumRowHeight});
        }
    }

    Cell MakeCell(GalleryBrowser& browser, size_t slot) {
        Runtime& runtime = browser.runtime;
        SceneObject& object = Child(runtime, *gridPanel, "GalleryThumb");
        Cell cell;
        cell.object = &object;
        cell.background = &AddImage(object, kButton, true);
        auto& widget = object.AddComponent<Button>();
        widget.colors = DarkButtonColors();
        widget.onClick.AddListener([&browser, slot] {
            if (slot < browser.view->cells.size()) browser.ClickPicture(browser.view->cells[slot].index);
        });

        constexpr float side = float(ThumbnailCache::kDefaultSize);
        SceneObject& holder = Child(runtime, object, "Placeholder");
        // Centred in the square above the name, which a picture of other proportions does not fill.
        const glm::vec2 centre{0.0f, -8.0f - side * 0.5f};
        Place(RectOf(holder), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, centre, {side, side});
        AddImage(holder, kWell, false);
        cell.placeholder = &holder;
        cell.placeholderText = &Label(runtime, holder, "Note", "", 12, kMuted, TextAnchor::MiddleCenter, 2.0f);

        SceneObject& picture = Child(runtime, object, "Picture");
        Place(RectOf(picture), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, centre, {side, side});
        Image& image = AddImage(picture, Color::White(), false);
        image.preserveAspect = true;
        cell.picture = &image;

        SceneObject& name = Child(runtime, object, "Name");
        Place(RectOf(name), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 5.0f}, {-kLabelInset, 20.0f});
        cell.label = &AddText(name, "", 13, Color::White(), TextAnchor::MiddleCenter);
        return cell;
    }

    AlbumRow MakeRow(GalleryBrowser& browser, size_t slot) {
        Runtime& runtime = browser.runtime;
        SceneObject& object = Child(runtime, *albumPanel, "GalleryAlbum");
        AlbumRow row;
        row.object = &object;
        row.background = &AddImage(object, kButton, true);
        auto& widget = object.AddComponent<Button>();
        widget.colors = DarkButtonColors();
        widget.onClick.AddListener([&browser, slot] {
            if (slot >= browser.view->rows.size() || !browser.Sync()) return;
            browser.ShowAlbum(browser.view->rows[slot].index);
            browser.zone = Focus::Albums;
        });
        row.label = &Label(runtime, object, "Label", "", 16, Color::White(), TextAnchor::MiddleLeft, 12.0f);
        // A long name stops short of the count.
        Inset(*row.label->rectTransform(), 12.0f, 52.0f, 0.0f, 0.0f);
        row.count = &Label(runtime, object, "Count", "", 14, kMuted, TextAnchor::MiddleRight, 12.0f);
        return row;
    }
};

// ---------------------------------------------------------------------------------------------

GalleryBrowser::GalleryBrowser(Runtime& rt)
    : runtime(rt),
      input(rt.GetService<Input>()),
      // Created before this service, so the UI dispatch of a frame runs before OnFrameStart here.
      events(rt.GetService<EventSystem>()),
      picker(rt.GetService<FilePicker>()),
      view(std::make_unique<View>()) {
    homeFolder = PathsEnvironment::FromProcess().home;
}

// The runtime's scenes are gone by now: nothing here may reach them.
GalleryBrowser::~GalleryBrowser() = default;

const std::vector<GalleryPicture>& GalleryBrowser::pictures() const {
    return album >= 0 && album < int(albumList.size()) ? albumList[size_t(album)].pictures : noPictures;
}

bool GalleryBrowser::Sync() {
    if (!picker.pending()) {
        if (isShown) Hide();
        return false;
    }
    if (!isShown || !view->Built()) {
        Show();
        return false;
    }
    if (picker.serial() != shownSerial) {
        Reset();
        return false;
    }
    return true;
}

void GalleryBrowser::Show() {
    if (!view->Built()) view->Build(*this);
    view->root->SetActive(true);
    isShown = true;
    Reset();
}

void GalleryBrowser::Reset() {
    shownTitle = picker.title();
    shownMimeType = picker.mimeType();
    shownSerial = picker.serial();
    root = runtime.GetService<PlatformFolders>().galleryRoot();
    albumList = GalleryIndex::Scan(root, shownMimeType);
    album = 0;
    selection = -1;
    topRow = 0;
    topAlbum = 0;
    zone = Focus::Grid;
    wheelRest = 0.0f;
    lastClicked = -1;
    messageText.clear();
    SetText(view->message.get(), "");
    SetText(view->title.get(), shownTitle.empty() ? std::string("Select a file") : shownTitle);
    // The keyboard is the dialog's now.
    events.SetSelected(nullptr);
    fieldHadKeys = false;
    SetFieldText("");
    fieldFromPick = false;
    view->laidOutFor = glm::vec2(-1.0f);
    ApplyLayout();
    Log::Info("gallery browser: \"{}\" ({}), {} albums, {} files in all", shownTitle, shownMimeType,
              albumList.size() - 1, albumList.empty() ? 0 : albumList.front().pictures.size());
}

void GalleryBrowser::Hide() {
    isShown = false;
    fieldHadKeys = false;
    lastClicked = -1;
    // Disabling the field ends its edit and gives up the keyboard.
    SetActive(view->root.get(), false);
}

void GalleryBrowser::Finish(std::optional<fs::path> answer) {
    Hide();
    Log::Info("gallery browser: {}", answer ? "picked " + answer->string() : std::string("cancelled"));
    picker.Answer(std::move(answer));
}

// ---------------------------------------------------------------------------------------------
// Actions

void GalleryBrowser::ShowAlbum(int index) {
    if (albumList.empty()) return;
    index = std::clamp(index, 0, int(albumList.size()) - 1);
    if (index != album) {
        album = index;
        selection = -1;
        topRow = 0;
        lastClicked = -1;
        if (fieldFromPick) SetFieldText("");
        fieldFromPick = false;
        SetMessage("");
    }
    if (index < topAlbum) topAlbum = index;
    if (index >= topAlbum + albumRows) topAlbum = index - albumRows + 1;
    ClampScroll();
}

void GalleryBrowser::Select(int index) {
    const auto& list = pictures();
    if (index < 0 || index >= int(list.size())) {
        selection = -1;
        return;
    }
    selection = index;
    SetFieldText(DisplayPath(list[size_t(index)]));
    fieldFromPick = true;
    SetMessage("");
    EnsureVisible(index);
}

void GalleryBrowser::ClickPicture(int index) {
    if (!Sync() || index < 0 || index >= int(pictures().size())) return;
    zone = Focus::Grid;
    double now = runtime.time().time;
    if (index == lastClicked && now - lastClickTime <= kDoubleClickSeconds) {
        lastClicked = -1;
        OpenPicture(index);
        return;
    }
    lastClicked = index;
    lastClickTime = now;
    Select(index);
}

bool GalleryBrowser::Open() {
    if (!Sync()) return false;
    std::string typed = view->field ? view->field->text() : std::string();
    auto path = GalleryIndex::ResolveTypedPath(typed, root, homeFolder);
    if (!path) {
        SetMessage("Choose a picture, or type the path of a file.");
        return false;
    }
    if (OpenPath(*path, typed)) return true;
    // Let the user mend the path where it was typed.
    if (InputField* field = view->field.get(); field && !fieldFromPick) field->ActivateInputField();
    return false;
}

bool GalleryBrowser::OpenPicture(int index) {
    if (!Sync() || index < 0 || index >= int(pictures().size())) return false;
    Select(index);
    const GalleryPicture& picture = pictures()[size_t(index)];
    return OpenPath(picture.path, picture.name);
}

bool GalleryBrowser::OpenPath(const fs::path& path, const std::string& shownAs) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        SetMessage("No such file: " + shownAs);
        return false;
    }
    if (!fs::is_regular_file(status)) {
        SetMessage("Not a file: " + shownAs);
        return false;
    }
    fs::path absolute = fs::absolute(path, error);
    Finish((error ? path : absolute).lexically_normal());
    return true;
}

void GalleryBrowser::Cancel() {
    if (Sync()) Finish(std::nullopt);
}

void GalleryBrowser::ScrollGrid(int rows) {
    topRow += rows;
    ClampScroll();
}

void GalleryBrowser::ScrollAlbums(int rows) {
    topAlbum += rows;
    ClampScroll();
}

void GalleryBrowser::SetMessage(std::string text) {
    messageText = std::move(text);
    SetText(view->message.get(), messageText);
}

void GalleryBrowser::SetFieldText(const std::string& text) {
    if (InputField* field = view->field.get()) field->SetTextWithoutNotify(text);
}

std::string GalleryBrowser::DisplayPath(const GalleryPicture& picture) const {
    if (!root.empty()) {
        fs::path relative = picture.path.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
    return picture.path.string();
}

void GalleryBrowser::MoveSelection(int step) {
    const int count = int(pictures().size());
    if (count == 0) return;
    Select(selection < 0 ? 0 : std::clamp(selection + step, 0, count - 1));
}

void GalleryBrowser::EnsureVisible(int index) {
    if (index < 0 || gridColumns <= 0) return;
    int row = index / gridColumns;
    if (row < topRow) topRow = row;
    if (row >= topRow + gridRows) topRow = row - gridRows + 1;
    ClampScroll();
}

void GalleryBrowser::ClampScroll() {
    int totalRows = CeilDiv(int(pictures().size()), gridColumns);
    topRow = std::clamp(topRow, 0, std::max(0, totalRows - gridRows));
    topAlbum = std::clamp(topAlbum, 0, std::max(0, int(albumList.size()) - albumRows));
}

// ---------------------------------------------------------------------------------------------
// Per frame

void GalleryBrowser::OnFrameStart() {
    bool steady = Sync();
    if (!isShown) return;
    if (Canvas* canvas = view->canvas.get(); canvas && canvas->rect().size() != view->laidOutFor) ApplyLayout();
    // Keys of the frame that brought the dialog up were meant for what was there before.
    if (steady) HandleKeys();
    if (!isShown) return;
    HandleWheel();
    MakeThumbnails();
    Bind();
    InputField* field = view->field.get();
    fieldHadKeys = field && field->isFocused();
    if (fieldHadKeys) {
        zone = Focus::Path;
    } else if (zone == Focus::Path) {
        zone = Focus::Grid;
    }
    UpdateCaret();
}

void GalleryBrowser::HandleKeys() {
    InputField* field = view->field.get();
    if (input.GetKeyDown(KeyCode::Escape)) {
        Cancel();
        return;
    }
    // While the field has the keyboard (the frame it ended its edit on Return included), the
    // editing keys are its own.
    if (fieldHadKeys || (field && field->isFocused())) {
        if (input.GetKeyDown(KeyCode::Return)) {
            Open();
        } else if (input.GetKeyDown(KeyCode::Tab) && field) {
            field->DeactivateInputField();
            zone = Focus::Grid;
        }
        return;
    }
    if (input.GetKeyDown(KeyCode::Tab)) {
        if (field) field->ActivateInputField();
        return;
    }
    const int count = int(pictures().size());
    if (zone == Focus::Albums) {
        if (input.GetKeyDown(KeyCode::UpArrow)) ShowAlbum(album - 1);
        if (input.GetKeyDown(KeyCode::DownArrow)) ShowAlbum(album + 1);
        if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::RightArrow)) {
            zone = Focus::Grid;
            if (selection < 0 && count > 0) Select(0);
        }
        return;
    }
    if (input.GetKeyDown(KeyCode::Backspace)) {
        zone = Focus::Albums;
        return;
    }
    if (input.GetKeyDown(KeyCode::Return)) {
        if (selection >= 0) {
            OpenPicture(selection);
        } else {
            Open();
        }
        return;
    }
    const int page = gridColumns * gridRows;
    if (input.GetKeyDown(KeyCode::LeftArrow)) MoveSelection(-1);
    if (input.GetKeyDown(KeyCode::RightArrow)) MoveSelection(1);
    if (input.GetKeyDown(KeyCode::UpArrow)) MoveSelection(-gridColumns);
    if (input.GetKeyDown(KeyCode::DownArrow)) MoveSelection(gridColumns);
    if (input.GetKeyDown(KeyCode::PageUp)) MoveSelection(-page);
    if (input.GetKeyDown(KeyCode::PageDown)) MoveSelection(page);
    if (input.GetKeyDown(KeyCode::Home) && count > 0) Select(0);
    if (input.GetKeyDown(KeyCode::End) && count > 0) Select(count - 1);
}

void GalleryBrowser::HandleWheel() {
    float delta = input.mouseScrollDelta().y;
    if (delta == 0.0f || !std::isfinite(delta)) return;
    wheelRest += delta;
    int notches = int(wheelRest);
    wheelRest -= float(notches);
    if (notches == 0) return;
    // A notch away from the user goes back up the list.
    RectTransform* albums = view->albumPanel ? view->albumPanel->GetComponent<RectTransform>() : nullptr;
    if (albums && albums->GetScreenRect().Contains(input.mousePosition())) {
        ScrollAlbums(-notches);
    } else {
        ScrollGrid(-notches);
    }
}

void GalleryBrowser::ApplyLayout() {
    Canvas* canvas = view->canvas.get();
    if (!canvas || !view->dialog) return;
    glm::vec2 area = canvas->rect().size();
    view->laidOutFor = area;
    glm::vec2 size = glm::max(glm::min(area - 2.0f * kMargin, kMaxDialog), kMinDialog);
    view->dialog->sizeDelta = size;

    glm::vec2 grid{size.x - 2.0f * kPadding - kAlbumWidth - kGap, size.y - kContentTop - kContentBottom};
    glm::vec2 inner{grid.x - 2.0f * kWellInset - kScrollbarSpace, grid.y - 2.0f * kWellInset};
    gridColumns = std::max(1, int((inner.x + kCellGap) / (kCellSize.x + kCellGap)));
    gridRows = std::max(1, int((inner.y + kCellGap) / (kCellSize.y + kCellGap)));
    albumRows = std::max(1, int((grid.y - kWellInset + kAlbumRowGap) / (kAlbumRowHeight + kAlbumRowGap)));
    view->Arrange(*this, inner);
    if (selection >= 0) EnsureVisible(selection);
    ClampScroll();
    Bind();
}

void GalleryBrowser::MakeThumbnails() {
    const auto& list = pictures();
    const int count = int(list.size());
    int budget = std::max(1, thumbnailsPerFrame);
    // Large photos take long to decode: after the first one, none starts once the frame's share
    // of time is spent.
    const auto start = std::chrono::steady_clock::now();
    auto make = [&](int from, int to) {
        for (int i = std::max(0, from); i < std::min(count, to) && budget > 0; ++i) {
            const GalleryPicture& picture = list[size_t(i)];
            if (thumbnails.Find(picture.path, picture.modified)) continue;
            thumbnails.Get(picture.path, picture.modified);
            --budget;
            if (std::chrono::steady_clock::now() - start > kThumbnailTimePerFrame) budget = 0;
        }
    };
    // The rows in view first, then the next row and the one before, ready for a scroll.
    const int first = topRow * gridColumns;
    const int end = first + gridRows * gridColumns;
    make(first, end);
    make(end, end + gridColumns);
    make(first - gridColumns, first);
}

void GalleryBrowser::Bind() {
    if (!view->Built()) return;
    const auto& list = pictures();
    for (size_t slot = 0; slot < view->cells.size(); ++slot) {
        View::Cell& cell = view->cells[slot];
        const int index = topRow * gridColumns + int(slot);
        const bool used = index < int(list.size());
        cell.object->SetActive(used);
        cell.index = used ? index : -1;
        if (!used) continue;
        const GalleryPicture& picture = list[size_t(index)];
        std::string name = "GalleryThumb." + picture.name;
        if (cell.object->name != name) cell.object->name = std::move(name);
        if (cell.name != picture.name) {
            cell.name = picture.name;
            SetText(cell.label.get(), FitName(picture.name, *cell.label, kCellSize.x - kLabelInset));
        }
        cell.background->color = index == selection ? kAccent : kButton;
        const ThumbnailCache::Entry* made = thumbnails.Find(picture.path, picture.modified);
        std::shared_ptr<Texture> texture = made ? made->texture : nullptr;
        if (texture && cell.picture->sprite.texture != texture) cell.picture->sprite = Sprite::Whole(texture);
        if (!texture) cell.picture->sprite = {};
        cell.picture->gameObject().SetActive(texture != nullptr);
        cell.placeholder->SetActive(texture == nullptr);
        SetText(cell.placeholderText.get(), made ? "No preview" : "");
    }

    for (size_t slot = 0; slot < view->rows.size(); ++slot) {
        View::AlbumRow& row = view->rows[slot];
        const int index = topAlbum + int(slot);
        const bool used = index < int(albumList.size());
        row.object->SetActive(used);
        row.index = used ? index : -1;
        if (!used) continue;
        const GalleryAlbum& entry = albumList[size_t(index)];
        std::string name = "GalleryAlbum." + entry.name;
        if (row.object->name != name) row.object->name = std::move(name);
        SetText(row.label.get(), entry.name);
        SetText(row.count.get(), std::to_string(entry.pictures.size()));
        row.background->color = index == album ? kAccent : kButton;
    }

    view->albumRing->gameObject().SetActive(zone == Focus::Albums);
    view->gridRing->gameObject().SetActive(zone == Focus::Grid);
    view->fieldRing->gameObject().SetActive(zone == Focus::Path);

    std::string note;
    if (root.empty()) {
        note = "No picture folder is set: type the path of a file below.";
    } else if (list.empty()) {
        note = "No " + std::string(TypeLabel(shownMimeType)) + " here.";
    }
    SetText(view->empty.get(), note);
    view->empty->gameObject().SetActive(!note.empty());

    const int totalRows = CeilDiv(int(list.size()), gridColumns);
    const bool scrolls = totalRows > gridRows;
    view->scrollTrack->SetActive(scrolls);
    if (scrolls) {
        RectTransform* track = view->scrollTrack->GetComponent<RectTransform>();
        float length = track ? track->rect().height : 0.0f;
        float handle = std::max(24.0f, length * float(gridRows) / float(totalRows));
        float offset = (length - handle) * float(topRow) / float(totalRows - gridRows);
        view->scrollThumb->sizeDelta = {0.0f, handle};
        view->scrollThumb->anchoredPosition = {0.0f, -offset};
    }
}

void GalleryBrowser::UpdateCaret() {
    InputField* field = view->field.get();
    Text* text = view->fieldText.get();
    RectTransform* caret = view->caret.get();
    if (!field || !text || !caret) return;
    bool visible = field->isFocused();
    if (visible) {
        const TextLayout& layout = text->Layout();
        int index = field->caretPosition();
        // A caret beyond the shown line of a long path is not drawn.
        visible = !layout.truncated || layout.lines.empty() || index <= layout.lines.front().endIndex;
        glm::vec2 at = layout.CaretPosition(index);
        caret->anchoredPosition = {at.x + 1.0f, at.y + layout.descender};
        caret->sizeDelta = {2.0f, std::max(1.0f, layout.ascender - layout.descender)};
    }
    caret->gameObject().SetActive(visible);
}

}  // namespace Engine
