/*
 * Checks how a resource name becomes a file and then text, bytes or a texture. Tests lay out files
 * in a TempFolder, build Resources on an ordered list of root folders and ask for names, usually
 * without a suffix. A name is first checked for form, then looked up root by root, and the load
 * calls go through the same lookup, so their errors match those of ResolvePath. The DefaultRoots
 * tests cover how the root list itself is put together from an override, the executable's place
 * and the source tree.
 */
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

using Engine::Resources;

namespace {

// The first bytes of a PNG file followed by bytes that are not text.
const std::string kPictureBytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);

}  // namespace

// A bare name finds .png, .txt, .json and .csv files. A name that already carries its suffix, or a
// file that has none, matches as it stands.
TEST(Resources, NamesResolveWithTheDocumentedSuffixes) {
    TempFolder folder;
    const auto root = folder.Path() / "assets";
    folder.Write("assets/cape/e0.png", kPictureBytes);
    folder.Write("assets/catalog.txt", "one\ntwo\n");
    folder.Write("assets/palette.json", "{}");
    folder.Write("assets/table.csv", "a,b\n");
    folder.Write("assets/LICENSE", "exact");
    Resources resources({root});

    EXPECT_EQ(resources.ResolvePath("cape/e0").value(), root / "cape/e0.png");
    EXPECT_EQ(resources.ResolvePath("cape/e0.png").value(), root / "cape/e0.png");
    EXPECT_EQ(resources.ResolvePath("catalog").value(), root / "catalog.txt");
    EXPECT_EQ(resources.ResolvePath("palette").value(), root / "palette.json");
    EXPECT_EQ(resources.ResolvePath("table").value(), root / "table.csv");
    EXPECT_EQ(resources.ResolvePath("LICENSE").value(), root / "LICENSE");
}

// Pairs of files that share a stem pin the order: the exact name first, then .png, then .txt, then
// .json. Reordering the suffixes would silently change which file a bare name loads.
TEST(Resources, LookupOrderWithinOneRoot) {
    TempFolder folder;
    const auto root = folder.Path() / "assets";
    folder.Write("assets/catalog.json", "[]");
    folder.Write("assets/catalog.txt", "text");
    folder.Write("assets/icon.txt", "text");
    folder.Write("assets/icon.png", kPictureBytes);
    folder.Write("assets/exact", "exact");
    folder.Write("assets/exact.png", kPictureBytes);
    std::filesystem::create_directories(root / "cape");  // a folder is not a resource
    folder.Write("assets/cape.png", kPictureBytes);
    Resources resources({root});

    EXPECT_EQ(resources.ResolvePath("catalog").value(), root / "catalog.txt");
    EXPECT_EQ(resources.ResolvePath("icon").value(), root / "icon.png");
    EXPECT_EQ(resources.ResolvePath("exact").value(), root / "exact");
    // The folder "cape" matches the name exactly but is passed over, so the search goes on to
    // cape.png.
    EXPECT_EQ(resources.ResolvePath("cape").value(), root / "cape.png");
}

// Root order outranks suffix order. Within one root catalog.txt would beat catalog.json, yet the
// .json in the first root wins over the .txt in the second, so all suffixes must be tried in one
// root before moving to the next.
TEST(Resources, EarlierRootsShadowLaterOnes) {
    TempFolder folder;
    const auto first = folder.Path() / "first";
    const auto second = folder.Path() / "second";
    folder.Write("first/catalog.json", "first");
    folder.Write("second/catalog.txt", "second");
    folder.Write("second/only-here.txt", "second only");
    Resources resources({folder.Path() / "missing", first, second});

    EXPECT_EQ(resources.LoadText("catalog").value(), "first");
    EXPECT_EQ(resources.LoadText("only-here").value(), "second only");
    // The constructor keeps a root that does not exist; lookup just finds nothing there. Dropping
    // absent folders is left to DefaultRoots.
    EXPECT_EQ(resources.Roots().size(), 3u);
}

TEST(Resources, LoadTextAndBytesReturnTheFile) {
    TempFolder folder;
    folder.Write("assets/cape/e0.png", kPictureBytes);
    folder.Write("assets/catalog.txt", "line one\nline two\n");
    Resources resources({folder.Path() / "assets"});

    auto text = resources.LoadText("catalog");
    ASSERT_TRUE(text);
    EXPECT_EQ(text.value(), "line one\nline two\n");

    auto bytes = resources.LoadBytes("cape/e0");
    ASSERT_TRUE(bytes);
    // The sample holds NUL bytes and a CR LF pair, so comparing whole strings by length shows that
    // nothing was cut short or translated.
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), kPictureBytes);
    EXPECT_TRUE(Resources::IsPicture(resources.ResolvePath("cape/e0").value()));
    EXPECT_FALSE(Resources::IsPicture(resources.ResolvePath("catalog").value()));
}

TEST(Resources, MissingResourceNamesIt) {
    TempFolder folder;
    folder.Write("assets/catalog.txt", "x");
    Resources resources({folder.Path() / "assets"});
    // "catalog.png" fails although catalog.txt exists: a suffix given in the name is not swapped
    // for another.
    for (const char* name : {"cape/e9", "catalog.png", "nothing"}) {
        auto resolved = resources.ResolvePath(name);
        ASSERT_FALSE(resolved) << name;
        EXPECT_EQ(resolved.error().message, std::string("resource not found: ") + name);
        auto text = resources.LoadText(name);
        ASSERT_FALSE(text);
        EXPECT_EQ(text.error().message, std::string("resource not found: ") + name);
        EXPECT_FALSE(resources.LoadBytes(name));
    }
    // With no roots at all, a well-formed name is simply not found.
    EXPECT_FALSE(Resources({}).ResolvePath("catalog"));
}

TEST(Resources, NamesThatLeaveTheRootsAreRejected) {
    TempFolder folder;
    folder.Write("secret.txt", "outside");
    folder.Write("assets/inner/file.txt", "inside");
    folder.Write("assets/a/b.txt", "b");
    Resources resources({folder.Path() / "assets"});

    const std::vector<std::string> bad = {
        "../secret",
        "inner/../../secret",
        "a/../a/b",
        "./a/b",
        "a/./b",
        (folder.Path() / "secret").string(),
        "/etc/passwd",
        "inner\\file",
        std::string("inner/file\0.txt", 15),
        "",
        "a//b",
        "a/b/",
        "..",
        ".",
        std::string(2000, 'x'),
    };
    for (const std::string& name : bad) {
        auto resolved = resources.ResolvePath(name);
        ASSERT_FALSE(resolved) << name;
        // rfind with position 0 is a starts-with test; what follows the prefix is left open.
        EXPECT_EQ(resolved.error().message.rfind("invalid resource name", 0), 0u) << resolved.error().message;
        EXPECT_FALSE(resources.LoadText(name)) << name;
        EXPECT_FALSE(resources.LoadBytes(name)) << name;
        EXPECT_FALSE(Resources::CheckName(name)) << name;
    }
    EXPECT_TRUE(resources.ResolvePath("inner/file"));
    EXPECT_TRUE(resources.ResolvePath("a/b"));
    // Only whole "." and ".." segments are refused, so dots inside a segment pass. CheckName
    // judges form alone: no such file was written here.
    EXPECT_TRUE(Resources::CheckName("a..b/c.d"));
}

// The expected order is the override, the assets folder next to the executable, the shared folder
// one level above bin, then the source tree. The executable itself is not created, so only its
// path counts.
TEST(Resources, DefaultRootsKeepOnlyExistingFoldersInOrder) {
    TempFolder folder;
    const auto prefix = folder.Path() / "prefix";
    const auto exe = prefix / "bin" / "dorvane";
    const auto override = folder.Path() / "override";
    std::filesystem::create_directories(prefix / "bin" / "assets");
    std::filesystem::create_directories(prefix / "share" / "dorvane" / "assets");
    std::filesystem::create_directories(override);

    std::vector<std::filesystem::path> expected = {override, prefix / "bin" / "assets",
                                                   prefix / "share" / "dorvane" / "assets"};
    std::error_code error;
    // The error_code overload reports a missing source folder instead of throwing, so the test
    // also holds on a machine without the source tree.
    const auto source = std::filesystem::canonical(DORVANE_SOURCE_ASSETS_DIR, error);
    if (!error) {
        expected.push_back(source);
    }
    EXPECT_EQ(Resources::DefaultRoots(exe, override.string()), expected);

    // Without the override and without the installed folder.
    std::filesystem::remove(prefix / "share" / "dorvane" / "assets");
    expected.erase(expected.begin());
    // The override is already gone, so index 1 is now the shared folder that was just removed from
    // disk. The first erase has to come before this one.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Resources::DefaultRoots(exe, ""), expected);

    // A missing override folder is skipped, and a root reached twice is searched once.
    auto roots = Resources::DefaultRoots(exe, (folder.Path() / "absent").string());
    EXPECT_EQ(roots, expected);
    // This override spells the bin assets folder with a detour through "..", so duplicates must be
    // recognised by the folder they lead to, not by their text.
    roots = Resources::DefaultRoots(exe, (prefix / "bin" / ".." / "bin" / "assets").string());
    EXPECT_EQ(roots, expected);
}

// An empty executable path must add no roots of its own, which leaves the source tree or, if that
// is absent, an empty list.
TEST(Resources, DefaultRootsWithoutAnExecutableStillFindTheSourceTree) {
    std::error_code error;
    const auto source = std::filesystem::canonical(DORVANE_SOURCE_ASSETS_DIR, error);
    auto roots = Resources::DefaultRoots({}, "");
    if (error) {
        EXPECT_TRUE(roots.empty());
    } else {
        EXPECT_EQ(roots, std::vector<std::filesystem::path>{source});
    }
}

TEST(Resources, TextOverTheCapIsRefused) {
    TempFolder folder;
    const auto big = folder.Write("assets/huge.txt", "");
    // Growing the empty file to one byte past the cap tests the limit without building the text in
    // memory.
    std::filesystem::resize_file(big, Resources::kMaxTextBytes + 1);
    Resources resources({folder.Path() / "assets"});
    auto text = resources.LoadText("huge");
    ASSERT_FALSE(text);
    EXPECT_NE(text.error().message.find("huge"), std::string::npos) << text.error().message;
    EXPECT_NE(text.error().message.find("larger than"), std::string::npos) << text.error().message;
}

TEST(Resources, PicturesLoadAsNamedTextures) {
    TempFolder folder;
    Engine::Texture source(22, 17);
    // Row 16 is the last of 17, so a picture flipped vertically on its way through PNG would put
    // the red pixel in row 0 and fail the check below.
    source.SetPixel(0, 16, Engine::Color::Red());
    auto png = source.EncodeToPNG();
    ASSERT_TRUE(png.ok());
    folder.Write("assets/cape/e0.png", std::string(png->begin(), png->end()));
    folder.Write("assets/cape/broken.png", kPictureBytes);
    folder.Write("assets/catalog.txt", "text");
    Resources resources({folder.Path() / "assets"});

    auto texture = resources.LoadTexture("cape/e0");
    ASSERT_TRUE(texture.ok()) << texture.error().message;
    EXPECT_EQ(texture->name, "cape/e0");
    EXPECT_EQ(texture->width(), 22);
    EXPECT_TRUE(texture->GetPixel(0, 16) == Engine::Color::Red());

    // Three different failures: a PNG signature with no valid picture behind it, a name that
    // resolves to a text file, and a name that resolves to nothing.
    EXPECT_FALSE(resources.LoadTexture("cape/broken").ok());
    EXPECT_FALSE(resources.LoadTexture("catalog").ok());
    EXPECT_FALSE(resources.LoadTexture("cape/e9").ok());
}
