#include "app/SimDriver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/AndroidMethod.h"
#include "app/FloatText.h"
#include "app/SimState.h"
#include "engine/Android.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/ErrorGuard.h"
#include "engine/Utf8.h"
#include "engine/World.h"
#include "frontend/InputBindings.h"
#include "frontend/InputRouter.h"
#include "frontend/ObjectPath.h"
#include "frontend/Screen.h"

namespace app {
namespace {

// Splits off the first word; the rest keeps its inner spaces.
std::pair<std::string, std::string> FirstWord(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {"", ""};
    const std::size_t end = text.find_first_of(" \t", start);
    if (end == std::string::npos) return {text.substr(start), ""};
    const std::size_t rest = text.find_first_not_of(" \t", end);
    return {text.substr(start, end - start), rest == std::string::npos ? "" : text.substr(rest)};
}

bool ParseFloat(const std::string& text, float& value) {
    return ReadFloat(text, value) && std::isfinite(value) && value >= 0;
}

bool ParseCount(const std::string& text, long& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// How many `repeat N` a command starts with: `repeat 2 repeat 3 frame 0.1` holds one more.
int RepeatsIn(std::string command) {
    int repeats = 0;
    while (true) {
        auto [word, rest] = FirstWord(command);
        if (word != "repeat") return repeats;
        auto [countText, repeated] = FirstWord(rest);
        long count = 0;
        if (!ParseCount(countText, count) || repeated.empty()) return repeats;
        ++repeats;
        command = std::move(repeated);
    }
}

// Follows a dotted path ("character.levels.speed", "android.-1.method") into a JSON value.
const nlohmann::json* Lookup(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* current = &root;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t dot = path.find('.', start);
        const std::string key =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (current->is_object()) {
            auto it = current->find(key);
            if (it == current->end()) return nullptr;
            current = &*it;
        } else if (current->is_array()) {
            long index = 0;
            auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
            if (error != std::errc() || end != key.data() + key.size()) return nullptr;
            if (index < 0) index += static_cast<long>(current->size());
            if (index < 0 || index >= static_cast<long>(current->size())) return nullptr;
            current = &(*current)[static_cast<std::size_t>(index)];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return current;
}

// Numbers compare as the 32-bit floats the game computes with; everything else exactly.
bool SameValue(const nlohmann::json& actual, const nlohmann::json& expected) {
    if (actual.is_number() && expected.is_number()) {
        return static_cast<float>(actual.get<double>()) ==
               static_cast<float>(expected.get<double>());
    }
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (!SameValue(actual[i], expected[i])) return false;
        }
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        if (actual.size() != expected.size()) return false;
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key) || !SameValue(actual[key], value)) return false;
        }
        return true;
    }
    return actual == expected;
}

// JSON for the terminal: a broken string can never make the output throw.
std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

SimDriver::SimDriver(engine::Engine& engine, std::ostream& out)
    : m_engine(engine), m_out(out), m_screen(engine.GetWorld()), m_router(m_screen) {}

bool SimDriver::Run(std::istream& script, const std::function<void()>& afterLine) {
    // Whoever feeds the script line by line (a test, a person) sees each answer at once.
    const auto answered = [&] {
        m_out.flush();
        if (afterLine) afterLine();
    };
    std::string line;
    while (NextLine(script, line)) {
        RunLine(line);
        answered();
        // Nobody reads the answers any more (a pipe whose reader went): playing on would be
        // playing blind.
        if (!m_out) {
            m_outputClosed = true;
            return m_failedExpectations == 0;
        }
    }
    if (m_blockDepth > 0) {
        m_line = m_blockLine;
        Error("repeat: the block has no \"end\"; it did not run");
        answered();
    }
    return m_failedExpectations == 0;
}

bool SimDriver::NextLine(std::istream& script, std::string& line) {
    line.clear();
    std::streambuf& in = *script.rdbuf();
    bool tooLong = false;
    bool any = false;
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
        any = true;
        if (c == '\n') break;
        if (line.size() < kLongestLine) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    if (!any) {
        script.setstate(std::ios::eofbit);
        return false;
    }
    if (!tooLong) return true;
    // Said under the line's own number; it then goes on as a blank line, which counts it.
    ++m_line;
    Error("longer than " + std::to_string(kLongestLine) + " bytes; not run");
    --m_line;
    line.clear();
    return true;
}

void SimDriver::Finish() {
    if (m_ended) return;
    m_engine.NotifyApplicationQuit();
    m_ended = "the application has been closed";
}

// Names and texts from the script are echoed with their control characters and broken bytes
// escaped: nothing a script holds can reach the terminal as a control sequence.
void SimDriver::Error(const std::string& message) {
    ++m_errors;
    m_out << Dump({{"error",
                    engine::Utf8::Printable("line " + std::to_string(m_line) + ": " + message)}})
          << '\n';
}

// The game ends the application by asking the Android side to quit (退出游戏 on the start
// screen or the pause panel); a phone would then end it. Said once, after the command.
void SimDriver::NoticeTheEnd() {
    const engine::RecordingJavaBridge* recorder = engine::Android::Recorder();
    if (m_ended || !recorder) return;
    const auto& calls = recorder->Calls();
    for (; m_callsSeen < calls.size(); ++m_callsSeen) {
        if (calls[m_callsSeen].method != SignatureOf(AndroidMethod::ADShowQuit).name) continue;
        m_ended = "the application has ended";
        m_out << Dump({{"ended", "line " + std::to_string(m_line) +
                                     ": the game asked the Android side to quit; the "
                                     "application has ended (state, prefs and expect still "
                                     "work)"}})
              << '\n';
        return;
    }
}

void SimDriver::RunLine(const std::string& raw) {
    ++m_line;
    Execute(raw);
}

void SimDriver::Execute(const std::string& raw) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!engine::Utf8::IsValid(line)) return Error("not UTF-8, not run: " + line);
    const auto [command, rest] = FirstWord(line);
    if (command.empty() || command.front() == '#') return;
    if (CollectBlockLine(command, rest, line)) return;
    if (m_ended && command != "prefs" && command != "state" && command != "expect") {
        Error(command + ": " + *m_ended);
        return;
    }
    if (m_observer && command != "repeat") m_observer(line);
    RunCommand(command, rest);
    NoticeTheEnd();
}

void SimDriver::RunCommand(const std::string& command, const std::string& rest) {
    if (command == "frame") {
        float seconds = 0;
        if (!ParseFloat(rest, seconds)) return Error("frame: bad number \"" + rest + "\"");
        Frames(1, seconds);
    } else if (command == "frames") {
        const auto [countText, secondsText] = FirstWord(rest);
        long count = 0;
        float seconds = 0;
        if (!ParseCount(countText, count) || !ParseFloat(secondsText, seconds)) {
            return Error("frames: expected a count and a frame time, got \"" + rest + "\"");
        }
        Frames(count, seconds);
    } else if (command == "click") {
        Click(rest);
    } else if (command == "tap") {
        Tap(rest);
    } else if (command == "key" || command == "pad") {
        Press(command, rest);
    } else if (command == "message") {
        Message(rest);
    } else if (command == "state") {
        m_out << Dump(State()) << '\n';
    } else if (command == "prefs") {
        m_out << Dump(Prefs()) << '\n';
    } else if (command == "close") {
        m_engine.NotifyApplicationQuit();
        m_ended = "the application has been closed";
    } else if (command == "background") {
        m_engine.NotifyApplicationPause(true);
    } else if (command == "foreground") {
        m_engine.NotifyApplicationPause(false);
    } else if (command == "expect") {
        Expect(rest);
    } else if (command == "repeat") {
        Repeat(rest);
    } else {
        Error("unknown command \"" + command + "\"");
    }
}

void SimDriver::Repeat(const std::string& rest) {
    const auto [countText, repeated] = FirstWord(rest);
    long count = 0;
    if (!ParseCount(countText, count)) {
        return Error("repeat: expected a count and a command, got \"" + rest + "\"");
    }
    if (repeated.empty()) {
        // The lines up to the matching `end` are the block.
        m_blockCount = count;
        m_blockLine = m_line;
        m_blockDepth = 1;
        m_blockLines.clear();
        m_blockTooDeep = m_repeating >= kDeepestRepeat;
        return;
    }
    // The whole line is measured before any of it runs: a line that nests too deep runs not
    // even its outer rounds.
    if (m_repeating + 1 + RepeatsIn(repeated) > kDeepestRepeat) {
        return Error("repeat: nested more than " + std::to_string(kDeepestRepeat) +
                     " deep; not run");
    }
    // A structured binding cannot be captured by clang 14's lambdas.
    const std::string command = repeated;
    RepeatRounds(count, [&] { Execute(command); });
}

bool SimDriver::CollectBlockLine(const std::string& command, const std::string& rest,
                                 const std::string& line) {
    if (m_blockDepth == 0) return false;
    if (command == "repeat" && FirstWord(rest).second.empty()) {
        // Counted on, so that its `end` is found, but no longer kept.
        if (++m_blockDepth + m_repeating > kDeepestRepeat) m_blockTooDeep = true;
    }
    if (command == "end" && --m_blockDepth == 0) {
        const std::vector<NumberedLine> lines = std::move(m_blockLines);
        m_blockLines.clear();
        const int endLine = m_line;
        m_line = m_blockLine;
        if (m_blockTooDeep) {
            m_blockTooDeep = false;
            Error("repeat: blocks nest more than " + std::to_string(kDeepestRepeat) +
                  " deep; the block did not run");
        } else {
            RepeatRounds(m_blockCount, [&] { RunLines(lines); });
        }
        m_line = endLine;
        return true;
    }
    if (!m_blockTooDeep) m_blockLines.emplace_back(m_line, line);
    return true;
}

template <class Round>
void SimDriver::RepeatRounds(long count, Round&& round) {
    const int line = m_line;
    ++m_repeating;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_repeating};
    for (long i = 0; i < count; ++i) {
        const int errorsBefore = m_errors;
        round();
        if (m_errors == errorsBefore) continue;
        // The same error every round would only bury the first one.
        m_line = line;
        return Error("repeat: stopped after round " + std::to_string(i + 1) + " of " +
                     std::to_string(count));
    }
}

// Each line reports errors under its own number; blocks inside are read as the script's are.
void SimDriver::RunLines(const std::vector<NumberedLine>& lines) {
    for (const auto& [number, line] : lines) {
        m_line = number;
        Execute(line);
    }
}

void SimDriver::Frames(long count, float seconds) {
    for (long i = 0; i < count; ++i) m_engine.Step(seconds);
}

void SimDriver::Click(const std::string& path) {
    engine::GameObject* target = frontend::FindByPath(engine::World::Current(), path);
    if (!target) return Error("click: no object at \"" + path + "\"");
    if (!target->ActiveInHierarchy()) return Error("click: \"" + path + "\" is not active");
    auto* button = target->GetComponent<engine::Button>();
    if (!button) return Error("click: \"" + path + "\" is not a button");
    if (!button->interactable) return Error("click: \"" + path + "\" is not interactable");
    if (auto failure = engine::Attempt([&] { button->Click(); })) {
        Error("click " + path + ": " + *failure);
    }
}

// A press and a release at logical pixels, through the window's own hit testing: whatever is
// drawn on top there gets it, so a button under a dialog is not hit. A tap on nothing does
// nothing, as on a screen.
void SimDriver::Tap(const std::string& rest) {
    const auto [xText, yText] = FirstWord(rest);
    float x = 0, y = 0;
    if (!ParseFloat(xText, x) || !ParseFloat(yText, y)) {
        return Error("tap: expected X Y in logical pixels, got \"" + rest + "\"");
    }
    m_router.SetFailureReporter([this](std::string_view where, std::string_view what) {
        Error("tap: " + std::string(where) + ": " + std::string(what));
    });
    m_router.PointerDown(frontend::PointerId{}, x, y);
    m_router.PointerUp(frontend::PointerId{}, x, y);
}

void SimDriver::Press(const std::string& command, const std::string& name) {
    std::optional<engine::InputAction> action;
    if (command == "key") {
        if (const auto* key = frontend::InputBindings::KeyNamed(name)) action = key->action;
    } else if (const auto* pad = frontend::InputBindings::PadNamed(name)) {
        action = pad->action;
    }
    if (!action) {
        const std::string names = command == "key" ? frontend::InputBindings::KeyNames()
                                                   : frontend::InputBindings::PadNames();
        return Error(command + ": no \"" + name + "\" (" + names + ")");
    }
    m_router.SetFailureReporter([this, command](std::string_view where, std::string_view what) {
        Error(command + ": " + std::string(where) + ": " + std::string(what));
    });
    m_router.ActionDown(*action);
    m_router.ActionUp(*action);
}

nlohmann::json SimDriver::State() {
    const frontend::FocusRing::Target* focused = m_router.Focus().Focused(m_screen.Collect());
    return BuildState(focused ? focused->button : nullptr);
}

void SimDriver::Message(const std::string& rest) {
    const auto [object, afterObject] = FirstWord(rest);
    const auto [operation, text] = FirstWord(afterObject);
    if (object.empty() || operation.empty())
        return Error("message: expected OBJECT OPERATION TEXT");
    // The rest of the line after one separating space is the text, spaces and all.
    const std::size_t at =
        rest.find(operation, rest.find(object) + object.size()) + operation.size();
    const std::string exact = at < rest.size() ? rest.substr(at + 1) : std::string();
    engine::Android::Messages().Post({object, operation, exact});
}

nlohmann::json SimDriver::Prefs() const {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : m_engine.Prefs().All()) values[key] = value;
    return values;
}

void SimDriver::Expect(const std::string& rest) {
    const auto [key, expectedText] = FirstWord(rest);
    const nlohmann::json expected = nlohmann::json::parse(expectedText, nullptr, false);
    if (key.empty() || expected.is_discarded()) {
        ++m_failedExpectations;
        return Error("expect: expected KEY JSON, got \"" + rest + "\"");
    }
    nlohmann::json state = State();
    state["prefs"] = Prefs();
    const nlohmann::json* actual = Lookup(state, key);
    if (actual && SameValue(*actual, expected)) return;
    // Widgets that are not shown are left out of the state; null is how a script says so.
    if (!actual && expected.is_null()) return;
    ++m_failedExpectations;
    Error("expect " + key + ": wanted " + Dump(expected) + ", got " +
          (actual ? Dump(*actual) : std::string("nothing")));
}

}  // namespace app
