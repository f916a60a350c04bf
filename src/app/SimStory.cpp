#include "app/SimStory.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace app {
namespace {

using nlohmann::json;

constexpr const char* kMessageText = "UICanvas/Panel-Message/BG/Text-Message";

// One decimal is all a reader wants of a speed or a gauge; whole numbers stay whole.
std::string Number(const json& value) {
    if (!value.is_number()) return "-";
    const double number = value.get<double>();
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", number);
    std::string shown = text;
    if (shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0)
        shown.resize(shown.size() - 2);
    return shown == "-0" ? "0" : shown;
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

// What fills the screen: the top panel of the UI stack.
std::string Screen(const json& state) {
    const json& panels = state.value("panels", json::array());
    if (!panels.is_array() || panels.empty()) return "no panel";
    const std::string top = panels.back().get<std::string>();
    if (top == "MESSAGE") {
        return "a message, “" + OneLine(state["texts"].value(kMessageText, "")) + "”";
    }
    static const std::pair<const char*, const char*> kNames[] = {{"START", "the start screen"},
                                                                 {"LOADING", "the loading screen"},
                                                                 {"MAIN", "the main screen"},
                                                                 {"RUN", "the run screen"},
                                                                 {"UPGRADE", "the upgrade panel"},
                                                                 {"PAUSE", "the pause panel"},
                                                                 {"CAR", "the garage"}};
    for (const auto& [type, name] : kNames) {
        if (top == type) return name;
    }
    return top;
}

void Compare(const json& before, const json& after, const char* key, const std::string& label,
             const std::string& unit, std::vector<std::string>& changes) {
    const std::string was = Number(before.value(key, json())),
                      is = Number(after.value(key, json()));
    if (was != is) changes.push_back(label + " " + was + " → " + is + unit);
}

void CompareCharacter(const json& before, const json& after, std::vector<std::string>& changes) {
    if (!before.is_object() || !after.is_object()) return;
    Compare(before, after, "coins", "coins", "", changes);
    Compare(before, after, "speed", "speed", " m/s", changes);
    Compare(before, after, "stamina", "stamina", "", changes);
    Compare(before, after, "sprint", "sprint gauge", "", changes);
    for (const char* level : {"speed", "stamina", "recover", "sprint"}) {
        Compare(before.value("levels", json::object()), after.value("levels", json::object()),
                level, std::string(level) + " level", "", changes);
    }
    if (before.value("car", 0) != after.value("car", 0)) {
        changes.push_back("riding car " + std::to_string(after.value("car", 0)));
    }
}

void CompareRun(const json& before, const json& after, std::vector<std::string>& changes) {
    if (!after.is_object()) return;
    if (!before.is_object()) {
        changes.push_back("a run: " + Number(after["distance"]) + " m to go, " +
                          Number(after["timer"]) + " s left");
        return;
    }
    Compare(before, after, "distance", "distance to go", " m", changes);
    Compare(before, after, "timer", "time left", " s", changes);
    const std::string result = after.value("result", "NONE");
    if (result != before.value("result", "NONE")) {
        if (result == "SUCCESS") changes.push_back("the run is won");
        if (result == "FAILURE") changes.push_back("the run is lost");
    }
}

// The Android side's calls made since the last state: the advertisements a phone would show.
void CompareAndroid(const json& before, const json& after, std::vector<std::string>& changes) {
    const json& calls = after.value("android", json::array());
    const std::size_t known = before.value("android", json::array()).size();
    for (std::size_t i = known; i < calls.size(); ++i) {
        changes.push_back("the Android side is asked for " + calls[i].value("method", "?"));
    }
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

}  // namespace

SimStory::SimStory(std::ostream& out) : m_out(out) {}

void SimStory::Command(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "click") {
        std::string path;
        words >> path;
        if (!m_clicks.empty() && m_clicks.back().first == path) {
            ++m_clicks.back().second;
        } else {
            m_clicks.emplace_back(path, 1);
        }
    } else if (command == "frame" || command == "frames") {
        double count = 1, seconds = 0;
        if (command == "frames") words >> count;
        if (words >> seconds) m_seconds += count * seconds;
    }
}

void SimStory::Printed(const std::string& line) {
    const json printed = json::parse(line, nullptr, false);
    if (printed.is_discarded() || !printed.is_object()) return;
    if (printed.contains("error")) {
        m_out << "could not: " << printed["error"].get<std::string>() << "\n";
    } else if (printed.contains("ended")) {
        m_out << "ended: " << printed["ended"].get<std::string>() << "\n";
    } else if (printed.contains("frame")) {
        Tell(printed);
    }
}

void SimStory::Tell(const json& state) {
    if (m_last.is_null()) {
        m_out << "At the start: " << Screen(state);
        if (state["character"].is_object()) {
            m_out << "; coins " << Number(state["character"]["coins"]);
        }
        m_out << ".\n";
    } else {
        std::vector<std::string> changes;
        if (Screen(state) != Screen(m_last)) changes.push_back(Screen(state));
        CompareCharacter(m_last["character"], state["character"], changes);
        CompareRun(m_last["run"], state["run"], changes);
        CompareAndroid(m_last, state, changes);
        // A frame or two after a press is no time a reader would notice.
        std::string when = Actions();
        const std::string time = Number(m_seconds) + " s";
        if (when.empty()) {
            when = time + " later";
        } else if (time != "0 s") {
            when += " in " + time;
        }
        m_out << when << ": " << (changes.empty() ? "nothing changed" : Joined(changes)) << ".\n";
    }
    m_last = state;
    m_clicks.clear();
    m_seconds = 0;
}

std::string SimStory::Actions() const {
    std::vector<std::string> actions;
    for (const auto& [path, times] : m_clicks) {
        actions.push_back(Caption(path) + (times > 1 ? " ×" + std::to_string(times) : ""));
    }
    return Joined(actions);
}

// A button is named by its caption as the player saw it before pressing: its "Text" label, or
// else the shortest label under it that is not a number (a counter); without one, by its name.
std::string SimStory::Caption(const std::string& path) const {
    const json& texts = m_last.is_object() ? m_last.value("texts", json::object()) : json::object();
    if (texts.contains(path + "/Text")) return OneLine(texts[path + "/Text"].get<std::string>());
    std::string best;
    for (const auto& [key, value] : texts.items()) {
        if (key.rfind(path + "/", 0) != 0 || !value.is_string()) continue;
        const std::string text = value.get<std::string>();
        const bool number =
            !text.empty() && text.find_first_not_of("0123456789.+-") == std::string::npos;
        if (!text.empty() && !number && (best.empty() || text.size() < best.size())) best = text;
    }
    if (!best.empty()) return OneLine(best);
    return path.substr(path.rfind('/') + 1);
}

}  // namespace app
