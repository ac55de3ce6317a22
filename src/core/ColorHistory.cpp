/*
 * Maintains a short list of distinct colours and mirrors it to the preferences as text. Awake
 * reads the text back, Add and Clear rewrite it after each change, and Pick hands an entry to the
 * colour controller without reordering the list. Equality is judged on the 8-bit form, the same
 * precision the stored text has.
 */
#include "core/ColorHistory.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/ColorController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"

namespace Main::Controller {

namespace {

std::optional<Engine::Color> ParseHex(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour and eight overwrite it.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t n = 0; n < text.size() / 2; ++n) {
        unsigned value = 0;
        const char* first = text.data() + 2 * n;
        auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at the first character that is not a hex digit: "1G" reads as 1 with
        // end one short, so the end check is what rejects it.
        if (error != std::errc() || end != first + 2) return std::nullopt;
        bytes[n] = uint8_t(value);
    }
    return Engine::Color::FromColor32({bytes[0], bytes[1], bytes[2], bytes[3]});
}

// Two colours whose floats differ slightly can print the same hex. Comparing bytes keeps such a
// pair out of the list, which matters because FromText refuses a text with duplicates.
bool SameHex(Engine::Color a, Engine::Color b) { return a.ToColor32() == b.ToColor32(); }

}  // namespace

void ColorHistory::Awake() {
    std::string stored = runtime().GetService<Engine::Platform>().prefs().GetString(kKey);
    if (stored.empty()) return;
    if (auto read = FromText(stored)) {
        entries = std::move(*read);
    } else {
        Engine::Log::Error("the stored colour history is damaged; starting with an empty one");
    }
    ++changes;
}

void ColorHistory::Add(Engine::Color used) {
    // Removing the old entry before inserting is what moves a reused colour to the front, and it
    // keeps a full list from losing its oldest entry in that case.
    std::erase_if(entries, [&](const Engine::Color& c) { return SameHex(c, used); });
    entries.insert(entries.begin(), used);
    if (entries.size() > kSize) entries.resize(kSize);
    ++changes;
    Save();
}

bool ColorHistory::Pick(int n) {
    if (n < 0 || size_t(n) >= entries.size() || !color) return false;
    Engine::Color picked = entries[size_t(n)];
    color->UpdateCurrentColor(picked);
    color->ShowInPicker(picked);
    return true;
}

void ColorHistory::Clear() {
    entries.clear();
    ++changes;
    Save();
}

void ColorHistory::Save() { runtime().GetService<Engine::Platform>().StorePref(kKey, ToText(entries)); }

std::string ColorHistory::Hex(Engine::Color c) {
    Engine::Color32 bytes = c.ToColor32();
    // Nine characters for "#RRGGBBAA" and the terminating null.
    char text[10];
    if (bytes.a == 255) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", bytes.r, bytes.g, bytes.b);
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", bytes.r, bytes.g, bytes.b, bytes.a);
    }
    return text;
}

std::string ColorHistory::ToText(const std::vector<Engine::Color>& colors) {
    std::string text;
    for (const Engine::Color& c : colors) {
        if (!text.empty()) text += ',';
        text += Hex(c);
    }
    return text;
}

std::optional<std::vector<Engine::Color>> ColorHistory::FromText(std::string_view text) {
    std::vector<Engine::Color> read;
    // An empty text is a valid empty list, but an empty piece is not: "#112233," leaves nothing
    // after its comma, and ParseHex rejects that.
    if (text.empty()) return read;
    while (true) {
        size_t comma = text.find(',');
        auto parsed = ParseHex(text.substr(0, comma));
        // The size is tested before the new entry is added, so 16 entries pass and a 17th rejects
        // the whole text.
        if (!parsed || read.size() == kSize) return std::nullopt;
        for (const Engine::Color& c : read) {
            if (SameHex(c, *parsed)) return std::nullopt;
        }
        read.push_back(*parsed);
        if (comma == std::string_view::npos) return read;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace Main::Controller
