#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdEmpty.h"
#include "engine/Android.h"
#include "engine/Asset.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectFactory.h"
#include "game/GameComposition.h"

// The ad host exactly as scene 0 describes it, built on its own: loading the whole scene
// would bring the game manager, whose first frame starts the entire game.
class AdHostFixture : public ::testing::Test {
protected:
    AdHostFixture() : m_engine({.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}}) {
        GameComposition::Compose();
        engine::Android::SetBridge(nullptr);
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](std::string_view line) { m_lines.emplace_back(line); });
        engine::Log::SetProblemSink(
            [this](std::string_view line) { m_problems.emplace_back(line); });
    }
    ~AdHostFixture() override {
        engine::Log::SetSink({});
        engine::Log::SetProblemSink({});
        engine::Log::SetEnabled(true);
        engine::Android::SetBridge(nullptr);
    }

    // The scene's description of the host object.
    static nlohmann::json HostData() {
        std::ifstream in(std::string(TAPDASH_ASSET_DIR) + "/Scenes/Scene0.json");
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json scene = nlohmann::json::parse(text.str());
        for (const auto& object : scene["objects"]) {
            if (object.value("name", "") == "AdEmpty") return object;
        }
        ADD_FAILURE() << "scene 0 has no object named AdEmpty";
        return {};
    }

    engine::GameObject* MakeHost(const nlohmann::json& data = HostData()) {
        const engine::ObjectTemplate host("AdEmpty", "Scene0.json", data);
        // Raw: a host that destroys itself in Awake is still there to look at until the frame ends.
        return engine::Instantiate(host).Raw();
    }

    // A host built and through its first frame (which switches the log off; tests that read
    // log lines switch it back on).
    AdEmpty& StartedHost() {
        MakeHost();
        m_engine.Step(0.016f);
        engine::Log::SetEnabled(true);
        m_lines.clear();
        return *AdEmpty::Instance;
    }

    void Message(const std::string& object, const std::string& operation, const std::string& text) {
        engine::Android::Messages().Post({object, operation, text});
        m_engine.Step(0.016f);
    }

    const std::vector<engine::JavaCall>& Calls() const {
        return engine::Android::Recorder()->Calls();
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> methods;
        for (const auto& call : Calls()) methods.push_back(call.method);
        return methods;
    }

    engine::Engine m_engine;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_problems;
};
