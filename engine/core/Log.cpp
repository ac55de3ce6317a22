/*
 * Keeps one process-wide spdlog logger and controls what passes through it. The on/off switch and
 * the chosen level are stored apart and merged by ApplyLevel, which has to follow a change to
 * either. File output and captures are extra sinks on that same logger, so they receive only the
 * lines its level lets through.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace Engine::Log {

namespace {

struct State {
    std::shared_ptr<spdlog::logger> logger;
    spdlog::level::level_enum level = spdlog::level::info;
    bool enabled = true;
};

// Built on first use, so logging also works from the constructors of other static objects.
State& GetState() {
    static State state = [] {
        State s;
        s.logger = std::make_shared<spdlog::logger>("dorvane", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        s.logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        s.logger->set_level(spdlog::level::info);
        return s;
    }();
    return state;
}

// With the level at err, switching off sets the logger to off, and switching on again brings back
// err rather than info.
void ApplyLevel() {
    State& s = GetState();
    s.logger->set_level(s.enabled ? s.level : spdlog::level::off);
}

}  // namespace

spdlog::logger& Logger() { return *GetState().logger; }

void SetEnabled(bool enabled) {
    GetState().enabled = enabled;
    ApplyLevel();
}

bool IsEnabled() { return GetState().enabled; }

bool SetLevelByName(std::string_view name) {
    State& s = GetState();
    if (name == "info") {
        s.level = spdlog::level::info;
    } else if (name == "error") {
        s.level = spdlog::level::err;
    } else if (name == "off") {
        s.level = spdlog::level::off;
    } else {
        return false;
    }
    ApplyLevel();
    return true;
}

Result<void> AddFileSink(const std::filesystem::path& path) {
    try {
        // The constructor opens the file and throws if it cannot, so on failure the logger's sinks
        // are unchanged.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), 1024 * 1024, 2);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        Logger().sinks().push_back(std::move(sink));
        // Flushing at info and above writes each line out at once instead of leaving it in a
        // buffer that a crash would lose.
        Logger().flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& failure) {
        return MakeError(std::string("cannot write the log file: ") + failure.what());
    }
    return {};
}

class Capture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Returns a copy, so callers can walk the lines while other threads keep logging.
    std::vector<Line> Snapshot() {
        std::lock_guard lock(mutex_);
        return lines;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        lines.clear();
    }

protected:
    // base_sink already holds mutex_ when it calls this; locking it again here would deadlock.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // There are only two levels to report: a warning is recorded as Info, a critical line as
        // Error.
        Level level = msg.level >= spdlog::level::err ? Level::Error : Level::Info;
        lines.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<Line> lines;
};

Capture::Capture() : sink(std::make_shared<Sink>()) { Logger().sinks().push_back(sink); }

Capture::~Capture() {
    auto& sinks = Logger().sinks();
    // Matches by pointer, so other captures and the file sink stay attached.
    std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(sink));
}

std::vector<Line> Capture::Lines() const { return sink->Snapshot(); }

bool Capture::Contains(std::string_view text) const {
    for (const Line& line : sink->Snapshot()) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

bool Capture::Contains(Level level, std::string_view text) const {
    for (const Line& line : sink->Snapshot()) {
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

size_t Capture::Count(Level level) const {
    size_t count = 0;
    for (const Line& line : sink->Snapshot()) count += line.level == level ? 1 : 0;
    return count;
}

std::string Capture::Text() const {
    std::string text;
    for (const Line& line : sink->Snapshot()) {
        text += line.level == Level::Error ? "error " : "info ";
        text += line.text;
        text += '\n';
    }
    return text;
}

void Capture::Clear() { sink->Reset(); }

}  // namespace Engine::Log
