// The cape's files in the data folder: the templates written at the first start, the restore of
// the last design, the autosave, and what an import leaves behind for the next start.

#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "EditorFixture.h"
#include "engine/core/Log.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/FileIo.h"
#include "engine/ui/Text.h"
#include "core/RootView.h"
#include "engine/core/SceneObject.h"
#include "screens/ErrorCanvas.h"
#include "screens/MasterCanvas.h"

namespace fs = std::filesystem;
using Main::View::BodyPart;
using Main::View::Cape;
using Main::View::TexturePtr;

namespace {

// Six hex digits without alpha. The tests expect tiles painted with it to read FF00FFFF, so the
// colour must go on fully opaque.
constexpr const char* kPaint = "FF00FF";

// Channels come out in the order red, green, blue, alpha, so {255, 0, 255, 255} gives FF00FFFF.
// The buffer holds those eight digits and the closing null.
std::string Hex(Engine::Color32 c) {
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}
// Goes through bytes first, so a colour held in floating point and a picture's pixel can be
// compared as the same text.
std::string Hex(Engine::Color c) { return Hex(c.ToColor32()); }

// A PNG file with texture row 0 (the bottom) first, the way the cape's textures index pixels.
Engine::DecodedImage ReadPicture(const fs::path& file) {
    auto bytes = Engine::ReadFile(file, size_t{1} << 24);
    EXPECT_TRUE(bytes.ok()) << file;
    // EXPECT records the failure but does not leave the function, so a failed result has to be
    // turned away here before it is dereferenced below.
    if (!bytes) return {};
    auto image = Engine::DecodePng(*bytes, {}, Engine::RowOrder::BottomUp);
    EXPECT_TRUE(image.ok()) << file << ": " << (image ? "" : image.error().message);
    return image ? std::move(*image) : Engine::DecodedImage{};
}

// A coordinate beyond the picture gives a word that no colour text can equal. A wrong offset then
// shows up as a mismatch instead of a read past the buffer.
std::string Hex(const Engine::DecodedImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return "outside";
    // Rows lie one after another with four bytes to a pixel. In a picture 22 wide, pixel (2, 1)
    // starts at byte (1 * 22 + 2) * 4 = 96.
    const uint8_t* p = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return Hex(Engine::Color32(p[0], p[1], p[2], p[3]));
}

// Every pixel tells its own coordinates: red is 4x + 1, green 7y + 2.
TexturePtr Pattern(int width, int height) {
    auto picture = std::make_shared<Engine::Texture>(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // No channel wraps at the sizes used here: the last pixel of a 64x32 picture has red 4
            // * 63 + 1 = 253 and green 7 * 31 + 2 = 219. A wider picture would repeat its reds,
            // since x = 64 gives 257, which is 1 again as a byte.
            picture->SetPixel32(x, y, {uint8_t(4 * x + 1), uint8_t(7 * y + 2), uint8_t(90 + (x + y) % 50), 255});
        }
    }
    return picture;
}

// Loads the reference picture straight from the source assets, apart from the editor under test. A
// failed load is recorded and yields an empty texture, so callers can dereference the pointer
// without a check.
TexturePtr BuiltIn(const std::string& name) {
    auto loaded = Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}).LoadTexture(name);
    EXPECT_TRUE(loaded.ok()) << name;
    return loaded ? std::make_shared<Engine::Texture>(std::move(*loaded)) : std::make_shared<Engine::Texture>();
}

// Each tile against what it should show for its texture pixel (skinX + i, skinY + j); the first
// mismatch is reported.
void ExpectTiles(const std::vector<BodyPart*>& parts, const std::function<std::string(int x, int y)>& expected,
                 const std::string& what) {
    // With no parts the loops below would run zero times and the check would pass without
    // comparing anything. An ASSERT in this helper ends the helper alone; the calling test carries
    // on.
    ASSERT_FALSE(parts.empty()) << what;
    for (const BodyPart* part : parts) {
        ASSERT_TRUE(part->HasPixelsData()) << what << ": " << part->name;
        for (int i = 0; i < part->width; ++i) {
            for (int j = 0; j < part->height; ++j) {
                std::string want = expected(part->skinX + i, part->skinY + j);
                std::string got = Hex(part->GetPixelColor(i, j));
                if (got != want) {
                    ADD_FAILURE() << what << ": " << part->name << " [" << i << ", " << j << "] shows " << got
                                  << ", expected " << want;
                    // One wrong offset usually spoils a whole part, so the check stops here rather
                    // than report hundreds of tiles.
                    return;
                }
            }
        }
    }
}

// What every tile of the parts shows, by part name, column-major.
using TileRecord = std::map<std::string, std::vector<std::string>>;
// Tiles are appended in the order i, then j, which the lookup in ExpectTilesAsRecorded depends on.
// Part names have to be unique within the list: two parts of one name would run together in a
// single entry.
TileRecord RecordTiles(const std::vector<BodyPart*>& parts) {
    TileRecord record;
    for (const BodyPart* part : parts) {
        auto& tiles = record[part->name];
        for (int i = 0; i < part->width; ++i) {
            for (int j = 0; j < part->height; ++j) tiles.push_back(Hex(part->GetPixelColor(i, j)));
        }
    }
    return record;
}

// ExpectTiles passes on texture coordinates alone, so the lookup works back to the part whose
// rectangle holds the point and from there to the recorded tile. Where rectangles overlapped, the
// first part in the list would answer.
void ExpectTilesAsRecorded(const TileRecord& record, const std::vector<BodyPart*>& parts, const std::string& what) {
    ExpectTiles(
        parts,
        [&](int x, int y) {
            for (const BodyPart* part : parts) {
                int i = x - part->skinX, j = y - part->skinY;
                auto tiles = record.find(part->name);
                if (tiles == record.end() || i < 0 || j < 0 || i >= part->width || j >= part->height) continue;
                // Column-major index: in a part 16 high, tile [2, 3] is entry 2 * 16 + 3 = 35. The
                // part must have the height it had when recorded, or the index lands on another
                // tile; at() throws if it runs past the end.
                return tiles->second.at(size_t(i * part->height + j));
            }
            // No colour text equals this word, so a point outside the recorded parts counts as a
            // mismatch.
            return std::string("none");
        },
        what);
}

// The cape model's controllers are single instances while they live, so a run whose files the
// next one reads ends before the next one starts.
void CopyFile(const EditorFixture& from, const fs::path& toFolder, const std::string& name) {
    // The overload with an error code lets a failed copy be reported with its file name instead of
    // throwing out of the test.
    std::error_code error;
    fs::copy_file(from.dataFolder() / name, toFolder / name, fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << name << ": " << error.message();
}

// Used ahead of Build, so that the start finds the file as if an earlier run had left it.
void WriteFile(const fs::path& path, const std::string& content) {
    auto written = Engine::WriteFileAtomic(path, content);
    ASSERT_TRUE(written.ok()) << path << ": " << written.error().message;
}

// Keeps the bytes as they are, nulls included, so two files can be compared exactly. A failed read
// is recorded and gives an empty string.
std::string ReadBytes(const fs::path& path) {
    auto bytes = Engine::ReadFile(path, 1u << 24);
    EXPECT_TRUE(bytes.ok()) << path;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A null object counts as not visible, which turns a missing dialog into a failed assertion rather
// than a crash.
bool Visible(const Engine::SceneObject* object) { return object && object->activeSelf(); }

std::string PngOf(const Engine::Texture& picture) {
    auto png = picture.EncodeToPNG();
    EXPECT_TRUE(png.ok());
    return png ? std::string(png->begin(), png->end()) : std::string();
}

// Lists one level and takes folders as well as files, so a subfolder appears by its name while its
// contents do not.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The whole text of a line has to match, so a message with anything appended, such as a path, is
// not counted.
size_t CountLines(const Engine::Log::Capture& log, Engine::Log::Level level, const std::string& text) {
    size_t count = 0;
    for (const auto& line : log.Lines()) count += line.level == level && line.text == text ? 1 : 0;
    return count;
}

std::string Header(EditorFixture& editor) {
    auto* canvas = editor.parts().masterCanvas;
    return canvas && canvas->HeaderText ? canvas->HeaderText->text : "(no header)";
}

// Ties a built-in picture to its file in the data folder and to the texture it is loaded into. The
// pointer to member lets one loop read a different field of the cape for each entry.
struct TemplateFile {
    const char* resource;
    const char* file;
    int width;
    int height;
    TexturePtr Cape::*field;
};
// p1 and p3 have the same size, so the size checks cannot tell them apart; a swap between the two
// shows only in the pixel comparison.
const TemplateFile kTemplates[] = {
    {"cape/p0", "p0.png", 22, 17, &Cape::capeTexture2217},
    {"cape/p1", "p1.png", 64, 32, &Cape::capeTexture6432},
    {"cape/p2", "p2.png", 512, 256, &Cape::capeTexture512256},
    {"cape/p3", "p3.png", 64, 32, &Cape::elytraTexture6432},
};

}  // namespace

TEST(CapeStorage, FirstStartWritesTheTemplatesAndLoadsThem) {
    EditorFixture editor;
    // Starts before Build so that lines logged during the start are captured.
    Engine::Log::Capture log;
    editor.Build(3);
    for (const TemplateFile& expected : kTemplates) {
        SCOPED_TRACE(expected.file);
        TexturePtr builtIn = BuiltIn(expected.resource);
        // BuiltIn answers a failed load with an empty texture. Stopping on the size keeps that
        // from being compared as if it were the reference.
        ASSERT_EQ(builtIn->width(), expected.width);
        ASSERT_EQ(builtIn->height(), expected.height);
        Engine::DecodedImage file = ReadPicture(editor.dataFolder() / expected.file);
        EXPECT_EQ(file.width, expected.width);
        EXPECT_EQ(file.height, expected.height);
        EXPECT_TRUE(file.rgba == builtIn->data()) << "the file is not the built-in picture";
        // The member access binds tighter than .*, so this reads the field named by expected.field
        // out of the cape.
        const TexturePtr& loaded = editor.cape().*expected.field;
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->data() == builtIn->data()) << "the loaded texture is not the built-in picture";
    }
    // The start logs this line when it finds a template already in place, as the next test counts;
    // in a new data folder it must not appear.
    EXPECT_EQ(CountLines(log, Engine::Log::Level::Error, "File is already there"), 0u);
}

TEST(CapeStorage, SecondStartKeepsTheFilesItFinds) {
    // Declared early for its data folder, which receives the copies. Its Build has to wait until
    // `first` has left the inner scope.
    EditorFixture second;
    std::map<std::string, std::string> firstFiles;
    {
        EditorFixture first;
        first.Build(3);
        for (const TemplateFile& file : kTemplates) {
            CopyFile(first, second.dataFolder(), file.file);
            firstFiles[file.file] = TempFolder::ReadAll(first.dataFolder() / file.file);
        }
    }
    // Same size as the built-in p1, so nothing but its pixels tells whether the user's picture or
    // the template was loaded.
    TexturePtr userPicture = Pattern(64, 32);
    const std::string userPng = PngOf(*userPicture);
    WriteFile(second.dataFolder() / "p1.png", userPng);

    Engine::Log::Capture log;
    second.Build(3);
    // One line for each of the four templates, the user's p1.png among them: the start looks at
    // whether the file exists, not at what it holds.
    EXPECT_EQ(CountLines(log, Engine::Log::Level::Error, "File is already there"), 4u) << log.Text();
    EXPECT_TRUE(TempFolder::ReadAll(second.dataFolder() / "p1.png") == userPng) << "p1.png was overwritten";
    ASSERT_NE(second.cape().capeTexture6432, nullptr);
    EXPECT_TRUE(second.cape().capeTexture6432->data() == userPicture->data());
    for (const TemplateFile& file : kTemplates) {
        // p1.png now holds the user's picture, which was compared above; the other three must
        // still match the first run byte for byte.
        if (std::string(file.file) == "p1.png") continue;
        EXPECT_TRUE(TempFolder::ReadAll(second.dataFolder() / file.file) == firstFiles[file.file]) << file.file;
    }
}

TEST(CapeStorage, AFileMissingOrNotDecodingLeavesItsTextureAlone) {
    struct Case {
        const char* file;
        TexturePtr Cape::*field;
        // An empty string is a case of its own: the file exists with zero bytes and fails as a
        // picture, whereas none means that no file is written.
        std::optional<std::string> content;  // none: no file
        const char* logged;
    };
    // The missing-file case uses gload.png because the start writes absent templates itself, so p0
    // to p3 would not stay missing.
    const Case cases[] = {
        {"gload.png", &Cape::galleryPickedTexture, std::nullopt, "File Not Exist"},
        {"gload.png", &Cape::galleryPickedTexture, std::string("not a picture"), "Failed to load texture: "},
        {"p0.png", &Cape::capeTexture2217, std::string("\x89PNG\r\n\x1a\n cut short", 19), "Failed to load texture: "},
        {"p3.png", &Cape::elytraTexture6432, std::string(), "Failed to load texture: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.content ? " undecodable" : " missing"));
        EditorFixture editor;
        if (c.content) WriteFile(editor.dataFolder() / c.file, *c.content);
        Engine::Log::Capture log;
        editor.Build(0);
        // Set before the load tasks start: a loaded file replaces them, a failed one does not.
        auto kept = std::make_shared<Engine::Texture>(2, 2);
        // The control for the check: p1.png is good in each case, so its texture must change.
        // Without that proof that the load tasks ran, an untouched `kept` would mean nothing.
        auto replaced = std::make_shared<Engine::Texture>(2, 2);
        editor.cape().*c.field = kept;
        editor.cape().capeTexture6432 = replaced;
        editor.Step(3);
        // Compares the pointers, so even an equal picture in a new texture object would fail.
        EXPECT_EQ(editor.cape().*c.field, kept);
        EXPECT_NE(editor.cape().capeTexture6432, replaced) << "p1.png did not load";
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, c.logged)) << log.Text();
        if (c.content) {
            // A template that does not decode is still a file that exists, so the start must not
            // write its own picture over it.
            EXPECT_TRUE(TempFolder::ReadAll(editor.dataFolder() / c.file) == *c.content) << "the file was replaced";
        }
    }
}

// A previous editor paints and saves, its autosave is copied over, and a second editor starts from
// it with a chosen last mode. The tiles of the first run are recorded as the expectation, since
// that editor is gone by the time the second one is built.
TEST(CapeStorage, StartRestoresTheAutosaveOrLoadsTheDefaultForTheLastMode) {
    enum class Saved { None, Cape, Elytra, Garbage };
    enum class Shows { SavedCape, SavedElytra, CatalogueCape, DefaultElytra, Nothing };
    struct Case {
        int lastMode;
        Saved saved;
        Shows shows;
    };
    // A readable autosave comes back in modes 0, 1 and 3, while mode 2 leaves the cape clear even
    // with one. Without a readable autosave, mode 0 loads the catalogue cape and mode 3 the
    // default elytra; modes 1 and 2 stay clear when nothing was saved.
    const Case cases[] = {
        {0, Saved::Cape, Shows::SavedCape},     {1, Saved::Cape, Shows::SavedCape},
        {3, Saved::Elytra, Shows::SavedElytra}, {2, Saved::Cape, Shows::Nothing},
        {0, Saved::None, Shows::CatalogueCape}, {3, Saved::None, Shows::DefaultElytra},
        {1, Saved::None, Shows::Nothing},       {2, Saved::None, Shows::Nothing},
        {0, Saved::Garbage, Shows::CatalogueCape}, {3, Saved::Garbage, Shows::DefaultElytra},
    };
    // Names the expected picture and also goes into the store as currentCapInt, so the two cannot
    // drift apart.
    constexpr int kCatalogueCape = 5;
    TexturePtr catalogueCape = BuiltIn("catalogue/" + std::to_string(kCatalogueCape));
    TexturePtr defaultElytra = BuiltIn("elytra/default");

    for (const Case& c : cases) {
        SCOPED_TRACE("LastMode " + std::to_string(c.lastMode) + ", saved " + std::to_string(int(c.saved)));
        EditorFixture editor;
        TileRecord savedTiles;
        if (c.saved == Saved::Cape || c.saved == Saved::Elytra) {
            // A previous run that painted and saved.
            EditorFixture previous;
            previous.Build(3);
            const char* part = c.saved == Saved::Cape ? "cape.front" : "elytra.back";
            // The elytra's tiles have to be set up, with a step to follow, before a stroke can
            // land on them.
            if (c.saved == Saved::Elytra) {
                previous.Call("Cape.NewSetup", 3);
                previous.Step();
            }
            previous.Call("ColorController.SetColor", std::string(kPaint));
            previous.Stroke(part, {{2, 3}, {6, 3}, {6, 9}});
            // Tile (4, 3) is not a point of the stroke but lies between (2, 3) and (6, 3), so this
            // also shows that the stroke fills the way between its points.
            ASSERT_EQ(Hex(previous.TileColor(part, 4, 3)), "FF00FFFF") << "the previous run did not paint";
            // Saves at once instead of running on until the timed autosave.
            previous.Call("Cape.AutoSave");
            Engine::DecodedImage saved = ReadPicture(previous.dataFolder() / "autosave.png");
            // The width tells the layouts apart: a saved cape is 22 wide, a saved elytra 24.
            ASSERT_EQ(saved.width, c.saved == Saved::Cape ? 22 : 24);
            savedTiles =
                RecordTiles(c.saved == Saved::Cape ? previous.cape().bodyCapeParts : previous.cape().bodyelytraParts);
            CopyFile(previous, editor.dataFolder(), "autosave.png");
        }
        if (c.saved == Saved::Garbage) WriteFile(editor.dataFolder() / "autosave.png", "\x89PNG\r\n\x1a\nnothing");
        // Both settings have to be in the store before Build, because the start picks the model
        // and its design from them.
        ASSERT_TRUE(editor.store.SetInt("LastMode", c.lastMode).ok());
        ASSERT_TRUE(editor.store.SetInt("currentCapInt", kCatalogueCape).ok());
        editor.Build(4);

        const auto& capeParts = editor.cape().bodyCapeParts;
        const auto& elytraParts = editor.cape().bodyelytraParts;
        auto clear = [](int, int) { return std::string("00000000"); };
        switch (c.shows) {
            case Shows::SavedCape:
                ExpectTilesAsRecorded(savedTiles, capeParts, "cape as saved");
                break;
            case Shows::SavedElytra:
                ExpectTilesAsRecorded(savedTiles, elytraParts, "elytra as saved");
                break;
            case Shows::CatalogueCape:
                ExpectTiles(
                    capeParts, [&](int x, int y) { return Hex(catalogueCape->GetPixel32(x, y)); }, "catalogue cape");
                EXPECT_EQ(Header(editor), "cape 22x17");
                break;
            case Shows::DefaultElytra:
                // The elytra's 24x22 tiles sit in the 64x32 picture at columns 22 to 45 and rows
                // 10 to 31, counted from the bottom. Tile point (0, 0) is read from (22, 10) and
                // (23, 21) from (45, 31).
                ExpectTiles(
                    elytraParts, [&](int x, int y) { return Hex(defaultElytra->GetPixel32(22 + x, 10 + y)); },
                    "default elytra");
                EXPECT_EQ(Header(editor), "Elytra 64x32");
                break;
            case Shows::Nothing:
                // Only the shown model has built its tiles.
                ExpectTiles(c.lastMode == 3 ? elytraParts : capeParts, clear, "shown model");
                break;
        }
    }
}

// A saved design that cannot be restored is kept aside and the user is told; the editor starts
// from the default, and the next autosave writes a fresh file beside the kept one.
TEST(CapeStorage, AnUnreadableAutosaveIsKeptAsideAndNeverOverwritten) {
    // A sound PNG that decodes without trouble, so it can be turned down for its size alone.
    Engine::Texture wrongSize(10, 10);
    const struct {
        const char* what;
        // A std::string, because the truncated case contains nulls. Its 16 bytes are the 8 of the
        // PNG signature, 4 of a chunk length and the letters IHDR; a plain character pointer would
        // end at the first null.
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"garbage", "not a picture at all", "is not a picture"},
        {"truncated", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is damaged"},
        {"over the limits", ReadBytes(fs::path(DORVANE_TEST_DATA_DIR) / "huge_dims.png"), "is too large"},
        {"a size no layout uses", PngOf(wrongSize), "has a size no layout uses (10x10)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorFixture editor;
        const fs::path file = editor.dataFolder() / "autosave.png";
        WriteFile(file, c.bytes);
        editor.Build(4);

        std::vector<fs::path> kept;
        // The kept file's name has a suffix the test cannot foresee, so the folder is searched by
        // prefix.
        for (const auto& entry : fs::directory_iterator(editor.dataFolder())) {
            if (entry.path().filename().string().starts_with("autosave.png.corrupt-")) kept.push_back(entry.path());
        }
        // Has to stop the test on a wrong count, since kept[0] is read from here on.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), c.bytes);

        Main::View::ErrorCanvas& dialog = *editor.parts().view->errorCanvas;
        ASSERT_TRUE(Visible(&dialog.gameObject()));
        EXPECT_EQ(dialog.title->text, "Saved design damaged");
        EXPECT_NE(dialog.info->text.find(c.problem), std::string::npos) << dialog.info->text;
        // The dialog must name the kept file, or the user could not find the design that was set
        // aside.
        EXPECT_NE(dialog.info->text.find(kept[0].filename().string()), std::string::npos) << dialog.info->text;
        EXPECT_EQ(Header(editor), "cape 22x17") << "the default cape";

        // Runs past the first autosave, which comes one second after the start.
        editor.RunFor(1.5f);
        EXPECT_EQ(ReadPicture(file).width, 22) << "a fresh autosave of the default design";
        EXPECT_EQ(ReadBytes(kept[0]), c.bytes) << "the kept file is left alone";
    }
}

TEST(CapeStorage, AutosaveComesASecondAfterStartAndEverySecondAfter) {
    EditorFixture editor;
    editor.Build(1);
    const fs::path file = editor.dataFolder() / "autosave.png";
    const struct {
        float runFor;
        bool written;
    } steps[] = {{0.9f, false}, {0.2f, true}, {0.8f, false}, {0.2f, true}, {0.8f, false}, {0.2f, true}};
    // The checks fall at about 0.9, 1.1, 1.9, 2.1, 2.9 and 3.1 seconds, just before and just after
    // each full second.
    for (const auto& step : steps) {
        editor.RunFor(step.runFor);
        EXPECT_EQ(fs::exists(file), step.written) << "at " << editor.runtime.time().time << " s";
        // Clears the way for the next check, where an existing file then has to be a new one.
        // Removing a file that is not there is no error.
        fs::remove(file);
    }
}

TEST(CapeStorage, AutosaveHoldsTheTilesOfTheLayout) {
    struct Case {
        int layout;
        const char* part;
        int width;
        int height;
    };
    const Case cases[] = {{0, "cape.front", 22, 17}, {3, "elytra.back", 24, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EditorFixture editor;
        // A single step leaves most of the first second for painting, so the first autosave
        // already holds the finished strokes.
        editor.Build(1);
        if (c.layout != 0) {
            editor.Call("Cape.NewSetup", c.layout);
            editor.Step();
        }
        editor.Call("ColorController.SetColor", std::string(kPaint));
        editor.Stroke(c.part, {{1, 2}, {5, 2}});
        editor.Call("MasterCanvas.ClickButtonEraser");
        editor.Stroke(c.part, {{3, 2}});
        // An autosave from the middle of the painting would make the checks below depend on
        // timing.
        ASSERT_FALSE(fs::exists(editor.dataFolder() / "autosave.png")) << "saved before a second had passed";
        editor.RunFor(1.1f);

        Engine::DecodedImage saved = ReadPicture(editor.dataFolder() / "autosave.png");
        ASSERT_EQ(saved.width, c.width);
        ASSERT_EQ(saved.height, c.height);
        const BodyPart& part = editor.Part(c.part);
        // The file holds the whole sheet, so a tile of a part is found by adding the part's skinX
        // and skinY. Tiles 1 and 5 are the ends of the stroke; tile 3 between them was erased and
        // has to be saved as fully transparent.
        EXPECT_EQ(Hex(saved, part.skinX + 1, part.skinY + 2), "FF00FFFF");
        EXPECT_EQ(Hex(saved, part.skinX + 5, part.skinY + 2), "FF00FFFF");
        EXPECT_EQ(Hex(saved, part.skinX + 3, part.skinY + 2), "00000000");
        const auto& parts = c.layout == 3 ? editor.cape().bodyelytraParts : editor.cape().bodyCapeParts;
        // Covers the rest of the sheet, untouched tiles included, by comparing the file with what
        // the editor shows.
        ExpectTiles(
            parts, [&](int x, int y) { return Hex(saved, x, y); }, "autosave.png");
        // Written through a temporary file that is renamed over it: nothing else is left.
        // (The new design set the one before it aside in the recent designs' folder.)
        std::set<std::string> expected{"autosave.png", "autosave_skin.png", "p0.png", "p1.png", "p2.png", "p3.png"};
        if (c.layout != 0) expected.insert("recent");
        EXPECT_EQ(FilesIn(editor.dataFolder()), expected);
    }
}

TEST(CapeStorage, ImportedCapeFillsTheTilesAndIsThereAtTheNextStart) {
    struct Case {
        int width;
        int height;
        int rowOffset;  // texture row of the picture that becomes the cape's row 0
        int lastMode;
    };
    // A 64x32 picture carries the 17 rows of the cape at its top. Rows count from the bottom, so
    // the cape starts at row 32 - 17 = 15; a 22x17 picture is the cape itself and starts at 0.
    const Case cases[] = {{64, 32, 15, 1}, {22, 17, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TexturePtr picture = Pattern(c.width, c.height);
        TempFolder gallery;
        fs::path pictureFile = gallery.Write("picked.png", PngOf(*picture));

        // Lives outside the inner block so that its folder can take gload.png, but is built only
        // after the importing editor has ended.
        EditorFixture next;
        {
            EditorFixture editor;
            editor.Build(3);
            // One stroke and one undo leave an entry on both stacks, so the checks after the
            // import can tell whether it pushed to or cleared either of them.
            editor.Stroke("cape.front", {{1, 1}, {4, 1}});
            editor.Call("MasterCanvas.ClickButtonUndo");
            ASSERT_EQ(editor.undo().leftStack.size(), 1u);
            ASSERT_EQ(editor.undo().rightStack.size(), 1u);

            editor.Call("CapeController.ChangePickCapeTexture", pictureFile.string());
            editor.Step();
            ExpectTiles(
                editor.cape().bodyCapeParts, [&](int x, int y) { return Hex(picture->GetPixel32(x, y + c.rowOffset)); },
                "imported cape");
            EXPECT_EQ(editor.cape().LastMode(), c.lastMode);
            EXPECT_EQ(int(editor.cape().CurrentResolution), c.lastMode);
            EXPECT_EQ(editor.undo().leftStack.size(), 1u);
            EXPECT_EQ(editor.undo().rightStack.size(), 1u);
            // The stored file must keep the full picture, not the 22x17 cut that went onto the
            // tiles.
            Engine::DecodedImage gload = ReadPicture(editor.dataFolder() / "gload.png");
            EXPECT_EQ(gload.width, c.width);
            EXPECT_TRUE(gload.rgba == picture->data()) << "gload.png is not the whole picture";
            CopyFile(editor, next.dataFolder(), "gload.png");
        }
        // Only gload.png was carried over, so the picture checked below can come from nowhere
        // else.
        next.Build(3);
        ASSERT_NE(next.cape().galleryPickedTexture, nullptr);
        EXPECT_TRUE(next.cape().galleryPickedTexture->data() == picture->data());
    }
}
