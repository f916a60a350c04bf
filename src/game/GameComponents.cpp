/*
 * Ties each behaviour name found in scene and template data to a callback that adds the matching
 * component, then installs the UI's input hooks.
 */
#include "game/GameComponents.h"

#include "ads/AdEmpty.h"
#include "ads/plat.h"
#include "core/GameStart.h"
#include "engine/ObjectFactory.h"
#include "services/ServiceComponents.h"
#include "ui/UIInputActions.h"
#include "ui/UIShownPanels.h"

// Runs on every GameComposition::Compose, so a later game in the same process registers the same
// names again.
void RegisterGameComponents() {
    using engine::GameObject;
    using engine::JsonReader;
    // The reader is ignored: none of the data's fields reach the component here.
    engine::ObjectFactory::Register("GameStart", [](GameObject& object, const JsonReader&) {
        object.AddComponent<GameStart>();
    });
    engine::ObjectFactory::Register(
        "AdEmpty", [](GameObject& object, const JsonReader&) { object.AddComponent<AdEmpty>(); });
    engine::ObjectFactory::Register(
        "plat", [](GameObject& object, const JsonReader&) { object.AddComponent<plat>(); });
    RegisterServiceComponents();
    // Every front end's Space, Enter and Esc go through the game's own panels.
    UIInputActions::Install();
    UIShownPanels::Install();
}
