#pragma once
// The system's share sheet. The desktop has none: the stand-in puts the text on the clipboard (when
// the window backend has installed a clipboard) and reports back in the next frame, the way a
// phone's sheet reports the user's choice.

#include <functional>
#include <string>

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

    // `done` runs on the main thread in a later frame.
    void Share(std::string subject, std::string text, std::function<void(ShareResult)> done);
    void SetClipboard(Clipboard value) { clipboard = std::move(value); }

    // The last subject and text handed over, for the automation state and tests.
    const std::string& lastSubject() const { return subject; }
    const std::string& lastText() const { return text; }

private:
    Runtime& runtime;
    Clipboard clipboard;
    std::string subject;
    std::string text;
};

}  // namespace Engine
