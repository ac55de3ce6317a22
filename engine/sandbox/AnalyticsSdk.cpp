/*
 * Records analytics calls in the log and as JSON lines in a local file. Initialize has to come
 * first: until it has run, progression events are logged as errors and neither counted nor
 * written. An accepted call builds its JSON object as text, with the caller's name passed through
 * JsonQuoted, and Append opens the file, adds the line and closes it again.
 */
#include "engine/sandbox/AnalyticsSdk.h"

#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine::Sandbox {

const char* ProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
        case GAProgressionStatus::Undefined:
        default:
            return "Undefined";
    }
}

std::string JsonQuoted(const std::string& text) {
    std::string out = "\"";
    // The unsigned type matters: bytes from 0x80 up, as in UTF-8 text, would be negative in a
    // signed char, pass the `< 0x20` test and be escaped.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void AnalyticsSdk::Initialize() {
    if (isInitialized) {
        Log::Info("[sandbox analytics] already initialised");
        return;
    }
    isInitialized = true;
    Log::Info("[sandbox analytics] initialised");
    Append("{\"event\":\"initialize\",\"time\":" + std::to_string(runtime.time().time) + "}");
}

void AnalyticsSdk::AddProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
    if (!isInitialized) {
        Log::Error("[sandbox analytics] progression event {} dropped: not initialised", progression01);
        return;
    }
    ++events;
    Log::Info("[sandbox analytics] progression {} {}", ProgressionStatusName(status), progression01);
    Append("{\"event\":\"progression\",\"status\":\"" + std::string(ProgressionStatusName(status)) +
           "\",\"progression01\":" + JsonQuoted(progression01) + ",\"time\":" + std::to_string(runtime.time().time) +
           "}");
}

void AnalyticsSdk::Append(const std::string& line) {
    if (!enabled || file.empty()) return;
    // Append mode keeps the lines of earlier runs; binary mode keeps '\n' a single byte on every
    // platform.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Pushes the buffered line out before the state is tested; otherwise a failed write would
    // surface only in the destructor, after the check.
    out.flush();
    if (!out) {
        // Once: a full disk must not fill the log as well.
        if (!writeFailed) Log::Error("[sandbox analytics] cannot append to {}", file.string());
        writeFailed = true;
    }
}

}  // namespace Engine::Sandbox
