#pragma once

#include <optional>
#include <string>

namespace sdl {

// An SVG picture's text, with what its root element says about its size. The size comes from
// the root's width and height (or its viewBox), read from the text: learning it costs no
// rasterising. For drawing, the same text is given out re-sized to the exact pixels it will
// cover (stretched to them: a front end that wants the proportions kept asks for a size in
// them), so the rasteriser draws it at that size and nothing scales it afterwards.
class SvgText {
public:
    // Null when the text has no <svg> element whose size can be read.
    static std::optional<SvgText> Parse(std::string text);

    // The picture's own size in pixels, rounded up as the rasteriser rounds it.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The text with its root sized to width x height pixels and told to fill them.
    std::string SizedTo(int width, int height) const;

private:
    SvgText() = default;

    std::string m_text;
    // The root element's attributes, from just after "<svg" to its closing ">".
    std::size_t m_attributesBegin = 0, m_attributesEnd = 0;
    std::string m_viewBox;  // the root's own, or one made from its size
    int m_width = 0, m_height = 0;
};

}  // namespace sdl
