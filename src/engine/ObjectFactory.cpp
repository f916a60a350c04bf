#include "engine/ObjectFactory.h"

#include <map>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SimpleAnimation.h"
#include "engine/Slider.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"

namespace engine {
namespace {

std::map<std::string, ObjectFactory::ComponentBuilder>& Builders() {
    static std::map<std::string, ObjectFactory::ComponentBuilder> builders;
    return builders;
}

// A missing picture is reported once and drawn as its colour; the game goes on.
std::shared_ptr<Sprite> SpriteAt(const JsonReader& data, std::string_view key) {
    if (!data.Has(key)) return nullptr;
    const std::string path = data.String(key);
    auto sprite = Resources::Load<Sprite>(path);
    if (!sprite)
        Log::Problem(data.File() + ": picture \"" + path + "\" not found; drawn without it");
    return sprite;
}

FrameSequence SequenceFrom(const JsonReader& data) {
    FrameSequence sequence;
    for (const std::string& path : data.Strings("frames")) {
        auto sprite = Resources::Load<Sprite>(path);
        if (!sprite) {
            Log::Problem(data.File() + ": picture \"" + path + "\" not found; frame skipped");
            continue;
        }
        sequence.frames.push_back(std::move(sprite));
    }
    sequence.framesPerSecond = data.Float("fps", 8);
    if (sequence.framesPerSecond <= 0) data.Fail("fps", "must be above 0");
    sequence.loop = data.Bool("loop", true);
    return sequence;
}

TextAlign AlignFrom(const JsonReader& data) {
    const std::string align = data.String("align", "center");
    if (align == "left") return TextAlign::Left;
    if (align == "right") return TextAlign::Right;
    if (align != "center") data.Fail("align", "expected \"left\", \"center\" or \"right\"");
    return TextAlign::Center;
}

void BuildImage(GameObject& object, const JsonReader& data) {
    auto& image = object.AddComponent<Image>();
    image.sprite = SpriteAt(data, "sprite");
    image.color = data.ColorValue("color", image.color);
    image.enabled = data.Bool("enabled", true);
    image.preserveAspect = data.Bool("preserveAspect", false);
}

void BuildText(GameObject& object, const JsonReader& data) {
    auto& text = object.AddComponent<Text>();
    text.SetText(data.String("text", ""));
    text.fontSize = data.Int("fontSize", text.fontSize);
    text.color = data.ColorValue("color", text.color);
    text.align = AlignFrom(data);
    text.bold = data.Bool("bold", false);
    text.outline = data.ColorValue("outline", text.outline);
}

void BuildButton(GameObject& object, const JsonReader& data) {
    object.AddComponent<Button>().interactable = data.Bool("interactable", true);
}

void BuildSlider(GameObject& object, const JsonReader& data) {
    auto& slider = object.AddComponent<Slider>();
    slider.minValue = data.Float("min", 0);
    slider.maxValue = data.Float("max", 1);
    if (slider.maxValue < slider.minValue) data.Fail("max", "below min");
    slider.SetValue(data.Float("value", slider.minValue));
    slider.background = SpriteAt(data, "background");
    slider.fill = SpriteAt(data, "fill");
    slider.backgroundColor = data.ColorValue("backgroundColor", slider.backgroundColor);
    slider.fillColor = data.ColorValue("fillColor", slider.fillColor);
}

void BuildCanvas(GameObject& object, const JsonReader& data) {
    object.AddComponent<Canvas>().sortingOrder = data.Int("sortingOrder", 0);
}

void BuildCamera(GameObject& object, const JsonReader& data) {
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = data.Float("orthographicSize", camera.orthographicSize);
    camera.backgroundColor = data.ColorValue("backgroundColor", camera.backgroundColor);
    camera.clearBackground = data.Bool("clear", false);
    camera.depth = data.Int("depth", 0);
}

void BuildSpriteRenderer(GameObject& object, const JsonReader& data) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = SpriteAt(data, "sprite");
    renderer.width = data.Float("width", 1);
    renderer.height = data.Float("height", 1);
    if (data.Has("pivot")) {
        const std::vector<float> pivot = data.Floats("pivot", 2);
        renderer.pivotX = pivot[0];
        renderer.pivotY = pivot[1];
    }
    renderer.color = data.ColorValue("color", renderer.color);
    renderer.sortingOrder = data.Int("sortingOrder", 0);
    renderer.enabled = data.Bool("enabled", true);
}

void BuildAnimator(GameObject& object, const JsonReader& data) {
    auto& animator = object.AddComponent<Animator>();
    if (data.Has("parameters")) {
        const JsonReader parameters = data.Child("parameters");
        for (const auto& [name, value] : parameters.Value().items()) {
            if (!value.is_number_integer()) parameters.Fail(name, "expected a whole number");
            animator.DeclareParameter(name, value.get<int>());
        }
    }
    if (!data.Has("states") || !data.Value()["states"].is_array())
        data.Fail("states", "expected a list");
    const nlohmann::json& states = data.Value()["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
        const JsonReader state(states[i], data, "states", i);
        Animator::State built;
        built.name = state.String("name");
        if (state.Has("when")) {
            const JsonReader when = state.Child("when");
            for (const auto& [name, value] : when.Value().items()) {
                if (!value.is_number_integer()) when.Fail(name, "expected a whole number");
                built.when[name] = value.get<int>();
            }
        }
        built.sequence = SequenceFrom(state);
        animator.AddState(std::move(built));
    }
}

void BuildSimpleAnimation(GameObject& object, const JsonReader& data) {
    auto& animation = object.AddComponent<SimpleAnimation>();
    animation.sequence = SequenceFrom(data);
}

void BuildAudioSource(GameObject& object, const JsonReader& data) {
    auto& source = object.AddComponent<AudioSource>();
    if (data.Has("clip")) source.clip = Resources::Load<AudioClip>(data.String("clip"));
    source.loop = data.Bool("loop", false);
    source.playOnAwake = data.Bool("playOnAwake", false);
    source.priority = data.Int("priority", 128);
    source.volume = data.Float("volume", 1);
}

void AddChildren(GameObject& object, const JsonReader& data, int depth) {
    if (!data.Has("children")) return;
    if (!data.Value()["children"].is_array()) data.Fail("children", "expected a list");
    const nlohmann::json& children = data.Value()["children"];
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::shared_ptr<GameObject> child =
            ObjectFactory::Build(JsonReader(children[i], data, "children", i), depth + 1);
        object.AdoptChild(std::move(child));
    }
}

}  // namespace

void ObjectFactory::Register(const std::string& type, ComponentBuilder builder) {
    Builders()[type] = std::move(builder);
}

bool ObjectFactory::IsRegistered(const std::string& type) {
    return Builders().count(type) != 0;
}

void ObjectFactory::RegisterEngineComponents() {
    Register("Image", BuildImage);
    Register("Text", BuildText);
    Register("Button", BuildButton);
    Register("Slider", BuildSlider);
    Register("Canvas", BuildCanvas);
    Register("Camera", BuildCamera);
    Register("SpriteRenderer", BuildSpriteRenderer);
    Register("Animator", BuildAnimator);
    Register("SimpleAnimation", BuildSimpleAnimation);
    Register("AudioSource", BuildAudioSource);
}

std::shared_ptr<GameObject> ObjectFactory::Build(const JsonReader& data, int depth) {
    if (depth > 64) data.Fail("children", "nested too deep");
    std::shared_ptr<GameObject> object;
    if (data.Has("template")) {
        const std::string path = data.String("template");
        auto nested = Resources::Load<ObjectTemplate>(path);
        if (!nested) data.Fail("template", "no usable template at \"" + path + "\"");
        object = Build(JsonReader(nested->Root(), nested->File()), depth + 1);
        if (data.Has("name")) object->SetName(data.String("name"));
    } else {
        object = std::make_shared<GameObject>(data.String("name"));
    }
    object->SetTag(data.String("tag", object->Tag()));
    if (data.Has("position")) {
        const std::vector<float> p = data.Floats("position", 3);
        object->localPosition = Vec3{p[0], p[1], p[2]};
    }
    if (data.Has("rect")) {
        const std::vector<float> r = data.Floats("rect", 4);
        auto* rect = object->GetComponent<RectTransform>();
        if (!rect) rect = &object->AddComponent<RectTransform>();
        rect->rect = Rect{r[0], r[1], r[2], r[3]};
    }
    if (data.Has("components")) {
        const nlohmann::json& components = data.Value()["components"];
        if (!components.is_array()) data.Fail("components", "expected a list");
        for (std::size_t i = 0; i < components.size(); ++i) {
            const JsonReader component(components[i], data, "components", i);
            const std::string type = component.String("type");
            auto builder = Builders().find(type);
            if (builder == Builders().end())
                component.Fail("type", "unknown component type \"" + type + "\"");
            builder->second(*object, component);
        }
    }
    AddChildren(*object, data, depth);
    // Set last: building children under an inactive object must not depend on the order.
    object->SetActive(data.Bool("active", object->ActiveSelf()));
    return object;
}

std::shared_ptr<GameObject> ObjectFactory::Validate(const nlohmann::json& root,
                                                    const std::string& file) {
    Engine::AwakeHold hold(Engine::Current());
    return Build(JsonReader(root, file));
}

Ref<GameObject> Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
    Engine& engine = Engine::Current();
    std::shared_ptr<GameObject> object;
    {
        Engine::AwakeHold hold(engine);
        object = objectTemplate.TakeChecked(engine);
        if (!object) {
            object = ObjectFactory::Build(
                JsonReader(objectTemplate.Root(), objectTemplate.File()));
        }
        engine.GetWorld().AdoptRoot(object);
        if (parent) object->SetParent(parent, false);
    }
    engine.AwakeSubtree(*object);
    return object->SelfRef();
}

}  // namespace engine
