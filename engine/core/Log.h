#pragma once
// Diagnostics at info and error level. App output can be switched off as a whole; tests attach a
// capture to read back what was logged.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/Result.h"

namespace Engine::Log {

enum class Level { Info, Error };

// The logger every part of the app writes to.
spdlog::logger& Logger();

// Off drops every line, including errors.
void SetEnabled(bool enabled);
bool IsEnabled();

// "info", "error" or "off"; false for anything else.
bool SetLevelByName(std::string_view name);

// Also writes every line to a file, rotated at 1 MiB with two older files kept.
Result<void> AddFileSink(const std::filesystem::path& path);

template <typename... Args>
void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
    Logger().info(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> format, Args&&... args) {
    Logger().error(format, std::forward<Args>(args)...);
}
inline void Info(std::string_view text) { Logger().info(text); }
inline void Error(std::string_view text) { Logger().error(text); }

struct Line {
    Level level;
    std::string text;
};

// Records every line logged while it lives (thread-safe). Lines are still written to the other sinks.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> Lines() const;
    bool Contains(std::string_view text) const;
    bool Contains(Level level, std::string_view text) const;
    size_t Count(Level level) const;
    // Every line, each as "info <text>" or "error <text>" followed by a newline.
    std::string Text() const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink;
};

}  // namespace Engine::Log
