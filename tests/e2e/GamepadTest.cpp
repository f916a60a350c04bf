// A game played with a gamepad on the desktop: SDL's virtual game controller, plugged in
// while the game runs, pressed frame by frame in the real game behind the SDL backend (a
// window nobody sees). Its buttons go through SDL's game controller events, the backend's
// translation and the one table of bindings, as a real pad's would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/AppSetup.h"
#include "app/SimState.h"
#include "engine/Android.h"
#include "frontend/AndroidStandIn.h"
#include "frontend/FrontEnd.h"
#include "platform/sdl/SdlBackend.h"

namespace {

class GamepadTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", TAPDASH_E2E_VIDEO_DRIVER, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A window nobody sees never has the focus, and SDL keeps a pad's presses from a game
        // without it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        folder = std::filesystem::temp_directory_path() /
                 ("tapdash-gamepad-" + std::to_string(::getpid()));
        sdl::SdlOptions options;
        options.mute = true;
        options.dataDir = folder;
        std::string error;
        backend = sdl::SdlBackend::Open(options, error);
        ASSERT_NE(backend, nullptr) << error;
        store = backend->OpenProgressStore(error);
        ASSERT_NE(store, nullptr) << error;
        android->SetReporter([](const std::string&) {});
        engine::Android::SetBridge(android);
        engine::EngineOptions engineOptions;
        engineOptions.preferences = store;
        engine = app::StartGame(std::move(engineOptions));
        ASSERT_NE(engine, nullptr);
        frontend::FrontEndOptions frontEndOptions;
        frontEndOptions.fixedFrameSeconds = 1.0 / 60;
        game = std::make_unique<frontend::FrontEnd>(*backend, *engine, *android,
                                                    std::move(frontEndOptions));
    }
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        game.reset();
        engine.reset();
        engine::Android::SetBridge(nullptr);
        store.reset();
        backend.reset();
        std::filesystem::remove_all(folder);
    }

    // A pad with the standard layout's buttons and axes, as SDL knows game controllers.
    void PlugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "tapdash test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index)) << "SDL maps a virtual pad as a controller";
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        Frames(1);
    }
    void Unplug() {
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        SDL_JoystickClose(pad);
        pad = nullptr;
        int index = 0;
        while (index < SDL_NumJoysticks() && SDL_JoystickGetDeviceInstanceID(index) != id) ++index;
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(game->RunFrame());
    }
    void Press(SDL_GameControllerButton button) {
        EXPECT_EQ(SDL_JoystickSetVirtualButton(pad, button, 1), 0) << SDL_GetError();
        Frames(1);
        SDL_JoystickSetVirtualButton(pad, button, 0);
        Frames(1);
    }
    void Push(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(pad, axis, value);
        Frames(1);
    }
    nlohmann::json State(const char* key) { return app::BuildState()[key]; }

    std::filesystem::path folder;
    std::unique_ptr<sdl::SdlBackend> backend;
    std::shared_ptr<engine::PreferenceStore> store;
    std::shared_ptr<frontend::AndroidStandIn> android =
        std::make_shared<frontend::AndroidStandIn>();
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<frontend::FrontEnd> game;
    SDL_Joystick* pad = nullptr;
};

TEST_F(GamepadTest, APadPluggedInPlaysTheGameAndAnotherTakesOverWhenItGoes) {
    Frames(2);
    PlugIn();
    // The d-pad takes the focus to the start button, A presses it.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(110);
    ASSERT_EQ(State("panels"), nlohmann::json::parse(R"(["MAIN"])"));

    // The right trigger taps for speed, pulled all the way and let go. A virtual pad's
    // trigger rests at the bottom of a joystick axis: SDL makes it the trigger's 0.
    const auto coins = State("character")["coins"].get<int>();
    for (int i = 0; i < 5; ++i) {
        Push(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
        Push(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);  // half-way back: not let go yet
        Push(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    }
    EXPECT_EQ(State("character")["coins"].get<int>(), coins + 5);

    // The stick moves the focus down from the coins to the upgrade button; A opens the
    // upgrade panel, B closes it.
    Push(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Push(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Push(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Push(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(State("panels"), nlohmann::json::parse(R"(["MAIN","UPGRADE"])"));
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(State("panels"), nlohmann::json::parse(R"(["MAIN"])"));

    // Unplugged and another plugged in: B on the new one pauses the game.
    Unplug();
    PlugIn();
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(State("panels"), nlohmann::json::parse(R"(["MAIN","PAUSE"])"));
}

}  // namespace
