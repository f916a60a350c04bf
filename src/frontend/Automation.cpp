/*
 * Loads a test script into a list of lines and plays it against the running game, frame by frame.
 * BeforeFrame first settles a pending wait, then hands lines to Run until one of them sets a frame
 * count or a path to wait for. Run turns input commands into events in the caller's list or
 * messages in the Android queue, and answers queries on the caller's stream. A screenshot request
 * is only noted, for TakeScreenshot to collect in the same frame. Faults are counted and printed,
 * and the script carries on with its next line.
 */
#include "frontend/Automation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Android.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "frontend/InputBindings.h"
#include "frontend/ObjectPath.h"
#include "frontend/SceneCollector.h"

namespace frontend {
namespace {

// Counted in frames, not seconds: at 60 frames a second this is 15 seconds.
constexpr long kDefaultWaitFor = 900;

// Dropping '\r' as well lets a script with Windows line endings give the same commands; a line of
// blanks alone becomes empty.
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The eof test refuses trailing characters: "12" gives 12, while "12x", "-1" and an empty text
// fail. A failed call may still have changed `value`, so callers must not use it then.
bool ParseCount(const std::string& text, long& value) {
    std::istringstream in(text);
    return static_cast<bool>(in >> value) && value >= 0 && in.eof();
}

// The commands after which BeforeFrame ends the frame's run. A new command that acts on the game
// belongs here too, or the line after it would run before the game has reacted.
bool IsInput(const std::string& command) {
    return command == "click" || command == "tap" || command == "key" || command == "pad" ||
           command == "message" || command == "close" || command == "background" ||
           command == "foreground";
}

// Null both for a path that finds nothing and for an object that is inactive itself or through a
// parent; ShownRect tells the two apart for its message.
engine::GameObject* Shown(const engine::World& world, const std::string& path) {
    engine::GameObject* object = FindByPath(world, path);
    return object && object->ActiveInHierarchy() ? object : nullptr;
}

}  // namespace

// Only splits lines into a command and the rest; names and arguments are checked when a line runs,
// so a misspelt command is reported only once the script reaches it.
std::optional<Automation> Automation::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the script " + file.string();
        return std::nullopt;
    }
    Automation automation;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Blank lines and comments count too, so the number in an error matches the one an editor
        // shows.
        ++number;
        text = Trim(text);
        if (text.empty() || text[0] == '#') continue;
        const std::size_t space = text.find_first_of(" \t");
        Line line;
        line.number = number;
        line.command = text.substr(0, space);
        line.rest = space == std::string::npos ? std::string() : Trim(text.substr(space));
        automation.m_lines.push_back(std::move(line));
    }
    return automation;
}

void Automation::Error(int line, const std::string& message) {
    ++m_errors;
    // Through the C streams, not std::cerr: this file is in the browser's game too, and naming
    // a standard stream would bring their start-up into it. Standard output first, as a tied
    // std::cerr would, so an answer printed before the fault still comes before it.
    std::fflush(stdout);
    std::fprintf(stderr, "script line %d: %s\n", line, message.c_str());
}

// Hands the file over once. A moved-from optional still holds a value, so without the reset the
// next call would return a path again.
std::optional<std::filesystem::path> Automation::TakeScreenshot() {
    std::optional<std::filesystem::path> file = std::move(m_screenshot);
    m_screenshot.reset();
    return file;
}

void Automation::BeforeFrame(const Context& context) {
    // A wait set in frame 10 with 3 goes to 2 in frame 11, 1 in frame 12 and 0 in frame 13, where
    // the next command runs.
    if (m_waitFrames > 0) {
        --m_waitFrames;
        if (m_waitFrames > 0) return;
    }
    if (m_waitFor) {
        // Looks before counting down, so an object that appears in the last allowed frame still
        // counts. With a limit of 2, the second failed look reports the error.
        if (!Shown(context.world, m_waitFor->path)) {
            if (--m_waitFor->framesLeft > 0) return;
            Error(m_waitFor->line, "waitfor: " + m_waitFor->path + " was not shown in time");
        }
        // Reached on success and on timeout alike: either way the following lines run in this same
        // frame.
        m_waitFor.reset();
    }
    while (m_next < m_lines.size() && m_waitFrames == 0 && !m_waitFor) {
        const Line& line = m_lines[m_next++];
        Run(line, context);
        // What a command did (a click, a key, a message) takes effect in this frame; the
        // next command sees its result in the next one.
        if (IsInput(line.command)) m_waitFrames = std::max(m_waitFrames, 1L);
    }
}

std::optional<engine::Rect> Automation::ShownRect(const engine::World& world,
                                                  const AdOverlay& overlay,
                                                  const std::string& target, std::string& error) {
    // This name is reserved for the overlay's button, which is no game object and so has no path
    // in the world.
    if (target == "ad:close") {
        std::optional<engine::Rect> close = overlay.CloseButton();
        if (!close) error = "no advertisement is shown";
        return close;
    }
    engine::GameObject* object = Shown(world, target);
    if (!object) {
        error = (FindByPath(world, target) ? "not shown: " : "no such object: ") + target;
        return std::nullopt;
    }
    return SceneCollector::RectOf(*object);
}

// An empty result has already been reported under the line's number, so callers just skip their
// work.
std::optional<engine::Rect> Automation::TargetRect(const std::string& target,
                                                   const Context& context, int line) {
    std::string error;
    std::optional<engine::Rect> rect = ShownRect(context.world, context.overlay, target, error);
    if (!rect) Error(line, error);
    return rect;
}

// A press and a release where a player's mouse would be: on a whole output pixel.
void Automation::PushClick(float x, float y, const Context& context) {
    float px = 0, py = 0;
    context.viewport.ToOutput(x, y, px, py);
    const PointerId mouse{0, 0};
    px = std::floor(px);
    py = std::floor(py);
    context.events.push_back(InputEvent::Pointer(InputEvent::Kind::PointerDown, mouse, px, py));
    context.events.push_back(InputEvent::Pointer(InputEvent::Kind::PointerUp, mouse, px, py));
}

// Both halves land in one frame's events, down before up, so a script cannot hold an action across
// frames.
void Automation::PushAction(engine::InputAction action, const Context& context) {
    context.events.push_back(InputEvent::Action(InputEvent::Kind::ActionDown, action));
    context.events.push_back(InputEvent::Action(InputEvent::Kind::ActionUp, action));
}

void Automation::Run(const Line& line, const Context& context) {
    const std::string& command = line.command;
    if (command == "wait") {
        long frames = 0;
        if (!ParseCount(line.rest, frames))
            return Error(line.number, "wait: expected a frame count");
        // Zero leaves the loop in BeforeFrame running, so "wait 0" costs no frame.
        m_waitFrames = frames;
    } else if (command == "waitfor") {
        std::istringstream in(line.rest);
        WaitFor wait;
        wait.line = line.number;
        wait.framesLeft = kDefaultWaitFor;
        in >> wait.path;
        std::string limit;
        // Without a second word the default limit stays; a word that is no count drops the whole
        // wait.
        if (in >> limit && !ParseCount(limit, wait.framesLeft)) {
            return Error(line.number, "waitfor: bad frame count " + limit);
        }
        if (wait.path.empty()) return Error(line.number, "waitfor: expected a path");
        // If the path is shown already, no wait is set and the next line runs in this frame.
        if (!Shown(context.world, wait.path)) m_waitFor = wait;
    } else if (command == "click") {
        if (std::optional<engine::Rect> rect = TargetRect(line.rest, context, line.number)) {
            // The middle of the rectangle: x 100 and width 40 press at 120.
            PushClick(rect->x + rect->w / 2, rect->y + rect->h / 2, context);
        }
    } else if (command == "tap") {
        std::istringstream in(line.rest);
        float x = 0, y = 0;
        if (!(in >> x >> y)) return Error(line.number, "tap: expected X Y");
        PushClick(x, y, context);
    } else if (command == "key") {
        // The keys a desktop player has, as the actions the bindings make of them.
        if (line.rest == "f11") {
            // Full screen has its own event kind rather than a game action, so it is matched
            // before the bindings are asked.
            context.events.push_back(InputEvent::Of(InputEvent::Kind::FullScreen));
        } else if (const InputBindings::Key* key = InputBindings::KeyNamed(line.rest)) {
            PushAction(key->action, context);
        } else {
            Error(line.number,
                  "key: no key \"" + line.rest + "\" (" + InputBindings::KeyNames() + ", f11)");
        }
    } else if (command == "pad") {
        if (const InputBindings::Pad* pad = InputBindings::PadNamed(line.rest)) {
            PushAction(pad->action, context);
        } else {
            Error(line.number,
                  "pad: no control \"" + line.rest + "\" (" + InputBindings::PadNames() + ")");
        }
    } else if (command == "screenshot") {
        if (line.rest.empty()) return Error(line.number, "screenshot: expected a file");
        m_screenshot = line.rest;
        // The picture is of this frame, so what follows waits for the next one: otherwise a
        // click on the next line would already show in it.
        m_waitFrames = 1;
    } else if (command == "rect") {
        if (std::optional<engine::Rect> rect = TargetRect(line.rest, context, line.number)) {
            const PixelRect pixels = context.viewport.ToPixels(*rect);
            context.out << "rect " << line.rest << ' ' << pixels.x << ' ' << pixels.y << ' '
                        << pixels.w << ' ' << pixels.h << std::endl;
        }
    } else if (command == "text") {
        engine::GameObject* object = Shown(context.world, line.rest);
        // A missing object, a hidden one and one without a label all end as null here and share
        // one error.
        const auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
        if (!label) return Error(line.number, "text: no label shown at " + line.rest);
        context.out << "text " << line.rest << ' ' << label->text() << std::endl;
    } else if (command == "message") {
        // As the phone's Android side would send it: OBJECT OPERATION, then the text.
        std::istringstream in(line.rest);
        std::string object, operation;
        in >> object >> operation;
        if (object.empty() || operation.empty()) {
            return Error(line.number, "message: expected OBJECT OPERATION TEXT");
        }
        std::string text;
        std::getline(in, text);
        // Only the separating space goes, so further leading spaces stay in the text. A message
        // without text is valid and is posted empty.
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
        engine::Android::Messages().Post({object, operation, text});
    } else if (command == "close") {
        context.events.push_back(InputEvent::Of(InputEvent::Kind::Close));
    } else if (command == "background" || command == "foreground") {
        context.events.push_back(InputEvent::Of(
            command == "background" ? InputEvent::Kind::Background : InputEvent::Kind::Foreground));
    } else {
        Error(line.number, "unknown command \"" + command + "\"");
    }
}

}  // namespace frontend
