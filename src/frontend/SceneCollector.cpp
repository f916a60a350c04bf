/*
 * Walks the engine's object tree and writes draw items and pointer regions into a DrawList, back
 * to front. CollectInto gathers cameras, canvases and world sprites in one pass, sorts them, then
 * goes camera by camera; canvases without an active camera come last. AddSubtree places an object
 * against its parent's rect, adds its region and widgets and then descends, so list order is
 * stacking order. CollectProspectiveInto uses a separate walk that ignores activity and yields
 * pictures to make ahead of time. Items point into the scene, so a list must not outlive the
 * objects it came from.
 */
#include "frontend/SceneCollector.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SimpleAnimation.h"
#include "engine/Slider.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "frontend/Viewport.h"

namespace frontend {
namespace {

const engine::Rect kScreen{0, 0, kLogicalWidth, kLogicalHeight};
const engine::Color kUntinted{255, 255, 255, 255};

// Offsets add up while the size is the object's own: a 30x40 rect at 10,20 in a parent at 100,50
// lands at 110,70, still 30x40.
engine::Rect Place(const engine::RectTransform* transform, const engine::Rect& parent) {
    if (!transform) return parent;
    return engine::Rect{parent.x + transform->rect.x, parent.y + transform->rect.y,
                        transform->rect.w, transform->rect.h};
}

// The components the draw list needs from one object, found in one pass over them: the list
// is made for every frame and every pointer event, and looking each kind up on its own costs
// several times as much. These classes are final, so their exact type says what they are; the
// commonest come first, so most components are told apart with one comparison.
struct Parts {
    const engine::RectTransform* transform = nullptr;
    const engine::Image* image = nullptr;
    const engine::Text* text = nullptr;
    engine::Button* button = nullptr;
    const engine::Slider* slider = nullptr;
    engine::Canvas* canvas = nullptr;
    const engine::Camera* camera = nullptr;
    const engine::SpriteRenderer* sprite = nullptr;
};

// True means the type matched, even when the target was already set, so the caller can stop
// comparing. The first component of a kind wins; a second is ignored.
template <class T, class Target>
bool Take(engine::Component* component, const std::type_info& type, Target*& target) {
    static_assert(std::is_final_v<T>, "a subclass would not be recognised by its exact type");
    if (type != typeid(T)) return false;
    if (!target) target = static_cast<T*>(component);
    return true;
}

Parts PartsOf(const engine::GameObject& object) {
    Parts parts;
    for (const auto& owned : object.Components()) {
        engine::Component* component = owned.get();
        const std::type_info& type = typeid(*component);
        if (Take<engine::RectTransform>(component, type, parts.transform)) continue;
        if (Take<engine::Image>(component, type, parts.image)) continue;
        if (Take<engine::Text>(component, type, parts.text)) continue;
        if (Take<engine::Button>(component, type, parts.button)) continue;
        if (Take<engine::Slider>(component, type, parts.slider)) continue;
        if (Take<engine::Canvas>(component, type, parts.canvas)) continue;
        if (Take<engine::Camera>(component, type, parts.camera)) continue;
        Take<engine::SpriteRenderer>(component, type, parts.sprite);
    }
    return parts;
}

// Starts at the object itself, so an object that carries a canvas counts as under one. To ask
// about the ancestors alone, pass the parent, as CollectProspectiveInto does.
bool UnderCanvas(const engine::GameObject& object) {
    for (const engine::GameObject* up = &object; up; up = up->Parent()) {
        if (up->GetComponent<engine::Canvas>()) return true;
    }
    return false;
}

// Is this object something a pointer lands on (rather than passing through, like a label)?
bool CatchesPointer(const Parts& parts) {
    // Neither interactable nor the image's enabled flag matters here, so a faded button still gets
    // its region. Without a button or slider, a disabled image lets the pointer through.
    if (parts.button || parts.slider) return true;
    return parts.image && parts.image->enabled;
}

// Factors run from 0 to 255, and 255 leaves a channel as it is. The product is an int until it has
// been divided, so it does not overflow the byte; 200 by 180 gives 36000 / 255, rounded down to
// 141.
engine::Color Multiply(engine::Color color, int r, int g, int b, int a) {
    return engine::Color{
        static_cast<std::uint8_t>(color.r * r / 255), static_cast<std::uint8_t>(color.g * g / 255),
        static_cast<std::uint8_t>(color.b * b / 255), static_cast<std::uint8_t>(color.a * a / 255)};
}

// A button shows when it is held down, and when it cannot be pressed at all.
engine::Color ButtonLook(const engine::Button* button, engine::Color color) {
    if (!button) return color;
    // Tested before pressed, so a button disabled while held looks faded, not dark. An opaque
    // colour ends up with alpha 128.
    if (!button->interactable) return Multiply(color, 200, 200, 200, 128);
    if (button->pressed) return Multiply(color, 180, 180, 180, 255);
    return color;
}

// Held down, a button's picture also sinks a little into its place.
engine::Rect SunkRect(const engine::Rect& rect) {
    // The inset is taken on both sides, so the centre stays: a 100x50 rect loses 3 left and right
    // and 1.5 above and below, leaving 94x47.
    const float insetX = rect.w * 0.03f, insetY = rect.h * 0.03f;
    return engine::Rect{rect.x + insetX, rect.y + insetY, rect.w - 2 * insetX, rect.h - 2 * insetY};
}

engine::Rect PressedRect(const engine::Button* button, const engine::Rect& rect) {
    if (!button || !button->pressed || !button->interactable) return rect;
    return SunkRect(rect);
}

DrawItem Item(DrawItem::Kind kind, const engine::Rect& rect, engine::Color color,
              const engine::GameObject& source) {
    DrawItem item;
    item.kind = kind;
    item.rect = rect;
    item.color = color;
    item.source = &source;
    return item;
}

// A picture, or the plain colour where there is no picture.
void AddPicture(DrawList& list, const engine::Sprite* picture, const engine::Rect& rect,
                engine::Color tint, engine::Color fallback, bool keepProportions,
                const engine::GameObject& source) {
    if (!picture) {
        list.Add(Item(DrawItem::Kind::Fill, rect, fallback, source));
        return;
    }
    DrawItem item = Item(DrawItem::Kind::Picture, rect, tint, source);
    item.picture = picture;
    item.fallback = fallback;
    item.keepProportions = keepProportions;
    list.Add(item);
}

// Image, gauge and text are added in that order, so on an object with several the text lies on
// top. A held button sinks and tints the image alone.
void AddWidgets(const engine::GameObject& object, const Parts& parts, const engine::Rect& rect,
                DrawList& list) {
    const engine::Button* button = parts.button;
    if (const engine::Image* image = parts.image; image && image->enabled) {
        // Serves as both tint and fallback, so a button without a picture also darkens or fades.
        const engine::Color tint = ButtonLook(button, image->color);
        AddPicture(list, image->sprite.get(), PressedRect(button, rect), tint, tint,
                   image->preserveAspect, object);
    }
    if (const engine::Slider* slider = parts.slider) {
        // A gauge's pictures carry their own colours; the colours are for gauges without.
        AddPicture(list, slider->background.get(), rect, kUntinted, slider->backgroundColor, false,
                   object);
        const float fraction = slider->Fraction();
        // The picture keeps the full rect and the fraction says how much of it to show, so it is
        // cut, not squeezed. A plain fill has nothing to distort, so its rect is narrowed: 0.25 of
        // a 200 wide gauge is 50 wide.
        if (slider->fill) {
            DrawItem fill = Item(DrawItem::Kind::PictureLeftPart, rect, kUntinted, object);
            fill.picture = slider->fill.get();
            fill.fallback = slider->fillColor;
            fill.fraction = fraction;
            list.Add(fill);
        } else {
            list.Add(Item(DrawItem::Kind::Fill,
                          engine::Rect{rect.x, rect.y, rect.w * fraction, rect.h},
                          slider->fillColor, object));
        }
    }
    if (const engine::Text* text = parts.text) {
        DrawItem label = Item(DrawItem::Kind::Label, rect, text->color, object);
        label.owner = text;
        label.revision = text->Revision();
        label.text = &text->text();
        label.look = LabelLook{text->fontSize, text->color, text->align, text->bold, text->outline};
        list.Add(label);
    }
}

// `button` is the nearest button at or above the object inside its canvas: a picture or a
// label inside a button sends the pointer to it.
void AddSubtree(engine::GameObject& object, const engine::Rect& parentRect, bool isRoot,
                engine::Button* button, DrawList& list, bool evenInactive = false) {
    // evenInactive excuses this one object: the recursion below leaves it false, so inactive
    // children are still skipped. A destroyed object is skipped either way.
    if (object.IsDestroyed() || (!object.ActiveSelf() && !evenInactive)) return;
    const Parts parts = PartsOf(object);
    // A canvas inside a canvas is drawn in its own turn.
    if (!isRoot && parts.canvas) return;
    const engine::Rect rect = Place(parts.transform, parentRect);
    if (parts.button) button = parts.button;
    // Added before the children, so a child's region comes after its parent's, in step with the
    // drawing order. Outside a button, a slider or image gets a region with a null button.
    if (CatchesPointer(parts)) list.AddHit(HitRegion{rect, button, nullptr});
    AddWidgets(object, parts, rect, list);
    for (const auto& child : object.Children()) AddSubtree(*child, rect, false, button, list);
}

// A canvas may hang below other objects, so its parent's rect is worked out up the tree first. The
// button starts as null: one above the canvas does not reach into it. Passing the canvas as root
// gets it past the check for nested ones.
void AddCanvas(const engine::Canvas& canvas, DrawList& list) {
    engine::GameObject& root = canvas.gameObject();
    const engine::Rect parent = root.Parent() ? SceneCollector::RectOf(*root.Parent()) : kScreen;
    AddSubtree(root, parent, true, nullptr, list);
}

void AddWorld(const engine::Camera& camera,
              const std::vector<const engine::SpriteRenderer*>& sprites, DrawList& list) {
    for (const engine::SpriteRenderer* sprite : sprites) {
        // A sprite renderer without a picture shows nothing, as on the phone.
        if (!sprite->sprite) continue;
        // The rect stays empty because the position is in world units. The item carries the
        // camera's position and size too, so its place on screen can be worked out later.
        DrawItem item =
            Item(DrawItem::Kind::WorldSprite, engine::Rect{}, sprite->color, sprite->gameObject());
        item.picture = sprite->sprite.get();
        item.worldPosition = sprite->gameObject().Position();
        item.worldWidth = sprite->width;
        item.worldHeight = sprite->height;
        item.eye = camera.gameObject().Position();
        item.orthographicSize = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
        list.Add(item);
    }
}

// Everything below `object` that could be drawn, whether it is active or not.
void AddProspective(const engine::GameObject& object, const engine::Rect& parentRect,
                    DrawList& list) {
    if (object.IsDestroyed()) return;
    const Parts parts = PartsOf(object);
    const engine::Rect rect = Place(parts.transform, parentRect);
    if (parts.image) {
        auto add = [&](const engine::Sprite* picture, const engine::Rect& at) {
            if (picture)
                AddPicture(list, picture, at, kUntinted, kUntinted, parts.image->preserveAspect,
                           object);
        };
        add(parts.image->sprite.get(), rect);
        // The cache keeps a texture per pixel size, so the held look needs its own: a 300 wide
        // button is 282 wide while pressed. One that is not interactable does not sink.
        if (parts.button && parts.button->interactable)
            add(parts.image->sprite.get(), SunkRect(rect));
        if (const auto* animation = object.GetComponent<engine::SimpleAnimation>()) {
            for (const auto& frame : animation->sequence.frames) add(frame.get(), rect);
        }
    }
    if (parts.slider) {
        if (parts.slider->background) {
            AddPicture(list, parts.slider->background.get(), rect, kUntinted, kUntinted, false,
                       object);
        }
        if (parts.slider->fill) {
            DrawItem fill = Item(DrawItem::Kind::PictureLeftPart, rect, kUntinted, object);
            fill.picture = parts.slider->fill.get();
            list.Add(fill);
        }
    }
    // Unlike AddSubtree, this goes on into nested canvases. CollectProspectiveInto relies on that
    // and does not start from them; changing one without the other would lose or double their
    // pictures.
    for (const auto& child : object.Children()) AddProspective(*child, rect, list);
}

// A canvas with the active camera it is drawn through; a null camera puts it over everything,
// after the last camera.
struct CanvasEntry {
    engine::Canvas* canvas;
    const engine::Camera* camera;
};

}  // namespace

engine::Rect SceneCollector::RectOf(const engine::GameObject& object) {
    const engine::Rect parent = object.Parent() ? RectOf(*object.Parent()) : kScreen;
    return Place(object.GetComponent<engine::RectTransform>(), parent);
}

// The final true lets the panel in though it is inactive; its inactive children stay out. It is
// not passed as a root, so a panel that itself carries a canvas adds nothing.
void SceneCollector::CollectAsShownInto(const engine::GameObject& panel, DrawList& list) {
    const engine::Rect parent = panel.Parent() ? RectOf(*panel.Parent()) : kScreen;
    // The list only reads the objects; the collector's walk takes them as the scene has them.
    AddSubtree(const_cast<engine::GameObject&>(panel), parent, false, nullptr, list, true);
}

DrawList SceneCollector::Collect(const engine::World& world) {
    DrawList list;
    CollectInto(world, list);
    return list;
}

void SceneCollector::CollectInto(const engine::World& world, DrawList& list) {
    std::vector<const engine::Camera*> cameras;
    std::vector<CanvasEntry> canvases;
    std::vector<const engine::SpriteRenderer*> sprites;
    // Only the objects active in the hierarchy: an inactive one's subtree is skipped whole.
    world.ForEach(
        [&](engine::GameObject& object) {
            const Parts parts = PartsOf(object);
            if (parts.camera) cameras.push_back(parts.camera);
            if (parts.canvas) {
                const engine::Camera* through = parts.canvas->camera.Get();
                // The cameras gathered here are active ones, so a canvas tied to an inactive
                // camera would match none and vanish. With the camera set to null it is drawn over
                // everything instead.
                if (through && !through->gameObject().ActiveInHierarchy()) through = nullptr;
                canvases.push_back(CanvasEntry{parts.canvas, through});
            }
            if (parts.sprite && parts.sprite->enabled && !UnderCanvas(object)) {
                sprites.push_back(parts.sprite);
            }
        },
        true);
    // Stable, here and below, so entries with equal keys stay in the order the walk found them and
    // do not trade places between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const auto* a, const auto* b) { return a->depth < b->depth; });
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    std::stable_sort(sprites.begin(), sprites.end(), [](const auto* a, const auto* b) {
        return a->sortingOrder < b->sortingOrder;
    });

    for (const engine::Camera* camera : cameras) {
        if (camera->clearBackground) {
            const engine::Color clear = camera->backgroundColor;
            // Alpha is forced to 255, so the fill hides what earlier cameras drew even when the
            // background colour is transparent.
            list.Add(Item(DrawItem::Kind::Fill, kScreen,
                          engine::Color{clear.r, clear.g, clear.b, 255}, camera->gameObject()));
        }
        // A camera with this tag counts as showing canvases even when none looks through it, so
        // the world's sprites are not drawn through it.
        bool showsCanvas = camera->gameObject().Tag() == "UICamera";
        for (const CanvasEntry& entry : canvases) {
            if (entry.camera != camera) continue;
            showsCanvas = true;
            AddCanvas(*entry.canvas, list);
        }
        if (!showsCanvas) AddWorld(*camera, sprites, list);
    }
    for (const CanvasEntry& entry : canvases) {
        if (!entry.camera) AddCanvas(*entry.canvas, list);
    }
}

// Appends to the list without clearing it, and finds canvases on inactive objects too.
void SceneCollector::CollectProspectiveInto(const engine::World& world, DrawList& list) {
    world.ForEach([&list](engine::GameObject& object) {
        const engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
        // A canvas inside another is reached through the outer one.
        if (!canvas || (object.Parent() && UnderCanvas(*object.Parent()))) return;
        const engine::Rect parent = object.Parent() ? RectOf(*object.Parent()) : kScreen;
        AddProspective(object, parent, list);
    });
}

}  // namespace frontend
