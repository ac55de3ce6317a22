/*
 * Turns the text of a script into a list of typed actions, without carrying any of them out.
 * ParseScript cuts the text into lines, and ParseLine looks up each line's first word in kSyntax
 * and hands the rest to that row's parser, which checks counts and ranges and builds a
 * ScriptAction. While parsing, words are views into the script text; the names, texts and paths in
 * a finished action are copies of their own. Errors travel back as Results, and the first bad line
 * ends the parse with its name and line number in front.
 */
#include "engine/automation/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/OperationRegistry.h"
#include "engine/platform/FileIo.h"

namespace Engine {

namespace {

// A carriage return is not a blank here; ParseScript takes it off the line end itself.
constexpr std::string_view kBlanks = " \t";

// Returns a view into the same text, so it lives no longer than that text. A text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The first word of a text that starts with one, and what follows the one blank after it (none
// when the word ends the text).
struct Split {
    std::string_view word;
    // An absent rest and an empty one differ: "type" leaves none, "type " leaves an empty view.
    std::optional<std::string_view> rest;
};

// Only one blank is consumed, so further ones stay in the rest: "type  hi" with two blanks gives
// "type" and " hi". Commands that take text as written depend on this.
Split SplitWord(std::string_view text) {
    size_t end = text.find_first_of(kBlanks);
    if (end == std::string_view::npos) return {text, std::nullopt};
    // When the blank is the last character, end + 1 equals the size, which substr accepts and
    // answers with an empty view.
    return {text.substr(0, end), text.substr(end + 1)};
}

// A run of blanks separates as one, so no word is ever empty.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(kBlanks, at)) != std::string_view::npos) {
        // The last word has no blank after it; npos is the largest size_t, so min turns it into
        // the end of the text.
        size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole word must be the number: "12px" stops at the p and is refused, as is "2.5" for an int.
// Values too large for the type come back as an error code and are refused too.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view word) {
    Number value{};
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        // from_chars reads "inf" and "nan" as numbers. NaN must stop here, because the callers'
        // range checks compare with < and >, which are both false for it.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Built by appends: GCC 12's -Wrestrict misfires on the operator+ chain.
std::string Quoted(std::string_view word) {
    std::string quoted;
    quoted.reserve(word.size() + 2);
    quoted.append(1, '\'').append(word).append(1, '\'');
    return quoted;
}

// One line's arguments, as the command's parser sees them.
struct Arguments {
    // All three members view the line being parsed, so a parser must copy whatever its action
    // keeps.
    std::string_view command;
    std::vector<std::string_view> words;
    std::optional<std::string_view> rest;  // after the one blank that follows the command
};

using Parsed = Result<ScriptAction>;

// One row of the command table. The usage text is passed into the parser, so its error shows the
// same wording as the table.
struct Syntax {
    std::string_view name;
    std::string_view usage;
    std::function<Parsed(const Arguments&, std::string_view usage)> parse;
};

Error Usage(std::string_view usage) { return MakeError("usage: " + std::string(usage)); }

// "1e+06" rather than "1000000.000000".
std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Reads words[first] and words[first + 1] without checking that they exist; the caller must have
// checked the word count. A drag calls it with 0 for the start and 2 for the end.
Result<glm::vec2> Point(const Arguments& args, size_t first) {
    for (size_t k = first; k < first + 2; ++k) {
        auto value = ParseNumber<float>(args.words[k]);
        if (!value) {
            return MakeError(std::string(args.command) + " needs pixel coordinates, got " + Quoted(args.words[k]));
        }
        // The limit itself is allowed, on either side of zero.
        if (std::fabs(*value) > kMaxScriptCoordinate) {
            return MakeError(std::string(args.command) + " needs pixel coordinates from -" +
                             NumberText(kMaxScriptCoordinate) + " to " + NumberText(kMaxScriptCoordinate) + ", got " +
                             Quoted(args.words[k]));
        }
    }
    // The loop has already parsed both words, so neither optional can be empty here.
    return glm::vec2(*ParseNumber<float>(args.words[first]), *ParseNumber<float>(args.words[first + 1]));
}

// Three outcomes: no words succeed with an empty optional, two words give a point, and any other
// count is a usage error. Callers test the outer Result first, then pass the inner optional on as
// it is.
Result<std::optional<glm::vec2>> OptionalPoint(const Arguments& args, std::string_view usage) {
    if (args.words.empty()) return std::optional<glm::vec2>();
    if (args.words.size() != 2) return Usage(usage);
    auto point = Point(args, 0);
    if (!point) return point.error();
    return std::optional<glm::vec2>(*point);
}

// Paths and names take the rest of the line, so that they may hold blanks; blanks around them are
// almost always an editing accident.
Result<std::string_view> RestOfLine(const Arguments& args, std::string_view usage) {
    // A missing rest is treated like a blank one, and both end in the usage error.
    std::string_view rest = Trim(args.rest.value_or(""));
    if (rest.empty()) return Usage(usage);
    return rest;
}

Parsed ParseFrames(const Arguments& args, std::string_view usage) {
    if (args.words.size() != 1) return Usage(usage);
    auto count = ParseNumber<int>(args.words[0]);
    if (!count || *count < 0) return MakeError("frames needs a whole number >= 0, got " + Quoted(args.words[0]));
    return ScriptAction(Command::Frames{*count});
}

Parsed ParseWait(const Arguments& args, std::string_view usage) {
    if (args.words.size() != 1) return Usage(usage);
    auto seconds = ParseNumber<double>(args.words[0]);
    // Zero is accepted. The test for a missing value has to come first, as the others dereference
    // it.
    if (!seconds || *seconds < 0.0) {
        return MakeError("wait needs a number of seconds >= 0, got " + Quoted(args.words[0]));
    }
    if (*seconds > kMaxScriptSeconds) {
        return MakeError("wait needs at most " + NumberText(kMaxScriptSeconds) + " seconds, got " +
                         Quoted(args.words[0]));
    }
    return ScriptAction(Command::Wait{*seconds});
}

Parsed ParsePress(const Arguments& args, std::string_view usage) {
    auto at = OptionalPoint(args, usage);
    if (!at) return at.error();
    return ScriptAction(Command::Press{*at});
}

Parsed ParseTap(const Arguments& args, std::string_view usage) {
    auto at = OptionalPoint(args, usage);
    if (!at) return at.error();
    return ScriptAction(Command::Tap{*at});
}

Parsed ParseMove(const Arguments& args, std::string_view usage) {
    if (args.words.size() != 2) return Usage(usage);
    auto to = Point(args, 0);
    if (!to) return to.error();
    return ScriptAction(Command::Move{*to});
}

Parsed ParseRelease(const Arguments& args, std::string_view usage) {
    if (!args.words.empty()) return Usage(usage);
    return ScriptAction(Command::Release{});
}

// Shared by the three drag commands, which differ only in the button number they pass: 0, 1 or 2.
Parsed ParseDragWith(const Arguments& args, std::string_view usage, int button) {
    if (args.words.size() != 4 && args.words.size() != 5) return Usage(usage);
    auto from = Point(args, 0);
    if (!from) return from.error();
    auto to = Point(args, 2);
    if (!to) return to.error();
    // Without a fifth word, steps keeps the default that Drag declares.
    Command::Drag drag{*from, *to};
    if (args.words.size() == 5) {
        auto steps = ParseNumber<int>(args.words[4]);
        if (!steps || *steps < 1) {
            return MakeError("drag needs a whole number of steps >= 1, got " + Quoted(args.words[4]));
        }
        if (*steps > kMaxDragSteps) {
            return MakeError("drag needs at most " + std::to_string(kMaxDragSteps) + " steps, got " +
                             Quoted(args.words[4]));
        }
        drag.steps = *steps;
    }
    drag.button = button;
    return ScriptAction(drag);
}

Parsed ParseDrag(const Arguments& args, std::string_view usage) { return ParseDragWith(args, usage, 0); }
Parsed ParseRightDrag(const Arguments& args, std::string_view usage) { return ParseDragWith(args, usage, 1); }
Parsed ParseMiddleDrag(const Arguments& args, std::string_view usage) { return ParseDragWith(args, usage, 2); }

Parsed ParseScroll(const Arguments& args, std::string_view usage) {
    if (args.words.size() != 1) return Usage(usage);
    auto notches = ParseNumber<float>(args.words[0]);
    if (!notches) return MakeError("scroll needs a number of notches, got " + Quoted(args.words[0]));
    if (std::fabs(*notches) > kMaxScrollNotches) {
        return MakeError("scroll needs at most " + NumberText(kMaxScrollNotches) + " notches either way, got " +
                         Quoted(args.words[0]));
    }
    return ScriptAction(Command::Scroll{*notches});
}

// The name is the rest of the line, so it may hold blanks, unlike in wait-for-widget, where a
// second word is the time.
Parsed ParseTapWidget(const Arguments& args, std::string_view usage) {
    auto name = RestOfLine(args, usage);
    if (!name) return name.error();
    return ScriptAction(Command::TapWidget{std::string(*name)});
}

Parsed ParseWaitForWidget(const Arguments& args, std::string_view usage) {
    if (args.words.empty() || args.words.size() > 2) return Usage(usage);
    Command::WaitForWidget wait{std::string(args.words[0])};
    if (args.words.size() == 2) {
        auto seconds = ParseNumber<double>(args.words[1]);
        // Zero is refused here, though wait accepts it.
        if (!seconds || *seconds <= 0.0) {
            return MakeError("wait-for-widget needs a number of seconds > 0, got " + Quoted(args.words[1]));
        }
        if (*seconds > kMaxScriptSeconds) {
            return MakeError("wait-for-widget needs at most " + NumberText(kMaxScriptSeconds) + " seconds, got " +
                             Quoted(args.words[1]));
        }
        wait.seconds = *seconds;
    }
    return ScriptAction(std::move(wait));
}

// Only the form and the sign of the numbers are checked; neither the part's name nor its size is
// looked up while parsing.
Parsed ParsePointTile(const Arguments& args, std::string_view usage) {
    if (args.words.size() != 3) return Usage(usage);
    int tile[2] = {};
    for (int k = 0; k < 2; ++k) {
        auto value = ParseNumber<int>(args.words[1 + k]);
        if (!value || *value < 0) {
            return MakeError("point-tile needs whole tile numbers >= 0, got " + Quoted(args.words[1 + k]));
        }
        tile[k] = *value;
    }
    return ScriptAction(Command::PointTile{std::string(args.words[0]), tile[0], tile[1]});
}

Parsed ParsePointTexel(const Arguments& args, std::string_view usage) {
    if (args.words.size() != 2) return Usage(usage);
    int texel[2] = {};
    for (int k = 0; k < 2; ++k) {
        auto value = ParseNumber<int>(args.words[k]);
        if (!value || *value < 0) {
            return MakeError("point-texel needs whole texel numbers >= 0, got " + Quoted(args.words[k]));
        }
        texel[k] = *value;
    }
    return ScriptAction(Command::PointTexel{texel[0], texel[1]});
}

Parsed ParseKey(const Arguments& args, std::string_view usage) {
    if (args.words.empty() || args.words.size() > 2) return Usage(usage);
    auto key = KeyFromName(args.words[0]);
    if (!key) return MakeError("unknown key " + Quoted(args.words[0]));
    KeyAction action = KeyAction::Tap;
    if (args.words.size() == 2) {
        std::string_view word = args.words[1];
        if (word == "down") {
            action = KeyAction::Down;
        } else if (word == "up") {
            action = KeyAction::Up;
        } else if (word != "tap") {
            return MakeError("key action must be down, up or tap, got " + Quoted(word));
        }
    }
    return ScriptAction(Command::Key{*key, action});
}

Parsed ParseType(const Arguments& args, std::string_view usage) {
    // Typed text is taken as written, blanks included.
    if (!args.rest || args.rest->empty()) return Usage(usage);
    return ScriptAction(Command::Type{std::string(*args.rest)});
}

Parsed ParseCall(const Arguments& args, std::string_view usage) {
    if (args.words.empty()) return Usage(usage);
    // A word exists, so the rest exists and holds a non-blank, and neither the dereference nor the
    // search can fail. The rest is split again instead of using words, to keep the argument's own
    // blanks: "call Cape.NewSetup a  b" gives the argument "a  b".
    Split split = SplitWord(args.rest->substr(args.rest->find_first_not_of(kBlanks)));
    if (!OperationRegistry::IsValidName(split.word)) {
        return MakeError("not an operation name (Class.Operation): " + Quoted(split.word));
    }
    Command::Call call{std::string(split.word), std::nullopt};
    // A blank after the name with nothing behind it counts as no argument, not as an empty one.
    if (split.rest && !split.rest->empty()) call.argument = std::string(*split.rest);
    return ScriptAction(std::move(call));
}

Parsed ParsePickFile(const Arguments& args, std::string_view usage) {
    auto path = RestOfLine(args, usage);
    if (!path) return path.error();
    // Only the exact word means cancelling; a file of that name can still be given as "./cancel".
    if (*path == "cancel") return ScriptAction(Command::PickFile{std::nullopt});
    return ScriptAction(Command::PickFile{std::filesystem::path(*path)});
}

Parsed ParseScreenshot(const Arguments& args, std::string_view usage) {
    auto path = RestOfLine(args, usage);
    if (!path) return path.error();
    return ScriptAction(Command::Screenshot{std::filesystem::path(*path)});
}

Parsed ParseDump(const Arguments& args, std::string_view usage) {
    auto path = RestOfLine(args, usage);
    if (!path) return path.error();
    // A lone dash gives an action without a path; a file of that name can be written "./-".
    if (*path == "-") return ScriptAction(Command::Dump{std::nullopt});
    return ScriptAction(Command::Dump{std::filesystem::path(*path)});
}

Parsed ParseQuit(const Arguments& args, std::string_view usage) {
    if (!args.words.empty()) return Usage(usage);
    return ScriptAction(Command::Quit{});
}

// Searched from the top for an exact, case-sensitive name. A new command needs a row here besides
// its parser.
const Syntax kSyntax[] = {
    {"frames", "frames N", ParseFrames},
    {"wait", "wait SECONDS", ParseWait},
    {"press", "press [X Y]", ParsePress},
    {"move", "move X Y", ParseMove},
    {"release", "release", ParseRelease},
    {"tap", "tap [X Y]", ParseTap},
    {"drag", "drag X1 Y1 X2 Y2 [STEPS]", ParseDrag},
    {"right-drag", "right-drag X1 Y1 X2 Y2 [STEPS]", ParseRightDrag},
    {"middle-drag", "middle-drag X1 Y1 X2 Y2 [STEPS]", ParseMiddleDrag},
    {"scroll", "scroll DY", ParseScroll},
    {"tap-widget", "tap-widget NAME", ParseTapWidget},
    {"wait-for-widget", "wait-for-widget NAME [SECONDS]", ParseWaitForWidget},
    {"point-tile", "point-tile PART I J", ParsePointTile},
    {"point-texel", "point-texel X Y", ParsePointTexel},
    {"key", "key NAME [down|up|tap]", ParseKey},
    {"type", "type TEXT", ParseType},
    {"call", "call Class.Operation [ARG]", ParseCall},
    {"pick-file", "pick-file PATH|cancel", ParsePickFile},
    {"screenshot", "screenshot FILE", ParseScreenshot},
    {"dump", "dump FILE|-", ParseDump},
    {"quit", "quit", ParseQuit},
};

// Expects a line that starts with a non-blank, as ParseScript passes it; a leading blank would
// make the command word empty and so unknown.
Parsed ParseLine(std::string_view line) {
    Split split = SplitWord(line);
    Arguments args{split.word, Words(split.rest.value_or("")), split.rest};
    for (const Syntax& syntax : kSyntax) {
        if (syntax.name == split.word) return syntax.parse(args, syntax.usage);
    }
    return MakeError("unknown command " + Quoted(split.word));
}

}  // namespace

// Yields either every command or an error, never part of a script. A text without commands gives
// an empty list, not an error.
Result<Script> ParseScript(std::string_view text, std::string name) {
    Script script{std::move(name), {}};
    int lineNumber = 0;
    size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline ends at the text's size; at then becomes size + 1 and the
        // loop stops.
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the file.
        ++lineNumber;
        // Lets files with CRLF line ends through; otherwise an empty line would hold a lone
        // carriage return and be taken for a command.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(kBlanks);
        // A # starts a comment only as the first non-blank, so "type #1" still types it.
        if (first == std::string_view::npos || line[first] == '#') continue;
        // Paths and texts go on to C strings, which a NUL byte would cut short.
        auto action = line.find('\0') == std::string_view::npos
                          ? ParseLine(line.substr(first))
                          : Parsed(MakeError("a NUL byte at column " + std::to_string(line.find('\0') + 1)));
        if (!action) return MakeError(script.name + ":" + std::to_string(lineNumber) + ": " + action.error().message);
        script.commands.push_back({lineNumber, std::move(*action)});
    }
    return script;
}

// The file's path becomes the script's name and so the start of its parse errors. A failed read is
// passed on unchanged, without a line number.
Result<Script> LoadScript(const std::filesystem::path& file) {
    auto text = ReadTextFile(file, kMaxScriptBytes);
    if (!text) return text.error();
    return ParseScript(*text, file.string());
}

}  // namespace Engine
