/*
 * Tests the gallery dialog from the files on disk up to the pixels drawn. The first tests cover
 * its parts alone: listing albums, matching types, reading typed paths, scaling and caching
 * thumbnails. The fixture then opens a pick through FilePicker, steps the runtime frame by frame
 * and sends scripted mouse and keyboard input, and checks both the browser's state and the answers
 * that reach the callback. A request or an input shows its effect only after a step, so the
 * helpers run frames themselves. The last tests compare a captured frame with expected colours and
 * drop files onto an open pick.
 */
#include "engine/ui/GalleryBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL_hints.h>

#include "engine/backend/GuiBackend.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/platform/DroppedFiles.h"
#include "engine/platform/FilePicker.h"
#include "engine/platform/GalleryIndex.h"
#include "engine/platform/ImageLoader.h"
#include "engine/services/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ThumbnailCache.h"
#include "tests/engine/automation/ScriptHarness.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Answer = std::optional<fs::path>;
using std::chrono::seconds;

// Builds a picture of one colour and encodes it as PNG. The bytes come back in a string because
// that is what the gallery writes to its files.
std::string Png(int width, int height, Color32 color) {
    DecodedImage image{width, height, {}, RowOrder::TopDown};
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, color.a});
    auto encoded = EncodePng(image);
    EXPECT_TRUE(encoded);
    return std::string(encoded->begin(), encoded->end());
}

// A gallery of two albums and a picture of its own. Album holds three PNGs of different ages, a
// text file and a damaged PNG (the oldest).
struct Gallery {
    // Must stay ahead of root, which is initialised from it.
    TempFolder folder;
    fs::path root = folder.Path();

    // The last argument is the age in seconds. The ages lie at least 40 seconds apart, so
    // newest-first order does not depend on how fast the files get written. Across the folders it
    // runs new, Sea, middle, own, old, broken.
    Gallery() {
        Add("Album/new.png", Png(200, 100, {255, 0, 0, 255}), 100);
        Add("Album/middle.png", Png(8, 8, {0, 255, 0, 255}), 200);
        Add("Album/old.png", Png(10, 300, {0, 0, 255, 255}), 300);
        Add("Album/notes.txt", "not a picture", 50);
        // Forty bytes hold the PNG signature (8) and the header chunk (25) but no complete chunk
        // of pixel data, so the file has the right name and start and still cannot be decoded.
        Add("Album/broken.png", Png(8, 8, {9, 9, 9, 255}).substr(0, 40), 400);
        // The lower-case folder and upper-case extension make sorting and type matching prove that
        // they ignore case.
        Add("beach/Sea.PNG", Png(4, 4, {1, 2, 3, 255}), 150);
        Add("own.png", Png(4, 4, {4, 5, 6, 255}), 250);
        fs::create_directories(root / ".thumbnails");
        // The newest file of the gallery: if dot folders were scanned, it would head the list of
        // all pictures and add a fourth album.
        Add(".thumbnails/hidden.png", Png(2, 2, {0, 0, 0, 255}), 10);
    }
    fs::path Add(const std::string& relative, const std::string& content, int ageSeconds) const {
        fs::path path = folder.Write(relative, content);
        // Set after the write, because writing stamps the file with the current time.
        fs::last_write_time(path, fs::file_time_type::clock::now() - seconds(ageSeconds));
        return path;
    }
};

std::vector<std::string> Names(const std::vector<GalleryPicture>& pictures) {
    std::vector<std::string> names;
    for (const GalleryPicture& picture : pictures) names.push_back(picture.name);
    return names;
}

TEST(GalleryIndexTest, AlbumsByNameAndTheirFilesOfTheTypeNewestFirst) {
    Gallery gallery;
    // The list starts with an entry that merges the root's own files with those of the albums; the
    // albums follow by name, so index 1 is Album and index 2 is beach.
    auto albums = GalleryIndex::Scan(gallery.root, "image/png");
    ASSERT_EQ(albums.size(), 3u);
    EXPECT_EQ(albums[0].name, "All pictures");
    EXPECT_EQ(albums[1].name, "Album");
    EXPECT_EQ(albums[2].name, "beach");  // case folded: after "Album"
    // broken.png is listed although it cannot be decoded: a scan goes by extension and does not
    // look at the content.
    EXPECT_EQ(Names(albums[1].pictures), (std::vector<std::string>{"new.png", "middle.png", "old.png", "broken.png"}));
    EXPECT_EQ(albums[1].pictures[0].path, gallery.root / "Album" / "new.png");
    EXPECT_EQ(Names(albums[2].pictures), (std::vector<std::string>{"Sea.PNG"}));
    EXPECT_EQ(Names(albums[0].pictures),
              (std::vector<std::string>{"new.png", "Sea.PNG", "middle.png", "own.png", "old.png", "broken.png"}));

    auto everything = GalleryIndex::Scan(gallery.root, "*/*");
    EXPECT_EQ(Names(everything[1].pictures),
              (std::vector<std::string>{"notes.txt", "new.png", "middle.png", "old.png", "broken.png"}));
    // A missing folder still yields the merged entry, with no pictures in it, so index 0 exists
    // even then.
    auto none = GalleryIndex::Scan(gallery.root / "missing", "image/png");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].pictures.empty());
}

TEST(GalleryIndexTest, EqualTimesSortByName) {
    auto same = fs::file_time_type::clock::now();
    // c.png is one second newer and leads in spite of its name; a.png and b.png tie on time, and
    // the name decides between them.
    std::vector<GalleryPicture> pictures{
        {"/g/b.png", "b.png", same}, {"/g/a.png", "a.png", same}, {"/g/c.png", "c.png", same + seconds(1)}};
    GalleryIndex::SortNewestFirst(pictures);
    EXPECT_EQ(Names(pictures), (std::vector<std::string>{"c.png", "a.png", "b.png"}));
}

TEST(GalleryIndexTest, TypesMatchByExtension) {
    struct Case {
        const char* file;
        const char* type;
        bool matches;
    } cases[] = {
        {"a.png", "image/png", true},
        {"a.PnG", "image/png", true},
        {"a.png.txt", "image/png", false},
        {"png", "image/png", false},
        {"a.jpeg", "image/jpeg", true},
        {"a.png", "image/jpeg", false},
        {"a.webp", "image/*", true},
        {"a.txt", "image/*", false},
        {"a.txt", "*/*", true},
        {"README", "", true},
        {"a.mcpack", "application/mcpack", true},
        {"a.zip", "application/mcpack", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GalleryIndex::Matches(c.file, c.type), c.matches) << c.file << " as " << c.type;
    }
}

TEST(GalleryIndexTest, TypedPathsAreReadAgainstTheGalleryAndHome) {
    const fs::path root = "/pictures";
    const fs::path home = "/home/ann";
    struct Case {
        const char* typed;
        std::optional<fs::path> expected;
    } cases[] = {
        {"Album/a.png", "/pictures/Album/a.png"},
        {"  a.png \n", "/pictures/a.png"},
        {"/tmp/x/../a.png", "/tmp/a.png"},
        {"~/Desktop/a.png", "/home/ann/Desktop/a.png"},
        {"~", "/home/ann"},
        {"'/tmp/my cape.png'", "/tmp/my cape.png"},
        {"\"Album/b.png\"", "/pictures/Album/b.png"},
        {"file:///tmp/my%20cape.png", "/tmp/my cape.png"},
        {"   ", std::nullopt},
        {"\"\"", std::nullopt},
    };
    // Relative paths start at the gallery and ~ at home. Surrounding blanks and one pair of quotes
    // are dropped, %20 in a file URL becomes a space, and x/.. is folded away. When nothing is
    // left after that, the result is nullopt rather than the gallery folder.
    for (const Case& c : cases) {
        EXPECT_EQ(GalleryIndex::ResolveTypedPath(c.typed, root, home), c.expected) << c.typed;
    }
}

TEST(ThumbnailTest, ScalesDownKeepingProportionsWithAnAlphaWeightedBoxFilter) {
    // The longer side is brought down to 96 and the other follows: 10x300 gives 10 * 96 / 300 =
    // 3.2, so 3. For 1000x1 the short side would be 0.096 and is held at 1. A picture that already
    // fits, such as 50x20, keeps its size.
    struct Case {
        int width, height, fittedWidth, fittedHeight;
    } cases[] = {{200, 100, 96, 48}, {10, 300, 3, 96}, {96, 96, 96, 96}, {50, 20, 50, 20}, {1000, 1, 96, 1}};
    for (const Case& c : cases) {
        // With the same value in each byte, averaging must return exactly 200; a filter whose
        // weights do not add up to one would drift away from it.
        DecodedImage image{c.width, c.height, std::vector<uint8_t>(size_t(c.width * c.height * 4), 200)};
        DecodedImage fitted = ImageLoader::FitWithin(image, 96);
        EXPECT_EQ(fitted.width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fitted.height, c.fittedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(fitted.rgba, std::vector<uint8_t>(size_t(c.fittedWidth * c.fittedHeight * 4), 200));
    }
    // Opaque red, opaque blue and two transparent pixels: the colour is that of the opaque ones.
    DecodedImage square{2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}};
    // Weighted by alpha, red is 255 * 255 / 510 = 127.5, rounded to 128; a plain average over four
    // pixels would darken it to 64. Alpha itself is averaged plainly: 510 / 4 = 127.5, again 128.
    EXPECT_EQ(ImageLoader::FitWithin(square, 1).rgba, (std::vector<uint8_t>{128, 0, 128, 128}));
}

TEST(ThumbnailTest, KeptPerPathAndModificationTimeAndNoneForADamagedFile) {
    Gallery gallery;
    // Thumbnails of at most 96 pixels a side, with room for two entries. The small limit lets the
    // last lines of this test push entries out.
    ThumbnailCache cache(96, 2);
    auto when = [](const fs::path& path) { return fs::last_write_time(path); };
    const fs::path wide = gallery.root / "Album/new.png";
    const fs::path broken = gallery.root / "Album/broken.png";

    // Find looks an entry up without making one; Get makes it when needed.
    EXPECT_EQ(cache.Find(wide, when(wide)), nullptr);
    // A reference to the entry inside the cache. Its address is compared below to show that a
    // second lookup finds the same entry; it must not be used once the entry has been pushed out.
    const auto& made = cache.Get(wide, when(wide));
    ASSERT_TRUE(made.texture);
    EXPECT_EQ(made.texture->width(), 96);
    EXPECT_EQ(made.texture->height(), 48);
    EXPECT_EQ(made.texture->GetPixel32(10, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(made.texture->filterMode, FilterMode::Bilinear) << "scaled down";
    const fs::path small = gallery.root / "Album/middle.png";
    EXPECT_EQ(cache.Get(small, when(small)).texture->filterMode, FilterMode::Point) << "drawn larger, kept sharp";
    EXPECT_EQ(cache.Find(wide, when(wide)), &made);
    EXPECT_EQ(cache.Find(wide, when(wide) + seconds(1)), nullptr) << "a rewritten file needs a new one";
    EXPECT_NE(cache.Find(wide, when(wide)), nullptr);
    // Failures take up entries too. After broken.png and notes.txt the two places belong to them,
    // and the entries for wide and small are gone, as the last two checks show.
    EXPECT_FALSE(cache.Get(broken, when(broken)).texture);
    EXPECT_FALSE(cache.Get(gallery.root / "Album/notes.txt", {}).texture);
    EXPECT_EQ(cache.size(), 2u) << "the least recently used went";
    EXPECT_EQ(cache.Find(wide, when(wide)), nullptr);
    EXPECT_EQ(cache.Find(small, when(small)), nullptr);
}

// ---------------------------------------------------------------------------------------------

struct GalleryBrowserTest : ::testing::Test {
    // The order of these members matters: runtime and source refer into harness, and browser is
    // set up from both runtime and gallery.root, so those have to exist first.
    Gallery gallery;
    ScriptHarness harness;
    Runtime& runtime = harness.runtime;
    ScriptedInput source{harness.input};
    FilePicker& picker = runtime.GetService<FilePicker>();
    GalleryBrowser& browser = Make(runtime, gallery.root);
    std::vector<Answer> answers;

    // Static so that tests with a Runtime of their own, outside this fixture's, get the same
    // set-up.
    static GalleryBrowser& Make(Runtime& runtime, const fs::path& root) {
        runtime.GetService<Platform>().SetGalleryRoot(root);
        // The dialog's behaviour, with the thumbnails made in step with the frames.
        auto& browser = runtime.GetService<GalleryBrowser>();
        browser.thumbnailsInBackground = false;
        browser.listInBackground = false;
        // Counted per frame, not timed: a loaded machine must not change what a frame makes.
        browser.thumbnailTimePerFrame = std::chrono::hours(1);
        return browser;
    }

    void Request(const std::string& title = "Select a PNG image", const std::string& type = "image/png") {
        picker.Request(title, type, [this](Answer path) { answers.push_back(std::move(path)); });
    }
    // A count of 0 runs no frame, which the click tables use for clicks that follow each other
    // directly.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime.Step(1.0f / 60);
    }
    // Opens a pick and lets the thumbnails of the first screen be made.
    void Open(const std::string& album = "Album") {
        // Makes ~ lead into the temporary folder instead of the real home of whoever runs the
        // tests.
        browser.homeFolder = gallery.root / "home";
        Request();
        Frame();
        ASSERT_TRUE(browser.shown());
        // An empty name skips the click and leaves the dialog on the merged list of pictures.
        if (!album.empty()) Click("GalleryAlbum." + album);
        Frame(10);
    }
    SceneObject* Widget(const std::string& name) const { return runtime.Find(name); }
    // Goes through the input system at the widget's centre on screen instead of calling a handler.
    // Press and release get a frame each, so one click takes two frames. A failed ASSERT here
    // leaves this helper, not the test that called it.
    void Click(const std::string& name) {
        SceneObject* widget = Widget(name);
        ASSERT_TRUE(widget) << name;
        source.Press(widget->GetComponent<RectTransform>()->GetScreenRect().center());
        Frame();
        source.Release();
        Frame();
    }
    void Key(KeyCode key) {
        source.KeyDown(key);
        Frame();
        source.KeyUp(key);
        Frame();
    }
    // The text goes to whatever has the focus, so click the field first.
    void Type(const std::string& text) {
        source.Type(text);
        Frame();
    }
    // "picture", "placeholder: <note>", or "none" when no cell shows the file.
    std::string Thumb(const std::string& file) const {
        SceneObject* cell = Widget("GalleryThumb." + file);
        if (!cell) return "none";
        Transform& t = cell->transform();
        for (Transform* child : t.children()) {
            SceneObject& piece = child->gameObject();
            // A piece can be in the cell but switched off, and what is not on show must not count.
            if (!piece.ActiveInHierarchy()) continue;
            // A Picture without a texture draws no thumbnail, so the search goes on to the other
            // pieces.
            if (piece.name == "Picture" && piece.GetComponent<Image>()->sprite.texture) return "picture";
            if (piece.name == "Placeholder") return "placeholder: " + piece.GetComponentInChildren<Text>()->text;
        }
        return "neither";
    }
    fs::path InAlbum(const std::string& file) const { return gallery.root / "Album" / file; }
};

TEST_F(GalleryBrowserTest, ShownWhileAPickIsOpenWhoeverEndsIt) {
    // The ways to end a pick take the fixture as an argument, so one table can hold them and the
    // loop can check the same result after each.
    struct Case {
        const char* name;
        std::function<void(GalleryBrowserTest&)> end;
        Answer expected;
    } cases[] = {
        {"answered in code", [](GalleryBrowserTest& t) { t.picker.Answer("/tmp/a.png"); }, "/tmp/a.png"},
        {"cancelled in code", [](GalleryBrowserTest& t) { t.picker.Answer(std::nullopt); }, std::nullopt},
        {"script answer",
         [](GalleryBrowserTest& t) { t.harness.RunScript("pick-file " + t.InAlbum("old.png").string() + "\n"); },
         InAlbum("old.png")},
        {"script cancel", [](GalleryBrowserTest& t) { t.harness.RunScript("pick-file cancel\n"); }, std::nullopt},
        {"dropped file",
         [](GalleryBrowserTest& t) { DeliverDroppedFiles(t.runtime, {t.InAlbum("middle.png").string()}); },
         InAlbum("middle.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // Also proves that the previous case left no dialog behind.
        EXPECT_EQ(Widget("GalleryBrowser"), nullptr);
        Request();
        Frame();
        ASSERT_TRUE(browser.shown());
        ASSERT_NE(Widget("GalleryBrowser"), nullptr);
        EXPECT_EQ(Widget("Title")->GetComponent<Text>()->text, "Select a PNG image");
        c.end(*this);
        // The browser notices the end of the pick when it is next stepped.
        Frame();
        EXPECT_FALSE(browser.shown());
        EXPECT_EQ(Widget("GalleryBrowser"), nullptr);
        EXPECT_EQ(answers, std::vector<Answer>{c.expected});
    }
}

// Ends the pick in its Update, after the browser looked at the picker in that frame.
struct AnswerInUpdate : Component {
    // Null until the test fills it in after AddComponent, hence the check in Update.
    FilePicker* picker = nullptr;
    void Update() override {
        if (picker && picker->pending()) picker->Answer(std::nullopt);
    }
};

TEST_F(GalleryBrowserTest, APickEndedOrReplacedDuringTheFrameIsNotDrawnAgain) {
    Open();
    // Requested while the first pick is still open: one frame must be enough to swap the title,
    // the type and the album, without the dialog closing in between.
    Request("Select a picture", "*/*");
    Frame();
    EXPECT_EQ(browser.title(), "Select a picture");
    EXPECT_EQ(Widget("Title")->GetComponent<Text>()->text, "Select a picture");
    EXPECT_EQ(browser.currentAlbum(), 0) << "a new pick starts afresh";
    Click("GalleryAlbum.Album");
    // notes.txt now appears, so the list was scanned again with the new type.
    EXPECT_EQ(Names(browser.pictures()),
              (std::vector<std::string>{"notes.txt", "new.png", "middle.png", "old.png", "broken.png"}));
    EXPECT_EQ(answers, std::vector<Answer>{std::nullopt}) << "the first pick was cancelled by the second";

    runtime.CreateObject("answers").AddComponent<AnswerInUpdate>().picker = &picker;
    // The pick is open when this frame starts and ended during it. A single step has to be enough
    // to take the dialog away, or a finished pick would be drawn once more.
    Frame();
    EXPECT_FALSE(browser.shown());
    EXPECT_EQ(Widget("GalleryBrowser"), nullptr) << "hidden before the frame is drawn";
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(GalleryBrowserTest, GoesAwayCleanlyWhenTheRuntimeEndsWithAPickOpen) {
    // Declared before the runtime so that the files outlive it.
    Gallery other;
    // Held by pointer so that the test can destroy it halfway, with the dialog still up.
    auto runtime = std::make_unique<Runtime>();
    GalleryBrowser& shown = Make(*runtime, other.root);
    runtime->GetService<FilePicker>().Request("Select", "image/png", nullptr);
    runtime->Step(1.0f / 60);
    ASSERT_TRUE(shown.shown());
    // With the field being edited.
    ScriptedInput typing(runtime->GetService<Input>());
    typing.Press(runtime->Find("GalleryBrowserPath")->GetComponent<RectTransform>()->GetScreenRect().center());
    runtime->Step(1.0f / 60);
    typing.Release();
    typing.Type("partly typed");
    runtime->Step(1.0f / 60);
    ASSERT_TRUE(runtime->Find("GalleryBrowserPath")->GetComponent<InputField>()->isFocused());
    // Tears everything down while the pick is open, the dialog shown and the field focused with
    // text in it. There is nothing to compare afterwards: the test passes if destruction gets
    // through without a crash.
    runtime.reset();
}

TEST_F(GalleryBrowserTest, AlbumsAndPicturesAsListed) {
    Open("");
    EXPECT_EQ(browser.currentAlbum(), 0);
    // Six pictures: four from Album, one from beach and one from the root. The text file and the
    // hidden folder's picture are left out.
    EXPECT_EQ(browser.pictures().size(), 6u);
    for (const char* album : {"All pictures", "Album", "beach"})
        EXPECT_NE(Widget(std::string("GalleryAlbum.") + album), nullptr) << album;
    Click("GalleryAlbum.beach");
    EXPECT_EQ(Names(browser.pictures()), std::vector<std::string>{"Sea.PNG"});
    // Cells of the album shown before must go when another is chosen.
    EXPECT_EQ(Widget("GalleryThumb.new.png"), nullptr);
    EXPECT_NE(Widget("GalleryThumb.Sea.PNG"), nullptr);
}

TEST_F(GalleryBrowserTest, ThumbnailsShowThePicturesAndAPlaceholderForADamagedOne) {
    const std::string longName = "a_picture_with_a_rather_long_name_39.png";
    // Added before the dialog opens, so that its scan finds the file. At 500 seconds it is the
    // oldest in the album and takes the last cell.
    gallery.Add("Album/" + longName, Png(4, 4, {1, 1, 1, 255}), 500);
    Open();
    EXPECT_EQ(Thumb("new.png"), "picture");
    EXPECT_EQ(Thumb("old.png"), "picture");
    EXPECT_EQ(Thumb("broken.png"), "placeholder: No preview");
    EXPECT_EQ(Thumb("notes.txt"), "none");
    // The pieces of a cell are reached by position: child 1 is the picture and child 2 the label.
    // Reordering them in the dialog breaks these lookups.
    auto* picture = Widget("GalleryThumb.new.png")->transform().GetChild(1)->gameObject().GetComponent<Image>();
    ASSERT_TRUE(picture && picture->sprite.texture);
    EXPECT_EQ(picture->sprite.texture->width(), 96);
    EXPECT_EQ(picture->sprite.texture->height(), 48);

    const Text* label = Widget("GalleryThumb." + longName)->transform().GetChild(2)->gameObject().GetComponent<Text>();
    EXPECT_TRUE(label->text.starts_with("a_pic")) << label->text;
    // The name is cut in the middle, so its start and its number both stay readable. The escape
    // takes four hex digits: it is an ellipsis followed by 39.png.
    EXPECT_TRUE(label->text.ends_with("\u202639.png") || label->text.ends_with("_39.png")) << label->text;
    EXPECT_LT(label->text.size(), longName.size());
    // A shorter text is not enough; it also has to fit the width of the cell's label.
    EXPECT_LE(label->preferredWidth(), label->rect().width) << label->text;
    EXPECT_EQ(Widget("GalleryThumb.new.png")->transform().GetChild(2)->gameObject().GetComponent<Text>()->text,
              "new.png");
}

TEST_F(GalleryBrowserTest, ClickingAndOpening) {
    // Between two clicks with framesBetween 0 lie two frames, about 33 ms, which counts as a
    // double click. Thirty more frames add half a second, and the second click merely selects
    // again. Two quick clicks on different pictures are no double click either.
    struct Case {
        const char* name;
        std::vector<std::string> clicks;
        int framesBetween;
        Answer expected;
        bool stillShown;
    } cases[] = {
        {"click then Open", {"GalleryThumb.middle.png", "GalleryBrowserOpen"}, 0, InAlbum("middle.png"), false},
        {"Cancel", {"GalleryThumb.middle.png", "GalleryBrowserCancel"}, 0, std::nullopt, false},
        {"double click", {"GalleryThumb.old.png", "GalleryThumb.old.png"}, 0, InAlbum("old.png"), false},
        {"two slow clicks", {"GalleryThumb.old.png", "GalleryThumb.old.png"}, 30, std::nullopt, true},
        {"clicks on two pictures", {"GalleryThumb.old.png", "GalleryThumb.new.png"}, 0, std::nullopt, true},
        {"Open with nothing chosen", {"GalleryBrowserOpen"}, 0, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        Open();
        for (const std::string& click : c.clicks) {
            Click(click);
            Frame(c.framesBetween);
        }
        EXPECT_EQ(browser.shown(), c.stillShown);
        if (c.stillShown) {
            EXPECT_TRUE(answers.empty());
            // Ends the pick that the case left open, so that the next Open starts with a closed
            // dialog. The cancel recorded here is cleared at the top of the loop.
            picker.Answer(std::nullopt);
            Frame();
        } else {
            EXPECT_EQ(answers, std::vector<Answer>{c.expected});
        }
    }
}

TEST_F(GalleryBrowserTest, ChoosingAPicturePutsItsPathInTheField) {
    Open();
    Click("GalleryThumb.old.png");
    // Newest first, the album runs new 0, middle 1, old 2, broken 3.
    EXPECT_EQ(browser.selected(), 2);
    // Written relative to the gallery, a form that is read back correctly when Return is pressed
    // in the field.
    EXPECT_EQ(Widget("GalleryBrowserPath")->GetComponent<InputField>()->text(), "Album/old.png");
    EXPECT_EQ(Widget("GalleryThumb.old.png")->GetComponent<Image>()->color, Color(0.23f, 0.60f, 0.85f));
}

TEST_F(GalleryBrowserTest, TypedPaths) {
    const fs::path home = gallery.root / "home";
    // Lies in the folder that Open sets as home, so ~/skin.png finds it.
    gallery.Add("home/skin.png", Png(4, 4, {1, 1, 1, 255}), 10);
    // notes.txt is accepted although the pick asks for PNG: a path typed by hand is not held to
    // the type. The messages repeat the text as typed, not the resolved path.
    struct Case {
        std::string typed;
        Answer expected;
        std::string message;
    } cases[] = {
        {"Album/new.png", InAlbum("new.png"), ""},
        {"~/skin.png", home / "skin.png", ""},
        {InAlbum("notes.txt").string(), InAlbum("notes.txt"), ""},
        {"Album/missing.png", std::nullopt, "No such file: Album/missing.png"},
        {"Album", std::nullopt, "Not a file: Album"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        answers.clear();
        Open();
        // Nothing is selected at this point, so the field holds just the text typed next.
        Click("GalleryBrowserPath");
        Type(c.typed);
        Key(KeyCode::Return);
        if (c.expected) {
            EXPECT_FALSE(browser.shown());
            EXPECT_EQ(answers, std::vector<Answer>{c.expected});
            continue;
        }
        EXPECT_TRUE(browser.shown());
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(browser.message(), c.message);
        EXPECT_EQ(Widget("GalleryBrowserMessage")->GetComponent<Text>()->text, c.message);
        EXPECT_EQ(browser.focus(), GalleryBrowser::Focus::Path) << "back in the field to mend it";
        picker.Answer(std::nullopt);
        Frame();
    }
}

TEST_F(GalleryBrowserTest, Keyboard) {
    using K = KeyCode;
    // The keys start from picture 0 of new, middle, old, broken. Right, Right, Left ends on 1,
    // middle.png. End goes to 3 and a further Right stays there; broken.png can still be picked
    // without a preview. Backspace leads from the grid back to the album list, where Up reaches
    // the merged list and Down reaches beach.
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        Answer expected;
        std::string message;  // set: still open, saying this
    } cases[] = {
        {"arrows and Return", {K::RightArrow, K::RightArrow, K::LeftArrow, K::Return}, InAlbum("middle.png"), ""},
        {"past the end stops at the last",
         {K::DownArrow, K::DownArrow, K::End, K::RightArrow, K::Return},
         InAlbum("broken.png"),
         ""},
        {"Escape cancels", {K::RightArrow, K::Escape}, std::nullopt, ""},
        {"album list and back", {K::Backspace, K::UpArrow, K::Return, K::Return}, InAlbum("new.png"), ""},
        {"album list down to beach",
         {K::Backspace, K::DownArrow, K::RightArrow, K::Return},
         gallery.root / "beach/Sea.PNG",
         ""},
        {"Tab into the field and out",
         {K::RightArrow, K::Tab, K::Tab, K::RightArrow, K::Return},
         InAlbum("old.png"),
         ""},
        {"Backspace in the field edits it",
         {K::RightArrow, K::Tab, K::Backspace, K::Return},
         std::nullopt,
         "No such file: Album/middle.pn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        Open();
        ASSERT_EQ(browser.focus(), GalleryBrowser::Focus::Albums) << "after the click on the album";
        // The first Return moves from the album list into the grid and selects the first picture;
        // a Return in the grid then answers the pick.
        Key(K::Return);
        ASSERT_EQ(browser.focus(), GalleryBrowser::Focus::Grid);
        ASSERT_EQ(browser.selected(), 0);
        // In the last case Right selects middle.png, which fills the field, and Tab moves there.
        // Backspace then removes the g instead of leaving for the album list, so Return looks for
        // Album/middle.pn.
        for (KeyCode key : c.keys) Key(key);
        if (!c.message.empty()) {
            EXPECT_TRUE(browser.shown());
            EXPECT_TRUE(answers.empty());
            EXPECT_EQ(browser.message(), c.message);
            picker.Answer(std::nullopt);
            Frame();
            continue;
        }
        EXPECT_FALSE(browser.shown());
        EXPECT_EQ(answers, std::vector<Answer>{c.expected});
    }
}

TEST_F(GalleryBrowserTest, ManyPicturesAreMadeAFewPerFrameAndScroll) {
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Many/p%02d.png", i);
        gallery.Add(name, Png(16, 16, {uint8_t(i), 0, 0, 255}), 1000 - i);  // p39 is the newest
    }
    // With the time limit set very high by Make, this count alone bounds the work of a frame.
    browser.thumbnailsPerFrame = 2;
    Request();
    Frame();
    Click("GalleryAlbum.Many");  // two frames
    ASSERT_EQ(browser.columns(), 5);
    ASSERT_EQ(browser.visibleRows(), 3);
    // Pictures without a cell read as "none", so this counts thumbnails on screen and not those
    // kept in the cache.
    auto made = [&] {
        int count = 0;
        for (const GalleryPicture& picture : browser.pictures()) count += Thumb(picture.name) == "picture";
        return count;
    };
    EXPECT_EQ(made(), 2);
    Frame(5);
    // Two made before plus five frames of two. Another five could bring it to 22, but 5 columns by
    // 3 rows show 15 cells, and the work stops there.
    EXPECT_EQ(made(), 12);
    Frame(5);
    EXPECT_EQ(made(), 15) << "the cells in view, all made";

    // The wheel acts on what lies under the pointer, so move it over the grid first.
    source.Move(Widget("GalleryGrid")->GetComponent<RectTransform>()->GetScreenRect().center());
    source.Scroll({0.0f, -2.0f});  // towards the user: down the list
    Frame();
    EXPECT_EQ(browser.firstRow(), 2);
    EXPECT_EQ(Thumb("p39.png"), "none");
    // Two rows of five are scrolled away, p39 to p30; p29 has index 10 and now starts the top row.
    EXPECT_NE(Thumb("p29.png"), "none");
    source.Scroll({0.0f, -100.0f});
    Frame();
    // Forty pictures in five columns fill 8 rows, so the view can start at row 5 at the latest,
    // however far the wheel turns.
    EXPECT_EQ(browser.firstRow(), 5) << "8 rows, 3 in view";
    EXPECT_NE(Thumb("p00.png"), "none");

    // The selection is kept in view.
    Key(KeyCode::Return);  // from the album list to the grid's first picture
    // Selecting picture 0 pulls the view back from row 5; End then selects 39 in the last row and
    // pulls it down again.
    EXPECT_EQ(browser.firstRow(), 0);
    Key(KeyCode::End);
    EXPECT_EQ(browser.firstRow(), 5);
    EXPECT_EQ(browser.selected(), 39);
}

// Drawn through a real GL context (SDL's offscreen driver): the dialog's look where it matters.
TEST(GalleryBrowserScreenshot, DrawsTheDialogWithThumbnails) {
    // Has to be set before the backend is created, because SDL reads the driver's name when video
    // starts. With the display variable set, the test runs on a real screen.
    if (!std::getenv("DORVANE_TEST_ON_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    BackendOptions options;
    options.vsync = false;
    auto created = GuiBackend::Create(options);
    // A machine without a usable GL context skips the test instead of failing it.
    if (!created) GTEST_SKIP() << "no GL context: " << created.error().message;
    std::unique_ptr<GuiBackend> backend = std::move(*created);
    Gallery gallery;
    Runtime runtime;  // after the backend, so it goes first
    backend->Attach(runtime);
    GalleryBrowser& browser = GalleryBrowserTest::Make(runtime, gallery.root);
    runtime.GetService<FilePicker>().Request("Select a PNG image", "image/png", nullptr);
    runtime.Step(1.0f / 60);
    // Album 1 is Album and picture 1 is middle.png, whose cell the colour checks below expect to
    // be highlighted.
    browser.ShowAlbum(1);
    browser.Select(1);
    // Several frames give the thumbnails time to be made and uploaded before the one that is
    // captured.
    for (int i = 0; i < 4; ++i) {
        runtime.Step(1.0f / 60);
        backend->Present();
    }
    runtime.Step(1.0f / 60);
    // Taken between Step and Present, because after a buffer swap the content of the back buffer
    // is undefined.
    auto frame = backend->CaptureFrame();
    ASSERT_TRUE(frame) << frame.error().message;
    backend->Present();
    // Saves the captured frame for looking at when a folder is given; the checks below do not
    // depend on it.
    if (const char* folder = std::getenv("DORVANE_SHOT_DIR")) {
        auto png = EncodePng(*frame);
        ASSERT_TRUE(png);
        std::ofstream(fs::path(folder) / "gallery-browser.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }

    // Screen positions count y upwards from the bottom while the captured rows run from the top,
    // so y is flipped: in a frame 100 high, y = 0 reads row 99. Clamping keeps a position outside
    // the frame from reading beyond the pixels.
    auto at = [&](glm::vec2 screen) {
        int x = std::clamp(int(screen.x), 0, frame->width - 1);
        int y = std::clamp(frame->height - 1 - int(screen.y), 0, frame->height - 1);
        const uint8_t* p = frame->rgba.data() + (size_t(y) * size_t(frame->width) + size_t(x)) * 4;
        return Color32(p[0], p[1], p[2], p[3]);
    };
    auto rect = [&](const std::string& name) {
        return runtime.Find(name)->GetComponent<RectTransform>()->GetScreenRect();
    };
    // Allows 3 steps per channel for rounding and blending, and ignores alpha. The byte
    // differences are computed as int, so they can be negative before abs.
    auto near = [](Color32 a, Color b) {
        Color32 e = b.ToColor32();
        return std::abs(a.r - e.r) <= 3 && std::abs(a.g - e.g) <= 3 && std::abs(a.b - e.b) <= 3;
    };
    Rect dialog = rect("GalleryBrowserDialog");
    EXPECT_TRUE(near(at({dialog.xMin() + 6, dialog.yMin() + 6}), {0.13f, 0.15f, 0.19f})) << "the panel";
    Rect open = rect("GalleryBrowserOpen");
    EXPECT_TRUE(near(at({open.xMin() + 4, open.center().y}), {0.23f, 0.60f, 0.85f})) << "the Open button";
    Rect chosen = rect("GalleryThumb.middle.png");
    // Three pixels in from the corner lies on the cell's own background, which carries the
    // selection colour, and not on its thumbnail.
    EXPECT_TRUE(near(at({chosen.xMin() + 3, chosen.yMin() + 3}), {0.23f, 0.60f, 0.85f})) << "the selection";
    Rect wide = rect("GalleryThumb.new.png");
    // The upper edge is yMax, so this point lies 56 pixels below it, inside the 96x48 red picture.
    // The next check, 4 pixels below the edge, must still show the plain cell.
    EXPECT_TRUE(near(at({wide.center().x, wide.yMax() - 8 - 48}), Color::Red())) << "the thumbnail";
    EXPECT_TRUE(near(at({wide.center().x, wide.yMax() - 4}), {0.22f, 0.25f, 0.31f})) << "above the thumbnail";
    Rect broken = rect("GalleryThumb.broken.png");
    EXPECT_TRUE(near(at({broken.xMin() + 14, broken.yMax() - 10}), {0.09f, 0.10f, 0.13f})) << "the placeholder";
}

TEST(DroppedFilesTest, TheFirstFileDroppedAnswersAnOpenPick) {
    Gallery gallery;
    const std::string file = (gallery.root / "own.png").string();
    const std::string folder = (gallery.root / "Album").string();
    const std::string missing = (gallery.root / "gone.png").string();
    // Folders and missing files are passed over until a regular file turns up, so the second case
    // is answered by its third entry. If none does, or no pick is open, the call returns false.
    struct Case {
        bool pickOpen;
        std::vector<std::string> dropped;
        bool answered;
    } cases[] = {
        {true, {file}, true},
        {true, {folder, missing, file}, true},
        {true, {folder, missing}, false},
        {false, {file}, false},
        {true, {}, false},
    };
    for (const Case& c : cases) {
        // A new runtime for each case, because some cases leave their pick open.
        Runtime runtime;
        std::vector<Answer> answers;
        auto& picker = runtime.GetService<FilePicker>();
        if (c.pickOpen) picker.Request("Select", "image/png", [&](Answer path) { answers.push_back(path); });
        EXPECT_EQ(DeliverDroppedFiles(runtime, c.dropped), c.answered);
        EXPECT_EQ(answers, c.answered ? std::vector<Answer>{fs::path(file)} : std::vector<Answer>{});
        // A drop with nothing usable in it must leave the pick open instead of cancelling it.
        EXPECT_EQ(picker.pending(), c.pickOpen && !c.answered);
    }
}

}  // namespace
}  // namespace Engine
