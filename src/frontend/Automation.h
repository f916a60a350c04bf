#pragma once

#include <algorithm>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"
#include "frontend/AdOverlay.h"
#include "frontend/InputEvent.h"
#include "frontend/Viewport.h"

namespace frontend {

// A small script that plays the real game through the front end's event queue, for
// end-to-end tests and for reproducing what a player did. Clicks become pointer events at the
// place the object is drawn, so they land on whatever the player would hit there; keys
// become the actions the keys mean. One command a line,
// `#` comments. A command that acts on the game (click, tap, key, message, close, ...) takes
// effect in the frame it runs in; the next command runs in the next frame.
//   wait N                  let N frames pass
//   waitfor PATH [N]        wait until PATH is shown (at most N frames, default 900)
//   click PATH | click ad:close | tap X Y     press and release there (X Y: logical pixels)
//   key space|enter|escape  press and release a key
//   screenshot FILE         save this frame as PNG (the next line runs next frame)
//   rect PATH | rect ad:close   print "rect PATH X Y W H" in screenshot pixels
//   text PATH               print "text PATH <label>"
//   message OBJECT OP TEXT  a message from the Android side (AdEmpty ChangePlatform 1)
//   close | background | foreground   what the desktop does to the window
class Automation {
public:
    struct Context {
        const engine::World& world;
        const Viewport& viewport;
        const AdOverlay& overlay;
        std::ostream& out;
        // Where the commands' events go; they are handled in this frame.
        std::vector<InputEvent>& events;
    };

    static std::optional<Automation> Load(const std::filesystem::path& file, std::string& error);
    // Where a target (an object's path, or ad:close) is shown, in logical pixels: what `click`
    // and `rect` act on, and what a test driving a device finds its buttons with. Nothing, with
    // `error` saying why, when it is not shown.
    static std::optional<engine::Rect> ShownRect(const engine::World& world,
                                                 const AdOverlay& overlay,
                                                 const std::string& target, std::string& error);

    // Runs commands until one waits for frames; their events join the frame's events.
    void BeforeFrame(const Context& context);
    // The screenshot this frame must be saved to, if the script asked for one.
    std::optional<std::filesystem::path> TakeScreenshot();
    bool Finished() const { return m_next >= m_lines.size() && m_waitFrames == 0 && !m_waitFor; }
    // Frames to come in which the script surely does nothing: those of a wait but its last.
    long QuietFrames() const { return !m_waitFor && m_waitFrames > 1 ? m_waitFrames - 1 : 0; }
    // Frames the game stepped through without a frame of its own (the loop slept through a
    // still screen) count as the frames they replace; at most QuietFrames.
    void PassFrames(long frames) { m_waitFrames -= std::min(frames, QuietFrames()); }
    int Errors() const { return m_errors; }

private:
    struct Line {
        int number = 0;
        std::string command;
        std::string rest;
    };
    struct WaitFor {
        std::string path;
        long framesLeft = 0;
        int line = 0;
    };

    void Run(const Line& line, const Context& context);
    void Error(int line, const std::string& message);
    std::optional<engine::Rect> TargetRect(const std::string& target, const Context& context,
                                           int line);
    static void PushClick(float x, float y, const Context& context);
    static void PushAction(engine::InputAction action, const Context& context);

    std::vector<Line> m_lines;
    std::size_t m_next = 0;
    long m_waitFrames = 0;
    std::optional<WaitFor> m_waitFor;
    std::optional<std::filesystem::path> m_screenshot;
    int m_errors = 0;
};

}  // namespace frontend
