#pragma once
// The app's persisted key-value store: integers and strings under string keys, kept in SQLite.
//
// A key holds one value of one kind. Writing an int over a string key (or the reverse) replaces
// the value and its kind. Reading a key as the other kind returns the default; values are never
// converted between kinds.
//
// Every write is committed and synced to disk before it returns. Open() never fails: a damaged
// file is kept aside as "<name>.corrupt-<timestamp>" and a fresh store takes its place; when no
// file can be used at all the store lives in memory for this session (IsInMemory()).
// Meant for one thread; several stores on the same file in one process see each other's writes.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

// A stored counter one up, staying at the largest int instead of wrapping.
constexpr int CountUp(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

class SettingsStore {
public:
    static SettingsStore Open(const std::filesystem::path& path);
    static SettingsStore OpenInMemory();

    SettingsStore(SettingsStore&& other) noexcept;
    SettingsStore& operator=(SettingsStore&& other) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0) const;
    // The integer narrowed to int, a value outside int's range clamped to its nearer end: the file
    // can hold anything, and a wrapped value would pass for a real one.
    int GetClampedInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;

    Result<void> SetInt(std::string_view key, std::int64_t value);
    Result<void> SetString(std::string_view key, std::string_view value);
    Result<void> DeleteKey(std::string_view key);
    Result<void> DeleteAll();

    // Every key with its value, in key order (for state dumps and diagnostics).
    struct Entry {
        std::string key;
        std::variant<std::int64_t, std::string> value;
    };
    std::vector<Entry> Entries() const;

    // The file asked for in Open(); empty for OpenInMemory().
    const std::filesystem::path& FilePath() const;
    // True when no file could be used and settings will be lost at exit.
    bool IsInMemory() const;
    // Where a damaged file found at Open() was moved, if that happened.
    const std::optional<std::filesystem::path>& SetAsideFile() const;

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
