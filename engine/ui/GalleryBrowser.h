#pragma once
// The in-app file picker. While the runtime's FilePicker has a pick open, a modal dialog over
// every screen lets the user choose a file from the gallery (PlatformFolders::galleryRoot(), whose
// subfolders are the albums), type or paste a path, or cancel; it goes away as soon as the pick
// ends, whoever ended it (the dialog, a file dropped on the window, an automation script). A new
// pick while it is up starts it afresh with that pick's title and files.
//
// Create it once (runtime.GetService<GalleryBrowser>()); from then on it looks at the picker at
// every frame's input step, after the UI event dispatch, and again after LateUpdate so that a
// pick ended during the frame is not drawn.
//
// Left: kAllPictures and the albums. Right: the album's files of the pick's type, newest first,
// as thumbnails made a few per frame. Bottom: the path field, Open and Cancel. Choosing a
// thumbnail puts its path (relative to the gallery) in the field; Open opens what the field
// names, after checking that it is an existing file (otherwise a message says why and the dialog
// stays). The pick is answered with the absolute path.
//
// Mouse: a click selects, a double click opens, the wheel scrolls the list under the pointer.
// Keys: arrows move the selection, Return opens, Escape cancels, Tab goes between the path field
// and the grid, Backspace (outside the field) goes to the album list, where Up and Down choose an
// album and Return or Right go back to the grid.
//
// Object names, for scripts and tests: "GalleryBrowser" (the canvas), "GalleryAlbum.<name>",
// "GalleryThumb.<file name>" (cells of the rows in view only), "GalleryBrowserPath",
// "GalleryBrowserOpen", "GalleryBrowserCancel", "GalleryBrowserMessage".

#include <cstdint>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"
#include "engine/platform/GalleryIndex.h"
#include "engine/ui/ThumbnailCache.h"

namespace Engine {

class EventSystem;
class FilePicker;
class Input;
class Runtime;

class GalleryBrowser : public Service {
public:
    static constexpr int kSortingOrder = 500;
    static constexpr double kDoubleClickSeconds = 0.4;

    enum class Focus { Grid, Albums, Path };

    explicit GalleryBrowser(Runtime& runtime);
    ~GalleryBrowser() override;

    // Thumbnails made per frame at most, so that a folder of hundreds keeps the frame rate; fewer
    // once a few milliseconds went into them (at least one a frame, though).
    int thumbnailsPerFrame = 4;
    // Thumbnails are made on a worker thread (the main thread only queues the files in view and
    // takes what is done); false makes them on the main thread, thumbnailsPerFrame a frame.
    bool thumbnailsInBackground = true;
    // On the main thread, no thumbnail starts once this much of the frame went into them.
    std::chrono::steady_clock::duration thumbnailTimePerFrame = std::chrono::milliseconds(6);
    // How the worker makes one (tests put a stand-in here before the first pick shows).
    ThumbnailWorker::Maker thumbnailMaker;
    static constexpr std::size_t kPreviewsTakenPerFrame = 64;
    // The gallery is listed on a thread of its own as the dialog opens (false: in the opening
    // frame); until it is done the albums are empty and the title row says so.
    bool listInBackground = true;
    // What "~" means in a typed path; $HOME by default.
    std::filesystem::path homeFolder;

    void OnFrameStart() override;
    // Shows, resets or hides the dialog as the picker is now. False when that changed anything
    // (or nothing is shown): an action on what was shown before must then not go ahead.
    bool Sync();

    // --- what is shown ---
    bool shown() const { return isShown; }
    const std::string& title() const { return shownTitle; }
    const std::vector<GalleryAlbum>& albums() const { return albumList; }
    int currentAlbum() const { return album; }
    // Of the current album.
    const std::vector<GalleryPicture>& pictures() const;
    int selected() const { return selection; }  // -1: none
    Focus focus() const { return zone; }
    const std::string& message() const { return messageText; }
    // The grid in view: thumbnails per row, rows that fit, and the first row shown.
    int columns() const { return gridColumns; }
    int visibleRows() const { return gridRows; }
    int firstRow() const { return topRow; }
    // Thumbnails of the rows in view still being made.
    int previewsWaiting() const { return waitingPreviews; }
    bool listing() const { return pendingList != nullptr; }

    // --- what the user does (the widgets and keys call these too) ---
    void ShowAlbum(int index);
    void Select(int index);
    // A click on a picture: selects it, or opens it when it is the second click in a row.
    void ClickPicture(int index);
    // Opens what the path field names.
    bool Open();
    bool OpenPicture(int index);
    void Cancel();
    // Rows; positive moves towards the end.
    void ScrollGrid(int rows);
    void ScrollAlbums(int rows);

private:
    struct View;

    void Show();
    void Reset();
    void Hide();
    // Hides the dialog first, so the answer's callback may open the next pick.
    void Finish(std::optional<std::filesystem::path> answer);
    bool OpenPath(const std::filesystem::path& path, const std::string& shownAs);
    void SetMessage(std::string text);
    void SetFieldText(const std::string& text);
    std::string DisplayPath(const GalleryPicture& picture) const;
    int pictureRows() const;  // of the current album, at the grid's columns
    void MoveSelection(int step);
    void EnsureVisible(int index);
    void ClampScroll();
    void HandleKeys();
    void HandleWheel();
    void ApplyLayout();
    void Bind();
    void MakeThumbnails();
    void MakeThumbnailsInBackground();
    void StartListing();
    void TakeListing();
    void LogListing() const;

    Runtime& runtime;
    Input& input;
    EventSystem& events;
    FilePicker& picker;
    ThumbnailCache thumbnails;
    std::unique_ptr<ThumbnailWorker> worker;
    struct PendingList;
    std::shared_ptr<PendingList> pendingList;
    int waitingPreviews = 0;
    std::unique_ptr<View> view;

    bool isShown = false;
    std::string shownTitle;
    std::string shownMimeType;
    uint64_t shownSerial = 0;
    std::filesystem::path root;
    std::vector<GalleryAlbum> albumList;
    const std::vector<GalleryPicture> noPictures;
    int album = 0;
    int selection = -1;
    Focus zone = Focus::Grid;
    bool fieldHadKeys = false;   // the path field was focused when the last frame's keys were read
    bool fieldFromPick = false;  // the field shows the selection's path, not typed text
    std::string messageText;
    int gridColumns = 1;
    int gridRows = 1;
    int topRow = 0;
    int albumRows = 1;
    int topAlbum = 0;
    float wheelRest = 0.0f;
    int lastClicked = -1;
    double lastClickTime = -1.0;
};

}  // namespace Engine
