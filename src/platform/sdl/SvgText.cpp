#include "platform/sdl/SvgText.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace sdl {
namespace {

constexpr std::size_t kNone = std::string::npos;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the root element starts: after the XML declaration, comments, a doctype or processing
// instructions. kNone when the first element is not <svg>.
std::size_t FindRoot(const std::string& text) {
    std::size_t at = 0;
    while ((at = text.find('<', at)) != kNone) {
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at);
            if (at == kNone) return kNone;
            at += 3;
        } else if (at + 1 < text.size() && (text[at + 1] == '?' || text[at + 1] == '!')) {
            at = text.find('>', at);
            if (at == kNone) return kNone;
        } else {
            const bool svg = text.compare(at, 4, "<svg") == 0 && at + 4 < text.size() &&
                             (IsSpace(text[at + 4]) || text[at + 4] == '>' || text[at + 4] == '/');
            return svg ? at : kNone;
        }
    }
    return kNone;
}

struct Attribute {
    std::string_view name, value;
    std::size_t begin = 0, end = 0;  // the whole of name="value" in the text
};

// The attributes of an element, from just after its name to its closing ">" (or "/>"), which
// `end` is left at. Empty with `end` kNone when the element is not closed.
std::vector<Attribute> ReadAttributes(const std::string& text, std::size_t at, std::size_t& end) {
    std::vector<Attribute> attributes;
    end = kNone;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size()) break;
        if (text[at] == '>' || (text[at] == '/' && at + 1 < text.size() && text[at + 1] == '>')) {
            end = at;
            return attributes;
        }
        Attribute attribute;
        attribute.begin = at;
        while (at < text.size() && !IsSpace(text[at]) && text[at] != '=' && text[at] != '>') ++at;
        attribute.name = std::string_view(text).substr(attribute.begin, at - attribute.begin);
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size() || text[at] != '=') break;
        ++at;
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) break;
        const char quote = text[at];
        const std::size_t close = text.find(quote, at + 1);
        if (close == kNone) break;
        attribute.value = std::string_view(text).substr(at + 1, close - at - 1);
        at = close + 1;
        attribute.end = at;
        attributes.push_back(attribute);
    }
    return {};
}

// A length in pixels at 96 dots an inch, as the rasteriser counts them; none for a percentage
// or a unit that needs a font.
std::optional<float> PixelLength(std::string_view value) {
    while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsSpace(value.back())) value.remove_suffix(1);
    float number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || !(number > 0)) return std::nullopt;
    const std::string_view unit(end, static_cast<std::size_t>(value.data() + value.size() - end));
    if (unit.empty() || unit == "px") return number;
    if (unit == "pt") return number * 96 / 72;
    if (unit == "pc") return number * 16;
    if (unit == "mm") return number * 96 / 25.4f;
    if (unit == "cm") return number * 96 / 2.54f;
    if (unit == "in") return number * 96;
    return std::nullopt;
}

// The width and height of a viewBox ("min-x min-y width height").
bool ViewBoxSize(std::string_view value, float& width, float& height) {
    float numbers[4] = {};
    const char* at = value.data();
    const char* end = value.data() + value.size();
    for (float& number : numbers) {
        while (at < end && (IsSpace(*at) || *at == ',')) ++at;
        const auto result = std::from_chars(at, end, number);
        if (result.ec != std::errc()) return false;
        at = result.ptr;
    }
    width = numbers[2];
    height = numbers[3];
    return width > 0 && height > 0;
}

}  // namespace

std::optional<SvgText> SvgText::Parse(std::string text) {
    const std::size_t root = FindRoot(text);
    if (root == kNone) return std::nullopt;
    std::size_t end = kNone;
    const std::vector<Attribute> attributes = ReadAttributes(text, root + 4, end);
    if (end == kNone) return std::nullopt;

    std::optional<float> width, height;
    float boxWidth = 0, boxHeight = 0;
    bool hasViewBox = false;
    SvgText svg;
    for (const Attribute& attribute : attributes) {
        if (attribute.name == "width") width = PixelLength(attribute.value);
        if (attribute.name == "height") height = PixelLength(attribute.value);
        if (attribute.name == "viewBox") {
            hasViewBox = ViewBoxSize(attribute.value, boxWidth, boxHeight);
            if (hasViewBox) svg.m_viewBox = attribute.value;
        }
    }
    // As the rasteriser does: the root's size, else the viewBox's.
    if (!width && hasViewBox) width = boxWidth;
    if (!height && hasViewBox) height = boxHeight;
    if (!width || !height) return std::nullopt;
    if (!hasViewBox) {
        // Without a viewBox a new size would crop the picture instead of scaling it.
        svg.m_viewBox = "0 0 " + std::to_string(*width) + " " + std::to_string(*height);
    }
    svg.m_width = static_cast<int>(std::ceil(*width));
    svg.m_height = static_cast<int>(std::ceil(*height));
    svg.m_text = std::move(text);
    svg.m_attributesBegin = root + 4;
    svg.m_attributesEnd = end;
    return svg;
}

std::string SvgText::SizedTo(int width, int height) const {
    std::string sized;
    sized.reserve(m_text.size() + 96);
    sized.append(m_text, 0, m_attributesBegin);
    std::size_t end = kNone;
    std::size_t copied = m_attributesBegin;
    for (const Attribute& attribute : ReadAttributes(m_text, m_attributesBegin, end)) {
        const bool replaced = attribute.name == "width" || attribute.name == "height" ||
                              attribute.name == "viewBox" ||
                              attribute.name == "preserveAspectRatio";
        if (!replaced) continue;
        sized.append(m_text, copied, attribute.begin - copied);
        copied = attribute.end;
    }
    sized.append(m_text, copied, m_attributesEnd - copied);
    sized.append(" width=\"")
        .append(std::to_string(width))
        .append("\" height=\"")
        .append(std::to_string(height))
        .append("\" viewBox=\"")
        .append(m_viewBox)
        .append("\" preserveAspectRatio=\"none\"");
    sized.append(m_text, m_attributesEnd, kNone);
    return sized;
}

}  // namespace sdl
