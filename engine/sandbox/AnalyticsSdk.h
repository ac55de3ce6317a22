#pragma once
// The analytics SDK (GameAnalytics), as a local stand-in: initialise, then progression events
// with a status and one progression name. Each call appends one JSON line to the event file (in
// the app's data folder, wired by the app), so a person or a test can read what was sent.
// Events sent before Initialize are dropped, as the real SDK drops them.

#include <filesystem>
#include <string>

#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}

namespace Engine::Sandbox {

// The SDK's values.
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ProgressionStatusName(GAProgressionStatus status);  // "Start", "Complete", "Fail", "Undefined"

class AnalyticsSdk : public Service {
public:
    static constexpr const char* kEventFileName = "analytics_events.jsonl";

    explicit AnalyticsSdk(Runtime& runtime) : runtime(runtime) {}

    // Where the lines go; empty (the default) or `enabled` false: nowhere.
    void SetEventFile(std::filesystem::path path) { file = std::move(path); }
    const std::filesystem::path& eventFile() const { return file; }
    bool enabled = true;

    void Initialize();
    bool initialized() const { return isInitialized; }
    void AddProgressionEvent(GAProgressionStatus status, const std::string& progression01);
    // Events accepted since the start (written or not).
    int eventCount() const { return events; }

private:
    void Append(const std::string& line);

    Runtime& runtime;
    std::filesystem::path file;
    bool isInitialized = false;
    bool writeFailed = false;
    int events = 0;
};

// The text as a JSON string, quotes included.
std::string JsonQuoted(const std::string& text);

}  // namespace Engine::Sandbox
