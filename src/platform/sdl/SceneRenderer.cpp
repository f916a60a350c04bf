/*
 * Walks a DrawList in order and turns each layer into Painter calls, so later layers land on top
 * of earlier ones. Canvas nodes are drawn in the rectangles they carry, in logical units, with a
 * plain fill wherever a picture is absent or the painter reports that it could not draw it. World
 * sprites are converted here to output pixels through the layer's camera and the painter's
 * viewport. Nothing is kept between frames except the reference to the painter, which must outlive
 * this object.
 */
#include "platform/sdl/SceneRenderer.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"

namespace sdl {
namespace {

// Scales each channel by its factor over 255, in whole numbers rounded down: 255 leaves a channel
// as it is, and a channel of 100 with factor 180 becomes 70. Factors must stay within 0 to 255 for
// the result to fit a byte.
engine::Color Multiply(engine::Color color, int r, int g, int b, int a) {
    return engine::Color{
        static_cast<std::uint8_t>(color.r * r / 255), static_cast<std::uint8_t>(color.g * g / 255),
        static_cast<std::uint8_t>(color.b * b / 255), static_cast<std::uint8_t>(color.a * a / 255)};
}

// A button shows when it is held down, and when it cannot be pressed at all.
engine::Color ButtonLook(const engine::GameObject& object, engine::Color color) {
    const auto* button = object.GetComponent<engine::Button>();
    if (!button) return color;
    // Tested before the pressed state, so a disabled button looks disabled even while held;
    // PressedRect agrees by leaving its rectangle alone.
    if (!button->interactable) return Multiply(color, 200, 200, 200, 128);
    if (button->pressed) return Multiply(color, 180, 180, 180, 255);
    return color;
}

// Held down, a button's picture also sinks a little into its place.
engine::Rect PressedRect(const engine::GameObject& object, const engine::Rect& rect) {
    const auto* button = object.GetComponent<engine::Button>();
    if (!button || !button->pressed || !button->interactable) return rect;
    // The inset is taken from both sides, so the centre stays put: 200x100 at (10, 20) becomes
    // 188x94 at (16, 23).
    const float insetX = rect.w * 0.03f, insetY = rect.h * 0.03f;
    return engine::Rect{rect.x + insetX, rect.y + insetY, rect.w - 2 * insetX, rect.h - 2 * insetY};
}

}  // namespace

void SceneRenderer::Draw(const DrawList& list) {
    for (const DrawLayer& layer : list.Layers()) {
        switch (layer.kind) {
            case DrawLayer::Kind::Clear:
                m_painter.Fill(
                    engine::Rect{0, 0, kLogicalWidth, kLogicalHeight},
                    engine::Color{layer.clearColor.r, layer.clearColor.g, layer.clearColor.b, 255});
                break;
            case DrawLayer::Kind::Canvas:
                for (const UiNode& node : layer.nodes) DrawNode(node);
                break;
            case DrawLayer::Kind::World: DrawWorld(layer); break;
        }
    }
}

void SceneRenderer::DrawNode(const UiNode& node) {
    const engine::GameObject& object = *node.object;
    // Image, gauge and text are drawn in this order, so a node with several has its text on top.
    if (const auto* image = object.GetComponent<engine::Image>(); image && image->enabled) {
        const engine::Color tint = ButtonLook(object, image->color);
        const engine::Rect rect = PressedRect(object, node.rect);
        if (!image->sprite ||
            !m_painter.Picture(*image->sprite, rect, tint, image->preserveAspect)) {
            // Uses the same rectangle and tint as the picture would, so a button without a picture
            // still shows being pressed.
            m_painter.Fill(rect, tint);
        }
    }
    if (const auto* slider = object.GetComponent<engine::Slider>()) {
        // A gauge's pictures carry their own colours; the colours are for gauges without.
        if (!slider->background ||
            !m_painter.Picture(*slider->background, node.rect, engine::Color{})) {
            m_painter.Fill(node.rect, slider->backgroundColor);
        }
        // The fill grows from the left edge: a fraction of 0.25 in a gauge 400 wide colours the
        // first 100. A picture gets the full rectangle and the fraction instead.
        const float fraction = slider->Fraction();
        if (!slider->fill ||
            !m_painter.PictureLeftPart(*slider->fill, node.rect, fraction, engine::Color{})) {
            m_painter.Fill(
                engine::Rect{node.rect.x, node.rect.y, node.rect.w * fraction, node.rect.h},
                slider->fillColor);
        }
    }
    if (const auto* text = object.GetComponent<engine::Text>()) {
        LabelLook look;
        look.fontSize = text->fontSize;
        look.color = text->color;
        look.align = text->align;
        look.bold = text->bold;
        look.outline = text->outline;
        // The label keeps the node's own rectangle and colour, so a text on the button's own node
        // neither sinks nor darkens with it.
        m_painter.Label(text, text->Revision(), text->text(), node.rect, look);
    }
}

// World units to the screen: the camera's orthographic size is half the screen's height,
// y grows upwards, and the camera's position is the screen's centre.
void SceneRenderer::DrawWorld(const DrawLayer& layer) {
    const engine::Camera& camera = *layer.camera;
    const engine::Vec3 eye = camera.gameObject().Position();
    // A size of zero or less would divide by zero or mirror the world, so 1 stands in.
    const float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
    const Viewport& viewport = m_painter.GetViewport();
    // With a view 1080 pixels high and a size of 5, ten units fill the height and one unit is 108
    // pixels.
    const float pixelsPerUnit = kLogicalHeight * viewport.scale / (2 * size);
    const float centreX = viewport.offsetX + kLogicalWidth * viewport.scale / 2;
    const float centreY = viewport.offsetY + kLogicalHeight * viewport.scale / 2;
    for (const engine::SpriteRenderer* sprite : layer.sprites) {
        const engine::Vec3 at = sprite->gameObject().Position();
        const float x = centreX + (at.x - eye.x) * pixelsPerUnit;
        const float y = centreY - (at.y - eye.y) * pixelsPerUnit;
        const float halfWidth = sprite->width * pixelsPerUnit / 2;
        const float halfHeight = sprite->height * pixelsPerUnit / 2;
        // Both edges are rounded and the size is their difference, so neighbours sharing an edge
        // meet without a gap. Spans 10.4 to 20.6 and 20.6 to 30.8 become 10 to 21 and 21 to 31;
        // rounding the width of 10.2 by itself would end the first at 20.
        const int left = static_cast<int>(std::lround(x - halfWidth));
        const int top = static_cast<int>(std::lround(y - halfHeight));
        const SDL_Rect pixels{left, top, static_cast<int>(std::lround(x + halfWidth)) - left,
                              static_cast<int>(std::lround(y + halfHeight)) - top};
        // A sprite renderer without a picture shows nothing, as on the phone.
        if (sprite->sprite) m_painter.PictureAt(*sprite->sprite, pixels, sprite->color);
    }
}

}  // namespace sdl
