#pragma once
// The system's share sheet. The desktop has none: the stand-in puts the text on the clipboard (when
// the window backend has installed a clipboard) and reports back in the next frame, the way a
// phone's sheet reports the user's choice.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Service.h"

namespace Engine {

class Runtime;

struct ShareResult {
    std::string result;  // "Shared", "NotShared" or "Unknown"
    std::string target;  // the chosen target ("clipboard"), empty when none
};

class ShareSheet : public Service {
public:
    using Clipboard = std::function<bool(const std::string& text)>;

    explicit ShareSheet(Runtime& runtime);

    // The clipboard gets "<subject>\n<text>", or the text alone when the subject is empty.
    // `done` runs on the main thread at the input step of a later frame than the call's:
    // {"Shared", "clipboard"} when the clipboard took the text, {"NotShared", ""} when it refused,
    // {"Unknown", ""} when no clipboard is installed.
    void Share(std::string subject, std::string text, std::function<void(ShareResult)> done);
    void SetClipboard(Clipboard value) { clipboard = std::move(value); }
    bool hasClipboard() const { return static_cast<bool>(clipboard); }

    void OnFrameStart() override;

    // The last subject and text handed over, for the automation state and tests.
    const std::string& lastSubject() const { return subject; }
    const std::string& lastText() const { return text; }

private:
    struct Pending {
        int64_t frame;  // the frame the share was asked for in
        ShareResult result;
        std::function<void(ShareResult)> done;
    };

    Runtime& runtime;
    Clipboard clipboard;
    std::vector<Pending> pending;
    std::string subject;
    std::string text;
};

}  // namespace Engine
