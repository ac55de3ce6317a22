/*
 * Keeps integer and text settings in one SQLite table, on disk or in memory. Opening runs through
 * Connect, which checks the database, picks the journal mode, creates or verifies the table and
 * prepares the statements that the accessors reuse. A file judged damaged is moved aside and
 * replaced by an empty one; if the disk still gives nothing usable, the store goes on in memory.
 * Reads answer with the caller's default when they find nothing suitable, while writes report
 * failure through Result. The prepared statements are shared state, so a use must reset them
 * before the next begins.
 */
#include "engine/services/SettingsStore.h"

#include <sqlite3.h>
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace Engine {
namespace {

// Marks the file as ours, so a foreign database at the same path is not mistaken for a store.
constexpr int kApplicationId = 0x44525653;
// A file with another user_version is treated as damaged and moved aside, so raising this without
// a migration step makes existing stores start empty.
constexpr int kSchemaVersion = 1;
// Both kinds are written to the kind column and repeated in the table's CHECK, which makes their
// values part of the file format.
constexpr int kKindInt = 0;
constexpr int kKindText = 1;
// Another store on the same file may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 5000;

// A row fills the value column that its kind selects and leaves the other NULL. The names and
// order of the columns must match kColumns, which CheckSchema compares exactly.
constexpr const char* kCreateTable =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID";
const std::vector<std::string> kColumns = {"key", "kind", "int_value", "text_value"};

// sqlite3_close_v2 accepts a handle that still has statements and frees it once the last is
// finalized. That happens when Connect fails midway, and when an empty Connection is assigned,
// since db is replaced before the statements.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a cached statement ready for its next use, whatever path the caller takes out.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        // Without the reset, a SELECT that stopped on a row would keep its read transaction open.
        sqlite3_reset(statement);
        // BindText binds the caller's memory without copying it, so the bindings must not outlive
        // the call.
        sqlite3_clear_bindings(statement);
    }

private:
    sqlite3_stmt* statement;
};

// A null pointer would bind SQL NULL; an empty key or value must stay an empty string.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC means no copy is made: the text has to stay alive until the statement is
    // reset. The explicit size means it needs no terminating zero.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Why opening failed, and whether the file itself is bad (and so should be moved aside).
struct OpenProblem {
    // Stays false for problems such as a lock or a missing permission, where the file may be fine
    // and must not be moved.
    bool damaged = false;
    std::string reason;
};

bool IsDamage(int code) {
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff gives
    // 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Copies the message at once, because later calls on the handle may overwrite it. Without a
// handle, only the general text for the code is available.
OpenProblem ProblemFrom(sqlite3* db, int code) {
    return OpenProblem{IsDamage(code), db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

// db comes first so that it is destroyed last, after the statements that belong to it.
struct Connection {
    Database db;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    Statement list;
};

// The Result carries only the message, so the SQLite code goes out through `code`; callers need it
// to tell damage from other failures. The persistent flag tells SQLite that the statement will be
// kept for a long time.
Result<Statement> PrepareStatement(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return MakeError(sqlite3_errmsg(db));
    }
    return Statement(raw);
}

// Runs a statement and collects the first column of each row as text.
std::optional<OpenProblem> Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    int code = SQLITE_OK;
    auto statement = PrepareStatement(db, sql, code);
    if (!statement) {
        return ProblemFrom(db, code);
    }
    rows.clear();
    for (;;) {
        code = sqlite3_step(statement->get());
        if (code == SQLITE_DONE) {
            return std::nullopt;
        }
        if (code != SQLITE_ROW) {
            return ProblemFrom(db, code);
        }
        // A NULL column is collected as an empty string. The text is copied because the next step
        // invalidates the pointer.
        const unsigned char* text = sqlite3_column_text(statement->get(), 0);
        rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
}

// Takes several statements separated by semicolons and stops at the first that fails.
std::optional<OpenProblem> Execute(sqlite3* db, const char* sql) {
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return ProblemFrom(db, code);
    }
    return std::nullopt;
}

// An answer without rows counts as 0; on a problem `number` is left as it was.
std::optional<OpenProblem> QueryNumber(sqlite3* db, const char* sql, long long& number) {
    std::vector<std::string> rows;
    if (auto problem = Query(db, sql, rows)) {
        return problem;
    }
    number = rows.empty() ? 0 : std::atoll(rows.front().c_str());
    return std::nullopt;
}

// Creates the table in an empty database, or checks that an existing one is a store we can use.
std::optional<OpenProblem> CheckSchema(sqlite3* db) {
    // IMMEDIATE: a second store opening the same new file waits instead of creating the table twice.
    if (auto problem = Execute(db, "BEGIN IMMEDIATE")) {
        return problem;
    }
    // The early returns leave only this lambda, so whatever the outcome, the transaction is ended
    // in one place below.
    auto check = [&]() -> std::optional<OpenProblem> {
        long long objects = 0;
        if (auto problem = QueryNumber(db, "SELECT count(*) FROM sqlite_schema", objects)) {
            return problem;
        }
        // No objects at all means a new database, either just created by the open or an empty
        // file.
        if (objects == 0) {
            // The table and both header marks are written in the same transaction, so an
            // interrupted start cannot leave a table that the next open would reject as foreign.
            std::string create = std::string(kCreateTable) +
                                 "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                 "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
            return Execute(db, create.c_str());
        }
        long long applicationId = 0;
        long long version = 0;
        if (auto problem = QueryNumber(db, "PRAGMA application_id", applicationId)) {
            return problem;
        }
        // A database whose maker never set an id reads as 0 and is refused here too.
        if (applicationId != kApplicationId) {
            return OpenProblem{true, "not a settings store (application id " + std::to_string(applicationId) + ")"};
        }
        if (auto problem = QueryNumber(db, "PRAGMA user_version", version)) {
            return problem;
        }
        if (version != kSchemaVersion) {
            return OpenProblem{true, "unsupported store version " + std::to_string(version)};
        }
        std::vector<std::string> columns;
        if (auto problem = Query(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", columns)) {
            return problem;
        }
        // The comparison covers order and number, so an added column is refused just like a
        // missing one.
        if (columns != kColumns) {
            return OpenProblem{true, "unexpected layout of the settings table"};
        }
        return std::nullopt;
    };
    if (auto problem = check()) {
        // The result is ignored: the first problem is the one to report, and some errors have
        // already rolled the transaction back.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return problem;
    }
    return Execute(db, "COMMIT");
}

// Opens `target` and fills `connection`. db is handed over only on success, but a failure late in
// the function can leave some statement slots filled, so the caller must assign an empty
// Connection before using it again.
std::optional<OpenProblem> Connect(const std::string& target, bool inMemory, Connection& connection) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it is owned before the code is
    // looked at.
    Database db(raw);
    if (code != SQLITE_OK) {
        return ProblemFrom(db.get(), code);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // Set before the first query, so that a lock held by another store makes the checks below wait
    // instead of failing at once.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Defensive mode makes SQLite refuse SQL features that could deliberately corrupt the file,
    // such as direct edits of the schema table.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    // The first read of the file: a file that is not a database fails here.
    std::vector<std::string> rows;
    if (auto problem = Query(db.get(), "PRAGMA quick_check", rows)) {
        return problem;
    }
    // A sound database answers with the single row "ok"; otherwise the rows describe problems, and
    // the first one becomes the reason.
    if (rows.empty() || rows.front() != "ok") {
        return OpenProblem{true, "integrity check failed: " + (rows.empty() ? std::string("no answer") : rows.front())};
    }

    // An in-memory database has no file, so neither a log nor syncing applies to it.
    if (!inMemory) {
        // WAL with synchronous=FULL syncs the log on every commit, so a write that returned
        // survives a power cut. A rollback journal would need EXTRA for the same guarantee.
        std::vector<std::string> mode;
        if (auto problem = Query(db.get(), "PRAGMA journal_mode = WAL", mode)) {
            return problem;
        }
        const bool wal = !mode.empty() && mode.front() == "wal";
        if (!wal) {
            Log::Info("settings store {}: write-ahead log unavailable, using journal mode {}", target,
                      mode.empty() ? std::string("?") : mode.front());
        }
        if (auto problem = Execute(db.get(), wal ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = EXTRA")) {
            return problem;
        }
    }

    // Has to come after the journal mode, which cannot switch to WAL inside a transaction, and
    // before the statements, whose preparation needs the settings table to exist.
    if (auto problem = CheckSchema(db.get())) {
        return problem;
    }

    struct Wanted {
        Statement* slot;
        const char* sql;
    };
    const Wanted wanted[] = {
        {&connection.select, "SELECT kind, int_value, text_value FROM settings WHERE key = ?1"},
        {&connection.upsert,
         "INSERT OR REPLACE INTO settings (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"},
        {&connection.remove, "DELETE FROM settings WHERE key = ?1"},
        {&connection.removeAll, "DELETE FROM settings"},
        {&connection.list, "SELECT key, kind, int_value, text_value FROM settings ORDER BY key"},
    };
    // The order of the result columns in these texts is what the readers' column indexes rely on;
    // select starts with kind, list with key.
    for (const Wanted& item : wanted) {
        auto statement = PrepareStatement(db.get(), item.sql, code);
        if (!statement) {
            return OpenProblem{IsDamage(code), statement.error().message};
        }
        *item.slot = std::move(statement.value());
    }
    connection.db = std::move(db);
    return std::nullopt;
}

// Appends to the file name itself without a separator: "a.db" with "-wal" gives "a.db-wal", the
// name SQLite uses for its log.
std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// Moves a damaged store (and its log) aside under a name that does not overwrite an earlier copy.
Result<std::filesystem::path> SetAside(const std::filesystem::path& path) {
    // If the main file cannot be moved, its companions stay with it and the caller gets the error.
    auto aside = SetFileAside(path);
    if (!aside) return aside;
    std::error_code error;
    // A stale log would otherwise be replayed into the fresh store.
    for (const char* companion : {"-wal", "-journal"}) {
        // The companion takes the new name of the main file plus its old suffix, so the copy set
        // aside still has its log beside it. symlink_status looks at a link itself, so one with a
        // missing target is moved too.
        std::filesystem::path from = WithSuffix(path, companion);
        if (std::filesystem::exists(std::filesystem::symlink_status(from, error))) {
            std::filesystem::rename(from, WithSuffix(*aside, companion), error);
        }
    }
    // This is only the shared-memory index of the log, which SQLite can rebuild, so it is deleted
    // and not kept.
    std::filesystem::remove(WithSuffix(path, "-shm"), error);
    return aside;
}

}  // namespace

struct SettingsStore::Impl {
    // Stays as requested even after a fallback to memory; inMemory tells whether the file is
    // really in use.
    std::filesystem::path path;
    std::optional<std::filesystem::path> setAside;
    bool inMemory = false;
    Connection connection;

    std::string Where() const { return path.empty() ? std::string("(in memory)") : path.string(); }

    // For statements that return no rows, so SQLITE_DONE is the only success. The caller binds the
    // parameters and holds the StatementUse; key serves only the message.
    Result<void> Run(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
        int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) {
            return {};
        }
        std::string message = "settings store " + Where() + ": cannot " + std::string(action) + " '" +
                              std::string(key) + "': " + sqlite3_errmsg(connection.db.get());
        Log::Error("{}", message);
        return MakeError(std::move(message));
    }

    // Replaces the whole row, so a key can change its kind: SetInt("a", 5) followed by
    // SetString("a", "x") leaves kind 1, a NULL int_value and the text "x".
    Result<void> Write(std::string_view key, int kind, std::int64_t number, std::string_view text) {
        if (!connection.upsert) {
            return MakeError("settings store " + Where() + " is not open");
        }
        sqlite3_stmt* statement = connection.upsert.get();
        // Declared before the binding so that the reset runs after Run has built its error
        // message.
        StatementUse use(statement);
        BindText(statement, 1, key);
        sqlite3_bind_int(statement, 2, kind);
        if (kind == kKindInt) {
            sqlite3_bind_int64(statement, 3, number);
            sqlite3_bind_null(statement, 4);
        } else {
            sqlite3_bind_null(statement, 3);
            BindText(statement, 4, text);
        }
        return Run(statement, "save", key);
    }

    // Calls read(statement) when the key exists; false when it does not or the read failed.
    template <typename Read>
    bool Lookup(std::string_view key, Read&& read) const {
        if (!connection.select) {
            return false;
        }
        sqlite3_stmt* statement = connection.select.get();
        StatementUse use(statement);
        BindText(statement, 1, key);
        int code = sqlite3_step(statement);
        // The row is valid only during the callback, since `use` resets the statement on return.
        // read must copy what it keeps and must not look up another key, which would reuse this
        // same statement.
        if (code == SQLITE_ROW) {
            read(statement);
            return true;
        }
        // SQLITE_DONE only means that the key is absent, which is ordinary and not logged.
        if (code != SQLITE_DONE) {
            Log::Error("settings store {}: cannot read '{}': {}", Where(), key, sqlite3_errmsg(connection.db.get()));
        }
        return false;
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
// Moving leaves the source without an impl. The accessors check for that and then act like a store
// that is not open.
SettingsStore::SettingsStore(SettingsStore&& other) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept = default;
SettingsStore::~SettingsStore() = default;

// Returns a store in every outcome it handles: the file, a fresh file after damage, or memory.
// Callers tell them apart through SetAsideFile and IsInMemory.
SettingsStore SettingsStore::Open(const std::filesystem::path& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    const std::string where = path.string();

    std::error_code folderError;
    // A failure here is not final; it is remembered and added to the reason if the database cannot
    // be opened either.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), folderError);
    }

    auto problem = Connect(where, false, impl->connection);
    // Only damage moves the file. One that is merely locked or unreadable stays in place, and this
    // session uses memory.
    if (problem && problem->damaged) {
        Log::Error("settings store {}: damaged: {}", where, problem->reason);
        // Statements left by the failed Connect would keep the old handle, and with it the file,
        // open during the move.
        impl->connection = Connection{};
        auto aside = SetAside(path);
        if (aside) {
            impl->setAside = aside.value();
            Log::Error("settings store {}: kept the damaged file as {} and started an empty store", where,
                       aside->string());
            // The path is free now, so this creates a new database. There is no second round: if
            // it fails too, the store falls back to memory.
            problem = Connect(where, false, impl->connection);
        } else {
            // `problem` is still set, so the damaged file remains where it is and the code below
            // turns to memory.
            Log::Error("settings store {}: {}", where, aside.error().message);
        }
    }
    if (!problem) {
        return SettingsStore(std::move(impl));
    }

    // Nothing usable on disk (for instance the folder is not writable): keep the app running.
    std::string reason = problem->reason;
    if (folderError) {
        reason += " (folder: " + folderError.message() + ")";
    }
    Log::Error("settings store {}: cannot open: {}; settings are kept in memory for this session", where, reason);
    impl->connection = Connection{};
    impl->inMemory = true;
    if (auto memoryProblem = Connect(":memory:", true, impl->connection)) {
        Log::Error("settings store {}: in-memory store failed too: {}", where, memoryProblem->reason);
        // With no statements left, reads give their defaults and writes return an error.
        impl->connection = Connection{};
    }
    return SettingsStore(std::move(impl));
}

SettingsStore SettingsStore::OpenInMemory() {
    auto impl = std::make_unique<Impl>();
    impl->inMemory = true;
    // Each ":memory:" connection is a database of its own, so two such stores share nothing, and
    // the contents end with the store.
    if (auto problem = Connect(":memory:", true, impl->connection)) {
        Log::Error("settings store: in-memory store failed: {}", problem->reason);
        impl->connection = Connection{};
    }
    return SettingsStore(std::move(impl));
}

// A key stored as text also yields the default; nothing is converted, so the text "5" is not read
// as 5.
std::int64_t SettingsStore::GetInt(std::string_view key, std::int64_t defaultValue) const {
    std::int64_t result = defaultValue;
    if (impl) {
        impl->Lookup(key, [&](sqlite3_stmt* statement) {
            if (sqlite3_column_int(statement, 0) == kKindInt) {
                result = sqlite3_column_int64(statement, 1);
            }
        });
    }
    return result;
}

// Values outside the range of int end at its limits instead of wrapping: with a 32-bit int, a
// stored 5000000000 comes back as 2147483647.
int SettingsStore::GetClampedInt(std::string_view key, int defaultValue) const {
    return static_cast<int>(std::clamp<std::int64_t>(GetInt(key, defaultValue), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Lists the settings in key order, with the kind deciding which type the entry's value holds.
std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
    std::vector<Entry> entries;
    if (!impl || !impl->connection.list) return entries;
    sqlite3_stmt* statement = impl->connection.list.get();
    StatementUse use(statement);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        auto column = [&](int index) {
            // The text is fetched before its size, because sqlite3_column_bytes then counts the
            // bytes of that UTF-8 form. Using the size keeps zero bytes inside a value.
            const unsigned char* text = sqlite3_column_text(statement, index);
            return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                                 static_cast<std::size_t>(sqlite3_column_bytes(statement, index)))
                                   : std::string();
        };
        Entry entry{column(0), std::int64_t{0}};
        if (sqlite3_column_int(statement, 1) == kKindText) {
            entry.value = column(3);
        } else {
            entry.value = static_cast<std::int64_t>(sqlite3_column_int64(statement, 2));
        }
        entries.push_back(std::move(entry));
    }
    // The rows read before the failure are still returned, so a caller can get a partial list.
    if (code != SQLITE_DONE) {
        Log::Error("settings store {}: cannot list the keys: {}", impl->Where(),
                   sqlite3_errmsg(impl->connection.db.get()));
    }
    return entries;
}

// Starts from the default and replaces it only when the key holds text; an integer entry is not
// formatted into a string.
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    if (impl) {
        impl->Lookup(key, [&](sqlite3_stmt* statement) {
            if (sqlite3_column_int(statement, 0) == kKindText) {
                const unsigned char* text = sqlite3_column_text(statement, 2);
                int size = sqlite3_column_bytes(statement, 2);
                result.assign(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                              text != nullptr ? static_cast<std::size_t>(size) : 0);
            }
        });
    }
    return result;
}

// True for either kind. A failed read also gives false, with the log as the only sign of the
// difference.
bool SettingsStore::HasKey(std::string_view key) const {
    return impl && impl->Lookup(key, [](sqlite3_stmt*) {});
}

Result<void> SettingsStore::SetInt(std::string_view key, std::int64_t value) {
    if (!impl) {
        return MakeError("settings store is not open");
    }
    return impl->Write(key, kKindInt, value, {});
}

Result<void> SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!impl) {
        return MakeError("settings store is not open");
    }
    return impl->Write(key, kKindText, 0, value);
}

// Deleting a key that does not exist succeeds, since a DELETE that matches no row still ends with
// SQLITE_DONE.
Result<void> SettingsStore::DeleteKey(std::string_view key) {
    if (!impl || !impl->connection.remove) {
        return MakeError("settings store is not open");
    }
    sqlite3_stmt* statement = impl->connection.remove.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    return impl->Run(statement, "delete", key);
}

// Removes the rows but keeps the table and the prepared statements, so the store can be written
// again at once.
Result<void> SettingsStore::DeleteAll() {
    if (!impl || !impl->connection.removeAll) {
        return MakeError("settings store is not open");
    }
    StatementUse use(impl->connection.removeAll.get());
    return impl->Run(impl->connection.removeAll.get(), "delete", "all keys");
}

// The static empty path gives the returned reference something to refer to when there is no impl.
const std::filesystem::path& SettingsStore::FilePath() const {
    static const std::filesystem::path none;
    return impl ? impl->path : none;
}

// A store without an impl counts as in memory, since nothing written to it reaches a file.
bool SettingsStore::IsInMemory() const { return !impl || impl->inMemory; }

// Has a value only if this Open moved a damaged file away, even when the store then ended up in
// memory.
const std::optional<std::filesystem::path>& SettingsStore::SetAsideFile() const {
    static const std::optional<std::filesystem::path> none;
    return impl ? impl->setAside : none;
}

}  // namespace Engine
