/*
 * Runs the dialog that answers a pending file pick, with albums, a grid of thumbnails and a field
 * for a typed path. OnFrameStart drives it: Sync shows, resets or hides the dialog to match the
 * picker, then a finished listing is taken, keys and wheel are handled, thumbnails are made and
 * Bind is called. Clicking, opening and cancelling call Sync first, so they do nothing to a pick
 * that has changed. Answers, a path or a cancel, leave through Finish. Listing and thumbnails can
 * each run in the background, with results collected on later frames.
 */
#include "engine/ui/GalleryBrowser.h"

#include <mutex>
#include <thread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/FilePicker.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformFolders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GalleryBrowserView.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKit.h"

namespace Engine {

namespace fs = std::filesystem;
using UiKit::SetText;

namespace {

// After the first thumbnail of a frame, no other starts once this much went into them.

}  // namespace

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

// Gives an empty list when the album index points nowhere, as it does while a background listing
// is still running and albumList is empty.
const std::vector<GalleryPicture>& GalleryBrowser::pictures() const {
    return album >= 0 && album < int(albumList.size()) ? albumList[size_t(album)].pictures : noPictures;
}

int GalleryBrowser::pictureRows() const {
    const int count = int(pictures().size());
    // Rounds up, so a part-filled last row counts: 10 pictures in 4 columns give (10 + 3) / 4 = 3
    // rows. No columns gives 0 rather than a division by zero.
    return gridColumns > 0 ? (count + gridColumns - 1) / gridColumns : 0;
}

// True only if the dialog was already showing the current pick. The call that shows or resets it
// returns false, so callers drop an action that was aimed at the earlier state.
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
    // The root and the type must be set before StartListing, which scans with both.
    root = runtime.GetService<PlatformFolders>().galleryRoot();
    StartListing();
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
    // No canvas has a negative size, so the layout made for the last pick cannot pass as current.
    view->laidOutFor = glm::vec2(-1.0f);
    ApplyLayout();
    // A listing made on the spot is logged here; a background one is logged by TakeListing when it
    // arrives.
    if (!pendingList) LogListing();
}

// Shared by the browser and one listing thread, each holding a reference, so whichever ends last
// frees it. The lock guards both done and albums.
struct GalleryBrowser::PendingList {
    std::mutex lock;
    bool done = false;
    std::vector<GalleryAlbum> albums;
};

// Without a background thread, albumList is filled on return. Otherwise it stays empty until
// TakeListing finds the result.
void GalleryBrowser::StartListing() {
    pendingList.reset();
    if (!listInBackground) {
        albumList = GalleryIndex::Scan(root, shownMimeType);
        return;
    }
    albumList.clear();
    // Detached: a listing that a new pick made stale finishes on its own and is dropped.
    auto pending = std::make_shared<PendingList>();
    pendingList = pending;
    // The thread captures copies of the root and type and its own reference to the result, not the
    // browser, which may be gone before the scan ends.
    std::thread([pending, folder = root, type = shownMimeType] {
        auto albums = GalleryIndex::Scan(folder, type);
        // Taken only after the scan, so TakeListing on the main thread never waits for the disk.
        std::lock_guard guard(pending->lock);
        pending->albums = std::move(albums);
        pending->done = true;
    }).detach();
}

void GalleryBrowser::TakeListing() {
    if (!pendingList) return;
    {
        std::lock_guard guard(pendingList->lock);
        if (!pendingList->done) return;
        albumList = std::move(pendingList->albums);
    }
    // The guard's scope has closed by now. This may drop the last reference, and a mutex must not
    // be destroyed while locked.
    pendingList.reset();
    ClampScroll();
    LogListing();
}

// The first entry is taken as the one with all the pictures, so it gives the file total and is
// left out of the album count: 5 entries are logged as 4 albums.
void GalleryBrowser::LogListing() const {
    Log::Info("gallery browser: \"{}\" ({}), {} albums, {} files in all", shownTitle, shownMimeType,
              albumList.empty() ? 0 : albumList.size() - 1, albumList.empty() ? 0 : albumList.front().pictures.size());
}

void GalleryBrowser::Hide() {
    isShown = false;
    // Previews still queued are no longer wanted; the worker itself is kept for the next pick.
    if (worker) worker->DropQueued();
    fieldHadKeys = false;
    lastClicked = -1;
    // Disabling the field ends its edit and gives up the keyboard.
    if (SceneObject* object = view->root.get()) object->SetActive(false);
}

// No value means cancelled. The log line must come before Answer, which is handed the path by
// move.
void GalleryBrowser::Finish(std::optional<fs::path> answer) {
    Hide();
    Log::Info("gallery browser: {}", answer ? "picked " + answer->string() : std::string("cancelled"));
    picker.Answer(std::move(answer));
}

// ---------------------------------------------------------------------------------------------
// Actions

void GalleryBrowser::ShowAlbum(int index) {
    if (albumList.empty()) return;
    // Clamping lets the keys ask for the album before the first or after the last and simply stay
    // put.
    index = std::clamp(index, 0, int(albumList.size()) - 1);
    if (index != album) {
        album = index;
        selection = -1;
        topRow = 0;
        lastClicked = -1;
        // Text that came from a picked picture goes with its album; a path the user typed stays.
        if (fieldFromPick) SetFieldText("");
        fieldFromPick = false;
        SetMessage("");
    }
    if (index < topAlbum) topAlbum = index;
    // Scrolls just far enough to make the album the last visible row: with 5 rows, album 7 gives a
    // top of 3.
    if (index >= topAlbum + albumRows) topAlbum = index - albumRows + 1;
    ClampScroll();
}

void GalleryBrowser::Select(int index) {
    const auto& list = pictures();
    if (index < 0 || index >= int(list.size())) {
        // An index out of range clears the selection but leaves the field and the message as they
        // are.
        selection = -1;
        return;
    }
    selection = index;
    SetFieldText(DisplayPath(list[size_t(index)]));
    // Marks the text as not typed by the user, which ShowAlbum and Open treat differently.
    fieldFromPick = true;
    SetMessage("");
    EnsureVisible(index);
}

void GalleryBrowser::ClickPicture(int index) {
    if (!Sync() || index < 0 || index >= int(pictures().size())) return;
    zone = Focus::Grid;
    double now = runtime.time().time;
    if (index == lastClicked && now - lastClickTime <= kDoubleClickSeconds) {
        // Forgets the click, so a third quick one starts a new pair instead of opening again.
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
    // Works from the field's text even if a picture is selected, since Select writes that
    // picture's path there.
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

// Shows a message and keeps the dialog open unless the path is an existing regular file; only then
// does the pick finish.
bool GalleryBrowser::OpenPath(const fs::path& path, const std::string& shownAs) {
    std::error_code error;
    // The error_code form does not throw. A path whose status cannot be read also fails exists()
    // and is reported as missing. Links are followed, so a link to a file passes.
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
    // Falls back to the path as given if it cannot be made absolute. Normalizing works on the text
    // alone: /a/./b/../c becomes /a/c.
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
        // A picture under the root is shown relative to it: with root /pics, /pics/trip/a.jpg
        // becomes trip/a.jpg. A result starting with ".." lies outside, so the full path is shown.
        fs::path relative = picture.path.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
    return picture.path.string();
}

void GalleryBrowser::MoveSelection(int step) {
    const int count = int(pictures().size());
    if (count == 0) return;
    // With nothing selected, any step picks the first picture. Otherwise the ends hold: among 10
    // pictures, 4 on from index 7 stops at 9.
    Select(selection < 0 ? 0 : std::clamp(selection + step, 0, count - 1));
}

void GalleryBrowser::EnsureVisible(int index) {
    // Without columns there is no row to work out, and the division below would be by zero.
    if (index < 0 || gridColumns <= 0) return;
    int row = index / gridColumns;
    if (row < topRow) topRow = row;
    // With 4 columns and 3 visible rows, index 14 is in row 3, so a top of 0 moves to 1.
    if (row >= topRow + gridRows) topRow = row - gridRows + 1;
    ClampScroll();
}

void GalleryBrowser::ClampScroll() {
    // 10 rows with 3 visible allow a top of 0 to 7. The inner max keeps the upper limit from
    // falling below 0, which std::clamp does not allow.
    topRow = std::clamp(topRow, 0, std::max(0, pictureRows() - gridRows));
    topAlbum = std::clamp(topAlbum, 0, std::max(0, int(albumList.size()) - albumRows));
}

// ---------------------------------------------------------------------------------------------
// Per frame

void GalleryBrowser::OnFrameStart() {
    bool steady = Sync();
    if (!isShown) return;
    TakeListing();
    if (Canvas* canvas = view->canvas.get(); canvas && canvas->rect().size() != view->laidOutFor) ApplyLayout();
    // Keys of the frame that brought the dialog up were meant for what was there before.
    if (steady) HandleKeys();
    // A key may have finished the pick and hidden the dialog, so the rest of the frame must be
    // skipped.
    if (!isShown) return;
    HandleWheel();
    MakeThumbnails();
    Bind();
    InputField* field = view->field.get();
    // Kept for the next frame's HandleKeys: the UI dispatch runs before it, so a Return may
    // already have ended the edit by then.
    fieldHadKeys = field && field->isFocused();
    if (fieldHadKeys) {
        zone = Focus::Path;
    } else if (zone == Focus::Path) {
        zone = Focus::Grid;
    }
}

void GalleryBrowser::HandleKeys() {
    InputField* field = view->field.get();
    // Escape comes first, so it cancels even while the path field has the keyboard.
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
        // Returns whatever the key was, so arrows or Backspace used in the field do not also move
        // the selection or change the zone.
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
            // Entering the grid picks its first picture unless one is already selected, so the
            // arrows have a starting point.
            if (selection < 0 && count > 0) Select(0);
        }
        return;
    }
    if (input.GetKeyDown(KeyCode::Backspace)) {
        zone = Focus::Albums;
        return;
    }
    if (input.GetKeyDown(KeyCode::Return)) {
        // A selected picture wins here over the text in the field; with none selected, Open tries
        // that text.
        if (selection >= 0) {
            OpenPicture(selection);
        } else {
            Open();
        }
        return;
    }
    // One screenful: 4 columns and 3 rows move the selection by 12.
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
    // A page's worth of notches at most: a wild delta must not overflow the count.
    wheelRest = std::clamp(wheelRest + delta, -1000.0f, 1000.0f);
    // Drops the fraction, which stays in wheelRest for later: three deltas of 0.4 add up to 1.2,
    // giving one notch and leaving 0.2.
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

void GalleryBrowser::MakeThumbnails() {
    if (thumbnailsInBackground) {
        MakeThumbnailsInBackground();
        return;
    }
    const auto& list = pictures();
    const int count = int(list.size());
    // At least one thumbnail may be made each frame, so a setting of 0 or less cannot stall the
    // grid.
    int budget = std::max(1, thumbnailsPerFrame);
    // Large photos take long to decode: after the first one, none starts once the frame's share
    // of time is spent.
    const auto start = std::chrono::steady_clock::now();
    auto make = [&](int from, int to) {
        for (int i = std::max(0, from); i < std::min(count, to) && budget > 0; ++i) {
            const GalleryPicture& picture = list[size_t(i)];
            // Previews already in the cache cost none of the budget.
            if (thumbnails.Find(picture.path, picture.modified)) continue;
            thumbnails.Get(picture.path, picture.modified);
            --budget;
            // Checked after the work, so one slow picture can overrun the limit. Zeroing the
            // shared budget also stops the later calls to make.
            if (std::chrono::steady_clock::now() - start > thumbnailTimePerFrame) budget = 0;
        }
    };
    // The rows in view first, then the next row and the one before, ready for a scroll.
    const int first = topRow * gridColumns;
    const int end = first + gridRows * gridColumns;
    // With a top row of 2, 4 columns and 3 rows, this covers 8 to 19, then 20 to 23, then 4 to 7.
    // The loop cuts each range to the list.
    make(first, end);
    make(end, end + gridColumns);
    make(first - gridColumns, first);
}

void GalleryBrowser::MakeThumbnailsInBackground() {
    if (!worker) worker = std::make_unique<ThumbnailWorker>(thumbnails.maxSize(), thumbnailMaker);
    // Finished previews are kept before the requests below, so Find sees them and they are not
    // asked for again. The limit spreads a large batch over several frames.
    for (const ThumbnailWorker::Made& made : worker->TakeMade(kPreviewsTakenPerFrame)) thumbnails.Keep(made);
    // Only what is in view (and a row either side) is wanted: a scroll drops the rest.
    worker->DropQueued();
    const auto& list = pictures();
    const int count = int(list.size());
    const int first = topRow * gridColumns;
    const int end = first + gridRows * gridColumns;
    waitingPreviews = 0;
    auto want = [&](int from, int to, bool inView) {
        for (int i = std::max(0, from); i < std::min(count, to); ++i) {
            const GalleryPicture& picture = list[size_t(i)];
            if (thumbnails.Find(picture.path, picture.modified)) continue;
            worker->Request(picture.path, picture.modified);
            if (inView) ++waitingPreviews;
        }
    };
    // Requested in order of need; only the pictures in view count towards the number in the status
    // line.
    want(first, end, true);
    want(end, end + gridColumns, false);
    want(first - gridColumns, first, false);
    std::string status;
    if (pendingList) {
        status = "Reading the gallery…";
    } else if (waitingPreviews > 0) {
        status = "Making previews… " + std::to_string(waitingPreviews) + " left";
    }
    // Also runs with an empty status, which clears the line once nothing is waited for.
    SetText(view->status.get(), status);
}

}  // namespace Engine
