#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/GameObject.h"

namespace engine {

// Only the builders that read their data include JsonReader.h (and the JSON header with it).
class JsonReader;

// Builds live scene objects from template and scene data. Component types are known by
// name; the engine's widgets are registered by the engine, the game's behaviours by the game.
//
// An object in the data:
//   { "name": "Panel-Main", "tag": "...", "active": true, "position": [x, y, z],
//     "rect": [x, y, w, h], "components": [ { "type": "Image", ... } ],
//     "children": [ ... ] }
// or { "template": "Prefabs/Other", "name": ..., "active": ..., "position": ... } to place a
// copy of another template there.
class ObjectFactory {
public:
    using ComponentBuilder = std::function<void(GameObject& object, const JsonReader& data)>;

    static void Register(const std::string& type, ComponentBuilder builder);
    static bool IsRegistered(const std::string& type);
    static void RegisterEngineComponents();

    // Checks a template whole by building it off-world, without any lifecycle call; the
    // object built is handed back, for the template's first instance.
    static std::shared_ptr<GameObject> Validate(const nlohmann::json& root,
                                                const std::string& file);
    // Builds the object and its subtree (off-world, no lifecycle calls yet).
    static std::shared_ptr<GameObject> Build(const JsonReader& data, int depth = 0);
};

// Makes a live copy of a template: under `parent` (null: as a new root), awake.
Ref<GameObject> Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent = nullptr);

}  // namespace engine
