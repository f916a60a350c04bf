#include "frontend/Painter.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return PixelRect{left, top, right - left, bottom - top};
}

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Whether the rects together leave no pixel of `area` uncovered. One of them mostly covers it
// alone; otherwise `area` is cut along every edge of those that reach into it, and each piece
// must lie inside one of them.
bool CoveredBy(const PixelRect& area, const std::vector<PixelRect>& covers) {
    if (std::any_of(covers.begin(), covers.end(),
                    [&area](const PixelRect& cover) { return Contains(cover, area); })) {
        return true;
    }
    // Most draws have at most one cover reaching into them: known without allocating.
    const auto reachesIn = [&area](const PixelRect& cover) {
        return !Intersection(cover, area).Empty();
    };
    if (std::count_if(covers.begin(), covers.end(), reachesIn) < 2) return false;
    std::vector<PixelRect> reaching;
    std::vector<int> xs{area.x, area.x + area.w}, ys{area.y, area.y + area.h};
    for (const PixelRect& cover : covers) {
        const PixelRect part = Intersection(cover, area);
        if (part.Empty()) continue;
        reaching.push_back(part);
        xs.insert(xs.end(), {part.x, part.x + part.w});
        ys.insert(ys.end(), {part.y, part.y + part.h});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const PixelRect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (!std::any_of(reaching.begin(), reaching.end(),
                             [&piece](const PixelRect& cover) { return Contains(cover, piece); }))
                return false;
        }
    }
    return true;
}

// World units to the screen: the camera's orthographic size is half the screen's height,
// y grows upwards, and the camera's position is the screen's centre.
PixelRect WorldTarget(const DrawItem& item, const Viewport& viewport) {
    const float pixelsPerUnit = kLogicalHeight * viewport.scale / (2 * item.orthographicSize);
    const float centreX = viewport.offsetX + kLogicalWidth * viewport.scale / 2;
    const float centreY = viewport.offsetY + kLogicalHeight * viewport.scale / 2;
    const float x = centreX + (item.worldPosition.x - item.eye.x) * pixelsPerUnit;
    const float y = centreY - (item.worldPosition.y - item.eye.y) * pixelsPerUnit;
    const float halfWidth = item.worldWidth * pixelsPerUnit / 2;
    const float halfHeight = item.worldHeight * pixelsPerUnit / 2;
    const int left = static_cast<int>(std::lround(x - halfWidth));
    const int top = static_cast<int>(std::lround(y - halfHeight));
    return PixelRect{left, top, static_cast<int>(std::lround(x + halfWidth)) - left,
                     static_cast<int>(std::lround(y + halfHeight)) - top};
}

// The smallest size a label is made down to: below it, unreadable.
constexpr int kSmallestLabel = 8;
constexpr int kFitTries = 4;
// Frames a label's fitted size is kept while it is not drawn.
constexpr std::int64_t kKeepFits = 120;

// Wider than its box (a number that cannot wrap), or more lines than its box holds. A single
// line a little taller than its box is how the labels are laid out, not an overflow.
bool Overflows(const TextureAnswer& label, int pixelSize, const PixelRect& box) {
    const bool tooWide = label.width > box.w;
    const bool tooTall = label.height > box.h && label.height > pixelSize * 3 / 2;
    return tooWide || tooTall;
}

int SmallerSize(const TextureAnswer& label, int pixelSize, const PixelRect& box) {
    double share = 1;
    if (label.width > box.w) share = std::min(share, static_cast<double>(box.w) / label.width);
    if (label.height > box.h) share = std::min(share, static_cast<double>(box.h) / label.height);
    const int smaller = static_cast<int>(std::floor(pixelSize * share));
    return std::max(kSmallestLabel, std::min(smaller, pixelSize - 1));
}

}  // namespace

bool Painter::Prepare(const DrawList& list, const Viewport& viewport) {
    ++m_frame;
    ForgetOldFits();
    m_viewport = viewport;
    m_operations.clear();
    m_list = &list;
    m_askedAhead = false;
    for (m_next = 0; m_next < list.Items().size(); ++m_next) Plan(list.Items()[m_next]);
    m_list = nullptr;
    m_covered = HideCovered();
    return FindChange();
}

bool Painter::FindChange() {
    // A texture made since may have taken the number of one that was let go: the same
    // operations could show something else, anywhere.
    const bool sameScreen = m_paintedAny && m_viewport.Area() == m_paintedScreen &&
                            m_viewport.outputWidth == m_paintedOutputWidth &&
                            m_viewport.outputHeight == m_paintedOutputHeight &&
                            m_covered == m_paintedCovered && TexturesMade() == m_paintedTextures;
    if (sameScreen && m_operations == m_painted) {
        // Painting it anyway (a screenshot of it) paints all of it.
        m_whole = true;
        return false;
    }
    m_whole = !sameScreen || !m_video.KeepsFrame();
    if (m_whole) return true;
    const PixelRect screen = m_viewport.Area();
    m_damage = Intersection(Grown(Damage()), screen);
    // Past half the screen, drawing it all costs hardly more and clips nothing.
    const long long area = static_cast<long long>(m_damage.w) * m_damage.h;
    m_whole = area * 2 > static_cast<long long>(screen.w) * screen.h;
    return true;
}

PixelRect Painter::Operation::Reach() const {
    if (degrees == 0) return target;
    // Turned about its centre, it stays within the circle through its corners.
    const int radius = static_cast<int>(std::ceil(std::hypot(target.w, target.h) / 2)) + 1;
    const int cx = target.x + target.w / 2, cy = target.y + target.h / 2;
    return PixelRect{cx - radius, cy - radius, 2 * radius, 2 * radius};
}

PixelRect Painter::Grown(PixelRect damage) const {
    for (bool grew = !damage.Empty(); grew;) {
        grew = false;
        for (const Operation& operation : m_operations) {
            if (operation.hidden || !operation.Unclippable()) continue;
            const PixelRect reach = operation.Reach();
            if (Intersection(reach, damage).Empty() || Contains(damage, reach)) continue;
            damage = Union(damage, reach);
            grew = true;
        }
    }
    return damage;
}

PixelRect Painter::Damage() const {
    const std::vector<Operation>& before = m_painted;
    const std::vector<Operation>& now = m_operations;
    const std::size_t shorter = std::min(before.size(), now.size());
    std::size_t first = 0;
    while (first < shorter && before[first] == now[first]) ++first;
    std::size_t last = 0;  // alike at the end
    while (last < shorter - first &&
           before[before.size() - 1 - last] == now[now.size() - 1 - last]) {
        ++last;
    }
    PixelRect damage;
    const auto add = [&damage](const Operation& operation) {
        if (!operation.hidden) damage = Union(damage, operation.Reach());
    };
    const std::size_t beforeEnd = before.size() - last, nowEnd = now.size() - last;
    // The same number of operations between: each is compared with its counterpart (a
    // picture that changed in place); otherwise all of them, on both sides, count.
    const bool paired = beforeEnd - first == nowEnd - first;
    for (std::size_t i = first; i < beforeEnd; ++i) {
        if (!paired || before[i] != now[i]) add(before[i]);
    }
    for (std::size_t i = first; i < nowEnd; ++i) {
        if (!paired || before[i] != now[i]) add(now[i]);
    }
    return damage;
}

std::size_t Painter::TexturesMade() const {
    return m_pictures.TexturesMade() + m_texts.Rasterisations();
}

void Painter::Paint() {
    const PixelRect screen = m_viewport.Area();
    if (m_whole) {
        PaintAll(screen);
    } else {
        PaintPart(screen);
    }
    // Kept in the vector's own room: no allocation once the screen has been seen.
    m_painted.assign(m_operations.begin(), m_operations.end());
    m_paintedScreen = screen;
    m_paintedOutputWidth = m_viewport.outputWidth;
    m_paintedOutputHeight = m_viewport.outputHeight;
    m_paintedCovered = m_covered;
    m_paintedTextures = TexturesMade();
    m_paintedAny = true;
    // Until the next frame finds what changed, a Paint draws everything.
    m_whole = true;
}

void Painter::PaintAll(const PixelRect& screen) {
    if (m_covered) {
        m_video.BeginCoveredFrame(screen);
    } else {
        m_video.BeginFrame(screen);
    }
    for (const Operation& operation : m_operations) {
        if (!operation.hidden) Execute(operation);
    }
    m_paintedPart = screen;
}

// Only what reaches into the changed part is drawn, clipped to it: what lies outside it is
// on screen already, exactly as drawing everything again would leave it.
void Painter::PaintPart(const PixelRect& screen) {
    m_video.BeginFramePart(screen, m_damage, m_covered);
    for (const Operation& operation : m_operations) {
        if (!operation.hidden && !Intersection(operation.Reach(), m_damage).Empty())
            Execute(operation);
    }
    m_paintedPart = m_damage;
}

void Painter::Execute(const Operation& operation) {
    if (operation.texture == kNoTexture) {
        m_video.Fill(operation.target, operation.color);
    } else if (operation.degrees != 0) {
        m_video.DrawTextureTurned(operation.texture, operation.target, operation.color,
                                  operation.degrees);
    } else {
        m_video.DrawTexture(operation.texture, operation.cut ? &operation.source : nullptr,
                            operation.target, operation.color);
    }
}

bool Painter::HideCovered() {
    const PixelRect screen = m_viewport.Area();
    m_covers.clear();
    for (auto operation = m_operations.rbegin(); operation != m_operations.rend(); ++operation) {
        // Drawing is clipped to the screen: only what falls on it counts.
        const PixelRect shown = Intersection(operation->target, screen);
        // A turned picture reaches beyond its rect's corners; it is never taken as hidden.
        operation->hidden =
            shown.Empty() || (operation->degrees == 0 && CoveredBy(shown, m_covers));
        if (!operation->hidden && operation->opaque) m_covers.push_back(shown);
    }
    return CoveredBy(screen, m_covers);
}

void Painter::Plan(const DrawItem& item) {
    const std::size_t first = m_operations.size();
    PlanUnviewed(item);
    if (item.opacity != 1 || item.scale != 1) View(item, first);
}

// What was planned for the item from `first` on, drawn about its centre at its scale and with
// its opacity: after the textures were made at their own size, so nothing is made anew.
void Painter::View(const DrawItem& item, std::size_t first) {
    float cx = 0, cy = 0;
    m_viewport.ToOutput(item.scaleCentreX, item.scaleCentreY, cx, cy);
    const auto scaled = [&](int at, float centre) {
        return static_cast<int>(
            std::lround(centre + (static_cast<float>(at) - centre) * item.scale));
    };
    for (std::size_t i = first; i < m_operations.size(); ++i) {
        Operation& operation = m_operations[i];
        PixelRect& target = operation.target;
        const int left = scaled(target.x, cx), top = scaled(target.y, cy);
        const int right = scaled(target.x + target.w, cx), bottom = scaled(target.y + target.h, cy);
        const PixelRect unscaled = target;
        target = PixelRect{left, top, right - left, bottom - top};
        operation.scaled = operation.scaled || target.w != unscaled.w || target.h != unscaled.h;
        operation.color.a = static_cast<std::uint8_t>(
            std::lround(operation.color.a * std::clamp(item.opacity, 0.0f, 1.0f)));
        // Seen through, and no longer where it covered anything.
        operation.opaque = false;
    }
}

void Painter::PlanUnviewed(const DrawItem& item) {
    switch (item.kind) {
        case DrawItem::Kind::Fill: PlanFill(m_viewport.ToPixels(item.rect), item.color); break;
        case DrawItem::Kind::Picture: PlanPicture(item); break;
        case DrawItem::Kind::PictureLeftPart: PlanPictureLeftPart(item); break;
        case DrawItem::Kind::Label: PlanLabel(item); break;
        case DrawItem::Kind::WorldSprite: PlanPicture(item); break;
    }
}

void Painter::PlanFill(const PixelRect& pixels, engine::Color color) {
    if (color.a == 0 || pixels.Empty()) return;
    Operation fill;
    fill.target = pixels;
    fill.color = color;
    fill.opaque = color.a == 255;
    m_operations.push_back(fill);
}

void Painter::PlanTexture(const TextureAnswer& texture, const PixelRect& target, engine::Color tint,
                          double degrees, const PixelRect* source) {
    if (tint.a == 0) return;
    Operation draw;
    draw.texture = texture.texture;
    draw.target = target;
    draw.cut = source != nullptr;
    if (source) draw.source = *source;
    draw.color = tint;
    draw.degrees = degrees;
    draw.opaque = texture.opaque && tint.a == 255 && degrees == 0;
    const int width = source ? source->w : texture.width;
    const int height = source ? source->h : texture.height;
    draw.scaled = width != target.w || height != target.h;
    m_operations.push_back(draw);
}

bool Painter::PictureTarget(const DrawItem& item, const Viewport& viewport,
                            PixelRect& target) const {
    if (!item.picture) return false;
    if (item.kind == DrawItem::Kind::WorldSprite) {
        target = WorldTarget(item, viewport);
        return true;
    }
    engine::Rect placed = item.rect;
    if (item.kind == DrawItem::Kind::Picture && item.keepProportions) {
        const SizeAnswer natural = m_pictures.NaturalSize(*item.picture);
        if (natural.state == Readiness::Pending) return false;
        if (natural.state == Readiness::Ready) placed = item.Placed(natural.width, natural.height);
    }
    target = viewport.ToPixels(placed);
    return true;
}

TextureAnswer Painter::PictureTexture(const engine::Sprite& picture, const PixelRect& target) {
    if (std::optional<TextureAnswer> made = m_pictures.Find(picture, target.w, target.h))
        return *made;
    if (!m_askedAhead) {
        m_askedAhead = true;
        AskAhead();
    }
    return m_pictures.Get(picture, target.w, target.h);
}

// The frame's pictures from this one on are asked for ahead, then its labels are made, then
// this picture is taken: a backend that rasterises in the background makes them meanwhile, so
// a frame with many new pictures (the first, the one after a resize) costs little more than
// its largest picture. This one is asked for first: it is usually the screen's backdrop, the
// largest of all.
void Painter::AskAhead() {
    const std::vector<DrawItem>& items = m_list->Items();
    for (std::size_t i = m_next; i < items.size(); ++i) {
        PixelRect target;
        if (PictureTarget(items[i], m_viewport, target) && !target.Empty())
            m_pictures.Warm(*items[i].picture, target.w, target.h);
    }
    for (std::size_t i = m_next; i < items.size(); ++i) {
        if (items[i].kind == DrawItem::Kind::Label) LabelTexture(items[i]);
    }
}

// A picture with bands moved sideways: from top to bottom, each slice of it either in place
// or in two parts (what has left on the left drawn again on the right).
void Painter::PlanMovedBands(const DrawItem& item, const TextureAnswer& texture,
                             const PixelRect& target) {
    auto rowOf = [](float share, int height) {
        return static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * height));
    };
    int done = 0;  // rows of the target drawn so far
    auto slice = [&](int bottomRow, float shift) {
        const int top = done;
        const int bottom = std::max(top, bottomRow);
        done = bottom;
        if (bottom == top) return;
        const int sourceTop = top * texture.height / target.h;
        const int sourceBottom = bottom * texture.height / target.h;
        const int cut = static_cast<int>(std::lround(shift * static_cast<float>(texture.width)));
        const int cutTarget = static_cast<int>(std::lround(shift * static_cast<float>(target.w)));
        const PixelRect moved{cut, sourceTop, texture.width - cut, sourceBottom - sourceTop};
        PlanTexture(texture,
                    PixelRect{target.x, target.y + top, target.w - cutTarget, bottom - top},
                    item.color, 0, &moved);
        if (cut == 0) return;
        const PixelRect wrapped{0, sourceTop, cut, sourceBottom - sourceTop};
        PlanTexture(
            texture,
            PixelRect{target.x + target.w - cutTarget, target.y + top, cutTarget, bottom - top},
            item.color, 0, &wrapped);
    };
    for (int i = 0; i < item.bandCount; ++i) {
        const PictureBand& band = item.bands[static_cast<std::size_t>(i)];
        slice(rowOf(band.top, target.h), 0);
        const float shift = band.shift - std::floor(band.shift);
        slice(rowOf(band.bottom, target.h), shift);
    }
    slice(target.h, 0);
}

void Painter::PlanPicture(const DrawItem& item) {
    PixelRect target;
    if (!PictureTarget(item, m_viewport, target) || target.Empty()) return;
    const TextureAnswer texture = PictureTexture(*item.picture, target);
    const bool moved = std::any_of(item.bands.begin(), item.bands.begin() + item.bandCount,
                                   [](const PictureBand& band) { return band.shift != 0; });
    if (texture.state == Readiness::Ready && moved) {
        PlanMovedBands(item, texture, target);
    } else if (texture.state == Readiness::Ready) {
        PlanTexture(texture, target, item.color, item.degrees);
    } else if (texture.state == Readiness::Failed && item.kind == DrawItem::Kind::Picture) {
        PlanFill(m_viewport.ToPixels(item.rect), item.fallback);
    }
}

void Painter::PlanPictureLeftPart(const DrawItem& item) {
    const float fraction = std::clamp(item.fraction, 0.0f, 1.0f);
    const PixelRect whole = m_viewport.ToPixels(item.rect);
    if (whole.Empty()) return;
    const TextureAnswer texture = PictureTexture(*item.picture, whole);
    if (texture.state == Readiness::Pending) return;
    if (texture.state == Readiness::Failed) {
        PlanFill(m_viewport.ToPixels(engine::Rect{item.rect.x, item.rect.y,
                                                  item.rect.w * item.fraction, item.rect.h}),
                 item.fallback);
        return;
    }
    const int shownWidth = static_cast<int>(std::lround(static_cast<float>(whole.w) * fraction));
    if (shownWidth <= 0) return;
    const PixelRect source{
        0, 0,
        std::max(1, static_cast<int>(std::lround(static_cast<float>(texture.width) * fraction))),
        texture.height};
    PlanTexture(texture, PixelRect{whole.x, whole.y, shownWidth, whole.h}, item.color, 0, &source);
}

TextureAnswer Painter::LabelTexture(const DrawItem& item) {
    const LabelLook& look = item.look;
    if (!item.text || item.text->empty() || look.color.a == 0) return TextureAnswer{};
    const PixelRect box = m_viewport.ToPixels(item.rect);
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(look.fontSize * m_viewport.scale)));
    style.wrapWidth = std::max(1, box.w);
    style.color = look.color;
    style.outline = look.outline;
    style.bold = look.bold;
    style.align = look.align;
    return FittedLabel(item, style, box);
}

TextureAnswer Painter::FittedLabel(const DrawItem& item, TextStyle style, const PixelRect& box) {
    Fit& fit = m_fits[item.owner];
    fit.lastUsed = m_frame;
    if (fit.pixelSize > 0 && fit.revision == item.revision && fit.requested == style &&
        fit.boxHeight == box.h) {
        style.pixelSize = fit.pixelSize;
        return m_texts.Get(item.owner, item.revision, *item.text, style);
    }
    fit = Fit{item.revision, style, box.h, 0, m_frame};
    TextureAnswer label = m_texts.Get(item.owner, item.revision, *item.text, style);
    for (int i = 0; i < kFitTries && label.state == Readiness::Ready &&
                    style.pixelSize > kSmallestLabel && Overflows(label, style.pixelSize, box);
         ++i) {
        style.pixelSize = SmallerSize(label, style.pixelSize, box);
        label = m_texts.Get(item.owner, item.revision, *item.text, style);
    }
    // Not ready yet: found again from the start when it is.
    if (label.state == Readiness::Ready) fit.pixelSize = style.pixelSize;
    return label;
}

void Painter::ForgetOldFits() {
    if (m_frame % kKeepFits != 0) return;
    std::erase_if(
        m_fits, [this](const auto& entry) { return m_frame - entry.second.lastUsed > kKeepFits; });
}

void Painter::PlanLabel(const DrawItem& item) {
    const LabelLook& look = item.look;
    const TextureAnswer label = LabelTexture(item);
    if (label.state != Readiness::Ready) return;
    const PixelRect box = m_viewport.ToPixels(item.rect);
    int x = box.x + (box.w - label.width) / 2;
    if (look.align == engine::TextAlign::Left) x = box.x;
    if (look.align == engine::TextAlign::Right) x = box.x + box.w - label.width;
    const PixelRect target{x, box.y + (box.h - label.height) / 2, label.width, label.height};
    // The label's colours are in its texture; only its transparency is applied here.
    PlanTexture(label, target, engine::Color{255, 255, 255, look.color.a});
}

}  // namespace frontend
