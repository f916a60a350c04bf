/*
 * Registers a factory that adds a CoinEffectMotion to the object being built; the JSON reader is
 * ignored, so template fields change nothing here.
 */
#include "services/ServiceComponents.h"

#include "engine/ObjectFactory.h"
#include "services/CoinEffectMotion.h"

void RegisterServiceComponents() {
    engine::ObjectFactory::Register("CoinEffectMotion",
                                    [](engine::GameObject& object, const engine::JsonReader&) {
                                        object.AddComponent<CoinEffectMotion>();
                                    });
}
