#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A text label. "\n" breaks the line; long lines wrap inside the object's rectangle. The
// revision changes with every change of what is shown, so a renderer rasterises a label once
// per change and never per frame.
class Text final : public Component {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string text) {
        if (text == m_text) return;
        m_text = std::move(text);
        ++m_revision;
    }
    std::uint64_t Revision() const { return m_revision; }

    int fontSize = 32;
    Color color{40, 40, 40, 255};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // Drawn around the glyphs when its alpha is not 0; keeps white text readable on pictures.
    Color outline{0, 0, 0, 0};

private:
    std::string m_text;
    std::uint64_t m_revision = 0;
};

}  // namespace engine
