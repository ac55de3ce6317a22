#pragma once
// Opens web addresses in the desktop's browser. Addresses come from outside (the remote
// configuration), so only http and https are opened; anything else is refused with an error.
// The desktop opener is installed by the window backend; until then (headless runs, tests) the
// address is only recorded and logged.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Service.h"

namespace Engine {

class Runtime;

class Browser : public Service {
public:
    using Opener = std::function<Result<void>(const std::string& url)>;

    explicit Browser(Runtime&);

    // Refuses a non-web address with "not a web address: <url>" (control characters shown as
    // \xNN) without calling the opener; otherwise returns the opener's error, if any.
    Result<void> OpenUrl(const std::string& url);
    void SetOpener(Opener value) { opener = std::move(value); }
    bool hasOpener() const { return static_cast<bool>(opener); }

    // Every address that was opened (not the refused ones nor those the opener failed on), oldest first.
    const std::vector<std::string>& opened() const { return history; }

    // "http://" or "https://" (any case) and a non-empty host; no spaces or control characters.
    static bool IsWebAddress(const std::string& url);

private:
    Opener opener;
    std::vector<std::string> history;
};

}  // namespace Engine
