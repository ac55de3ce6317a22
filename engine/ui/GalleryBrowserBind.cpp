// Shows the gallery browser's state in its view: cells, album rows, focus, the note, the scrollbar.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/GalleryBrowserView.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/Utf8.h"

namespace Engine {

using namespace GalleryBrowserStyle;
using UiKit::SetText;

namespace {

// Supplies the words for the note in an empty grid. Exact types are tested before the prefix:
// image/png gives "PNG pictures", image/webp gives "pictures" and text/plain gives "matching
// files".
std::string_view TypeLabel(std::string_view mimeType) {
    if (mimeType == "image/png") return "PNG pictures";
    if (mimeType == "image/jpeg") return "JPEG pictures";
    if (mimeType.starts_with("image/")) return "pictures";
    return "matching files";
}

// Measures the text as one unwrapped line: with horizontal overflow and a huge rect, the label's
// own width has no effect on the result.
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
        // With kept = 9 the tail gets 4 and the head 5, so holiday-2024.png becomes holid….png.
        // One more kept code point lengthens just one end, so the width grows with kept, as the
        // search below needs.
        size_t tail = kept / 2;
        return full.substr(0, kept - tail) + U"\u2026" + full.substr(full.size() - tail);
    };
    size_t low = 0, high = full.size() - 1;  // the most code points kept that still fit
    while (low < high) {
        // Rounded up: with low 3 and high 4, rounding down would test 3 again and never end.
        size_t middle = (low + high + 1) / 2;
        if (LineWidth(shortened(middle), label, font.get()) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // When not even one code point fits beside the ellipsis, low is 0 and the ellipsis stands
    // alone.
    return EncodeUtf8(shortened(low));
}

}  // namespace

// Rewrites the cells and rows from the browser's state and the thumbnail cache. The pools keep the
// size Arrange gave them, so scrolling only changes which file or album an entry stands for.
void GalleryBrowser::Bind() {
    if (!view->Built()) return;
    const auto& list = pictures();
    for (size_t slot = 0; slot < view->cells.size(); ++slot) {
        View::Cell& cell = view->cells[slot];
        // With 5 columns and topRow 2, slot 3 stands for picture 13.
        const int index = topRow * gridColumns + int(slot);
        const bool used = index < int(list.size());
        cell.object->SetActive(used);
        cell.index = used ? index : -1;
        if (!used) continue;
        const GalleryPicture& picture = list[size_t(index)];
        std::string name = "GalleryThumb." + picture.name;
        if (cell.object->name != name) cell.object->name = std::move(name);
        // Fitting lays the text out several times, so it is done only when the cell gets another
        // file name.
        if (cell.name != picture.name) {
            cell.name = picture.name;
            SetText(cell.label.get(), FitName(picture.name, *cell.label, kCellSize.x - kLabelInset));
        }
        cell.background->color = index == selection ? kAccent : kButton;
        // No entry means the thumbnail is still to be made; an entry without a texture means there
        // is none to show, hence the two different notes below.
        const ThumbnailCache::Entry* made = thumbnails.Find(picture.path, picture.modified);
        std::shared_ptr<Texture> texture = made ? made->texture : nullptr;
        if (texture && cell.picture->sprite.texture != texture) cell.picture->sprite = Sprite::Whole(texture);
        // A reused cell must not keep the picture of the file it showed before.
        if (!texture) cell.picture->sprite = {};
        cell.picture->gameObject().SetActive(texture != nullptr);
        cell.placeholder->SetActive(texture == nullptr);
        SetText(cell.placeholderText.get(), made ? "No preview" : thumbnailsInBackground ? "…" : "");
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

    const int totalRows = pictureRows();
    const bool scrolls = totalRows > gridRows;
    view->scrollTrack->SetActive(scrolls);
    // This test also keeps the divisor totalRows - gridRows above zero.
    if (scrolls) {
        RectTransform* track = view->scrollTrack->GetComponent<RectTransform>();
        float length = track ? track->rect().height : 0.0f;
        // With a track of 478 and 3 of 12 rows in view the handle is 119.5 long; at topRow 9, the
        // last, the offset is 358.5 and the handle touches the bottom. The floor of 24 keeps it
        // visible in long albums.
        float handle = std::max(24.0f, length * float(gridRows) / float(totalRows));
        float offset = (length - handle) * float(topRow) / float(totalRows - gridRows);
        view->scrollThumb->sizeDelta = {0.0f, handle};
        view->scrollThumb->anchoredPosition = {0.0f, -offset};
    }
}

}  // namespace Engine
