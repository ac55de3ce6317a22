/*
 * Tests a key/value settings store that keeps integers and strings in an SQLite file, or in memory
 * when no file can be used. The persistence tests write through one store, let its scope end so
 * that the file is closed, then open the same path again and read back. The damage tests put an
 * unusable file at the path first and check that opening moves it aside unchanged and starts a
 * fresh one. Tests that need files work in a TempFolder of their own, so they share no state.
 */
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

using Engine::SettingsStore;

namespace {

using LogCapture = Engine::Log::Capture;

// Binary mode keeps the bytes exact, which the set-aside checks rely on when they compare whole
// files. A file that can't be opened gives an empty vector, not an error.
std::vector<char> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Finds set-aside copies by name. Files with "-wal" in the name are left out so that one damaged
// database counts once: for "prefs.db", "prefs.db.corrupt-1" is listed and
// "prefs.db.corrupt-1-wal" is not.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string file = entry.path().filename().string();
        if (file.rfind(name + ".corrupt-", 0) == 0 && file.find("-wal") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Runs one SQL statement on a file through a separate connection.
void RunSql(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

}  // namespace

// The int64 limits would come back changed if a value passed through a 32-bit int or a double.
// "volume" beside "volume.label" shows that a key which is a prefix of another stays separate.
TEST(SettingsStore, ValuesSurviveClosingAndReopening) {
    TempFolder folder;
    const auto path = folder.Path() / "prefs.db";
    {
        SettingsStore store = SettingsStore::Open(path);
        EXPECT_FALSE(store.IsInMemory());
        ASSERT_TRUE(store.SetInt("volume", 7));
        ASSERT_TRUE(store.SetInt("lowest", std::numeric_limits<std::int64_t>::min()));
        ASSERT_TRUE(store.SetInt("highest", std::numeric_limits<std::int64_t>::max()));
        ASSERT_TRUE(store.SetString("player", "Ada"));
        ASSERT_TRUE(store.SetString("volume.label", "loud"));
    }
    SettingsStore store = SettingsStore::Open(path);
    EXPECT_FALSE(store.IsInMemory());
    EXPECT_FALSE(store.SetAsideFile().has_value());
    EXPECT_EQ(store.GetInt("volume"), 7);
    EXPECT_EQ(store.GetInt("lowest"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(store.GetInt("highest"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(store.GetString("player"), "Ada");
    EXPECT_EQ(store.GetString("volume.label"), "loud");
    EXPECT_EQ(store.FilePath(), path);
}

TEST(SettingsStore, MissingKeysGiveTheDefault) {
    TempFolder folder;
    SettingsStore store = SettingsStore::Open(folder.Path() / "prefs.db");
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("absent"));
}

TEST(SettingsStore, ClampedIntsStayWithinInt) {
    SettingsStore store = SettingsStore::OpenInMemory();
    // The 64-bit literal matters, since shifting a 32-bit int by 40 is undefined. The result,
    // 1099511627776, lies far above the int maximum of 2147483647, so a clamped read gives that
    // maximum.
    const std::int64_t big = std::int64_t{1} << 40;
    ASSERT_TRUE(store.SetInt("big", big));
    ASSERT_TRUE(store.SetInt("small", -big));
    ASSERT_TRUE(store.SetInt("edge", std::numeric_limits<int>::max()));
    ASSERT_TRUE(store.SetInt("plain", -7));
    ASSERT_TRUE(store.SetString("text", "12"));
    EXPECT_EQ(store.GetClampedInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetClampedInt("small"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetClampedInt("edge"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetClampedInt("plain"), -7);
    // A string isn't parsed even when it looks like a number: "12" yields the default 5.
    EXPECT_EQ(store.GetClampedInt("text", 5), 5);
    EXPECT_EQ(store.GetClampedInt("absent", 9), 9);
    EXPECT_EQ(store.GetInt("big"), big) << "the stored value itself is left alone";
}

// Counting saturates: the maximum stays where it is, because adding 1 to it would be signed
// overflow, which is undefined in C++.
TEST(SettingsStore, CountersStopAtTheLargestInt) {
    EXPECT_EQ(Engine::CountUp(0), 1);
    EXPECT_EQ(Engine::CountUp(-1), 0);
    EXPECT_EQ(Engine::CountUp(std::numeric_limits<int>::min()), std::numeric_limits<int>::min() + 1);
    EXPECT_EQ(Engine::CountUp(std::numeric_limits<int>::max() - 1), std::numeric_limits<int>::max());
    EXPECT_EQ(Engine::CountUp(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

TEST(SettingsStore, HasKeyAndDeleteKey) {
    TempFolder folder;
    const auto path = folder.Path() / "prefs.db";
    {
        SettingsStore store = SettingsStore::Open(path);
        ASSERT_TRUE(store.SetInt("keep", 1));
        ASSERT_TRUE(store.SetString("drop", "x"));
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_TRUE(store.HasKey("drop"));
        ASSERT_TRUE(store.DeleteKey("drop"));
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_EQ(store.GetString("drop", "gone"), "gone");
        // Deleting an absent key counts as success, so the result doesn't tell whether a row was
        // removed.
        EXPECT_TRUE(store.DeleteKey("never-there"));
    }
    SettingsStore store = SettingsStore::Open(path);
    EXPECT_TRUE(store.HasKey("keep"));
    EXPECT_FALSE(store.HasKey("drop"));
}

TEST(SettingsStore, DeleteAllEmptiesTheStore) {
    TempFolder folder;
    const auto path = folder.Path() / "prefs.db";
    {
        SettingsStore store = SettingsStore::Open(path);
        ASSERT_TRUE(store.SetInt("a", 1));
        ASSERT_TRUE(store.SetString("b", "2"));
        ASSERT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        // A write after DeleteAll shows that the store stays usable without reopening. The second
        // open then checks both the removal and the new value on disk.
        ASSERT_TRUE(store.SetInt("after", 3));
    }
    SettingsStore store = SettingsStore::Open(path);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("after"), 3);
}

// A key holds one value of one kind. Writing an int over a string must make the old string
// unreachable, so GetString gives "none" and not a leftover "text", also after reopening.
TEST(SettingsStore, WritingAnotherKindReplacesTheValue) {
    TempFolder folder;
    const auto path = folder.Path() / "prefs.db";
    {
        SettingsStore store = SettingsStore::Open(path);
        ASSERT_TRUE(store.SetString("k", "text"));
        EXPECT_EQ(store.GetInt("k", 5), 5);  // a string is not read as an int
        ASSERT_TRUE(store.SetInt("k", 3));
        EXPECT_EQ(store.GetInt("k", 5), 3);
        EXPECT_EQ(store.GetString("k", "none"), "none");

        ASSERT_TRUE(store.SetString("digits", "12"));
        EXPECT_EQ(store.GetInt("digits", -1), -1);  // no conversion between kinds
    }
    SettingsStore store = SettingsStore::Open(path);
    EXPECT_EQ(store.GetInt("k"), 3);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_EQ(store.GetString("digits"), "12");
}

TEST(SettingsStore, EntriesListEveryKeyWithItsKind) {
    SettingsStore store = SettingsStore::OpenInMemory();
    EXPECT_TRUE(store.Entries().empty());
    ASSERT_TRUE(store.SetString("name", "cape"));
    ASSERT_TRUE(store.SetInt("count", -7));
    ASSERT_TRUE(store.SetString("empty", ""));
    // The keys went in as name, count, empty and come back as count, empty, name, so the list is
    // ordered by key and not by time of writing.
    auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "count");
    EXPECT_EQ(std::get<std::int64_t>(entries[0].value), -7);
    EXPECT_EQ(entries[1].key, "empty");
    EXPECT_EQ(std::get<std::string>(entries[1].value), "");
    EXPECT_EQ(entries[2].key, "name");
    EXPECT_EQ(std::get<std::string>(entries[2].value), "cape");
}

TEST(SettingsStore, AwkwardTextRoundTrips) {
    TempFolder folder;
    const auto path = folder.Path() / "prefs.db";
    // The quotes and SQL fragments would break or alter a statement pasted together from text, and
    // the multi-byte UTF-8 must come back byte for byte. An empty key is legal too.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"it's \"quoted\"", "say \"hi\" and 'bye'"},
        {"'; DROP TABLE settings; --", "'; DROP TABLE x; --"},
        {"Robert'); DELETE FROM settings WHERE ('1'='1", "%_*?[]"},
        {"\xce\xa9mega \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x8e\x89 caf\xc3\xa9"},
        {"", ""},
        {"tabs\tand\nnewlines", std::string(10000, 'z')},
    };
    {
        SettingsStore store = SettingsStore::Open(path);
        for (const auto& [key, value] : pairs) {
            ASSERT_TRUE(store.SetString(key, value)) << key;
        }
    }
    SettingsStore store = SettingsStore::Open(path);
    EXPECT_FALSE(store.SetAsideFile().has_value());
    for (const auto& [key, value] : pairs) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        // The default "missing" separates a stored empty value from an absent one: the empty key
        // must give "", not the fallback.
        EXPECT_EQ(store.GetString(key, "missing"), value) << key;
    }
}

TEST(SettingsStore, WritesAreCommittedWhenTheyReturn) {
    TempFolder folder;
    const auto path = folder.Path() / "prefs.db";
    SettingsStore store = SettingsStore::Open(path);
    ASSERT_TRUE(store.SetInt("committed", 99));

    // A separate connection sees the row while the store is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // The query names the table and columns directly, so renaming settings, key or int_value in
    // the schema breaks this test.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT int_value FROM settings WHERE key = 'committed'", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(statement, 0), 99);
    sqlite3_finalize(statement);
    // WAL mode is recorded in the database file, so this second connection reports the mode the
    // file was put in by the store.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    // The text compared above belongs to the statement and dies with it, so the comparison comes
    // first. sqlite3_close in turn refuses a connection that still has open statements.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Both stores stay open while they take turns to write, read and delete, so a value cached on the
// reading side would go stale here. Opening the second must also accept a file that the first
// still uses.
TEST(SettingsStore, TwoStoresOnOneFileSeeEachOther) {
    TempFolder folder;
    const auto path = folder.Path() / "prefs.db";
    SettingsStore first = SettingsStore::Open(path);
    SettingsStore second = SettingsStore::Open(path);
    EXPECT_FALSE(first.IsInMemory());
    EXPECT_FALSE(second.IsInMemory());
    EXPECT_FALSE(second.SetAsideFile().has_value());

    ASSERT_TRUE(first.SetInt("x", 1));
    EXPECT_EQ(second.GetInt("x"), 1);
    ASSERT_TRUE(second.SetString("y", "from second"));
    EXPECT_EQ(first.GetString("y"), "from second");
    ASSERT_TRUE(second.DeleteKey("x"));
    EXPECT_FALSE(first.HasKey("x"));
}

TEST(SettingsStore, GarbageFileIsKeptAsideAndReplaced) {
    TempFolder folder;
    const auto path = folder.Path() / "prefs.db";
    std::mt19937 random(1234);
    std::vector<char> garbage(8192);
    for (char& byte : garbage) {
        byte = static_cast<char>(random() & 0xff);
    }
    WriteAll(path, garbage);

    // Capturing has to start before Open, since that is where the damage is found and logged.
    LogCapture log;
    {
        SettingsStore store = SettingsStore::Open(path);
        EXPECT_FALSE(store.IsInMemory());
        ASSERT_TRUE(store.SetAsideFile().has_value());
        EXPECT_EQ(ReadAll(*store.SetAsideFile()), garbage);
        EXPECT_FALSE(store.HasKey("anything"));
        ASSERT_TRUE(store.SetInt("fresh", 5));
    }
    const std::string text = log.Text();
    EXPECT_NE(text.find("error"), std::string::npos) << text;
    EXPECT_NE(text.find(path.string()), std::string::npos) << text;
    // "not a database" is part of SQLite's own message for a file without a valid header, so the
    // log must pass that message on.
    EXPECT_NE(text.find("not a database"), std::string::npos) << text;

    // Looks in the folder itself, whatever SetAsideFile reported: one copy, still intact after the
    // new store has written and closed.
    auto copies = CorruptCopies(folder.Path(), "prefs.db");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadAll(copies.front()), garbage);

    SettingsStore reopened = SettingsStore::Open(path);
    EXPECT_FALSE(reopened.SetAsideFile().has_value());
    EXPECT_EQ(reopened.GetInt("fresh"), 5);
}

TEST(SettingsStore, TruncatedDatabaseIsKeptAsideAndReplaced) {
    TempFolder folder;
    const auto path = folder.Path() / "prefs.db";
    {
        SettingsStore store = SettingsStore::Open(path);
        // 300 values of 200 characters make at least 60000 bytes, well over the 16 KiB checked
        // below. Closing the last connection moves the WAL content into the main file, which is
        // why the size is taken after this scope.
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(store.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26))));
        }
    }
    const auto size = std::filesystem::file_size(path);
    ASSERT_GT(size, 16u * 1024);
    // Cutting at half keeps the SQLite header, so unlike the garbage file this one still starts
    // like a database and the damage lies further in.
    std::filesystem::resize_file(path, size / 2);
    const std::vector<char> truncated = ReadAll(path);

    SettingsStore store = SettingsStore::Open(path);
    EXPECT_FALSE(store.IsInMemory());
    ASSERT_TRUE(store.SetAsideFile().has_value());
    EXPECT_EQ(ReadAll(*store.SetAsideFile()), truncated);
    EXPECT_FALSE(store.HasKey("key0"));
    ASSERT_TRUE(store.SetInt("works", 1));
    EXPECT_EQ(store.GetInt("works"), 1);
}

TEST(SettingsStore, ForeignDatabasesAreKeptAsideAndReplaced) {
    TempFolder folder;
    // These are healthy SQLite databases that the store did not make. The first has no settings
    // table, the second has one with other columns, and the third has kind, int_value and
    // text_value but user_version 99. A check of the table name alone would let the last two
    // through.
    const std::vector<const char*> schemas = {
        "CREATE TABLE other (x INTEGER)",
        "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT); PRAGMA application_id = 1146246739;"
        " PRAGMA user_version = 1",
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER,"
        " text_value TEXT) WITHOUT ROWID; PRAGMA application_id = 1146246739; PRAGMA user_version = 99",
    };
    for (std::size_t i = 0; i < schemas.size(); ++i) {
        const auto path = folder.Path() / ("foreign" + std::to_string(i) + ".db");
        RunSql(path, schemas[i]);
        SettingsStore store = SettingsStore::Open(path);
        EXPECT_FALSE(store.IsInMemory()) << schemas[i];
        ASSERT_TRUE(store.SetAsideFile().has_value()) << schemas[i];
        EXPECT_TRUE(std::filesystem::exists(*store.SetAsideFile()));
        EXPECT_TRUE(store.SetString("k", "v")) << schemas[i];
        EXPECT_EQ(store.GetString("k"), "v");
    }
}

TEST(SettingsStore, UnusableLocationFallsBackToMemory) {
    TempFolder folder;
    // A file where a folder should be: nothing can be created beneath it, not even by root.
    WriteAll(folder.Path() / "blocker", {'x'});
    const auto path = folder.Path() / "blocker" / "prefs.db";

    LogCapture log;
    SettingsStore store = SettingsStore::Open(path);
    EXPECT_TRUE(store.IsInMemory());
    // Nothing could exist at this path, so there is nothing to set aside. The fallback shows
    // through IsInMemory and the log, while reads and writes still work.
    EXPECT_FALSE(store.SetAsideFile().has_value());
    ASSERT_TRUE(store.SetInt("session", 11));
    EXPECT_EQ(store.GetInt("session"), 11);
    ASSERT_TRUE(store.SetString("session", "now text"));
    EXPECT_EQ(store.GetString("session"), "now text");
    EXPECT_NE(log.Text().find(path.string()), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("memory"), std::string::npos) << log.Text();
    // The blocking file is not the store's own and must be left as it was.
    EXPECT_EQ(ReadAll(folder.Path() / "blocker"), std::vector<char>{'x'});
}

TEST(SettingsStore, InMemoryStoreWorks) {
    SettingsStore store = SettingsStore::OpenInMemory();
    EXPECT_TRUE(store.IsInMemory());
    ASSERT_TRUE(store.SetInt("n", -4));
    EXPECT_EQ(store.GetInt("n"), -4);
    ASSERT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("n"));
}

TEST(SettingsStore, MovedStoreKeepsWorking) {
    TempFolder folder;
    SettingsStore store = SettingsStore::Open(folder.Path() / "prefs.db");
    ASSERT_TRUE(store.SetInt("n", 8));
    // The stored data must stay reachable through moved. The destructor of store still runs, after
    // that of moved, so it must cope with having handed over what it held.
    SettingsStore moved = std::move(store);
    EXPECT_EQ(moved.GetInt("n"), 8);
    ASSERT_TRUE(moved.SetInt("n", 9));
    EXPECT_EQ(moved.GetInt("n"), 9);
}
