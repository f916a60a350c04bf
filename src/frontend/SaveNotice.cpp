#include "frontend/SaveNotice.h"

#include "frontend/Viewport.h"

namespace frontend {

void SaveNotice::AddTo(DrawList& list, const engine::SaveStatus& status) const {
    if (!status.readOnly) return;
    // Across the top of the screen, above the game's own top bar.
    const engine::Rect strip{0, 0, kLogicalWidth, 48};
    DrawItem band;
    band.kind = DrawItem::Kind::Fill;
    band.rect = strip;
    band.color = engine::Color{30, 30, 40, 200};
    list.Add(band);
    DrawItem label;
    label.kind = DrawItem::Kind::Label;
    label.rect = strip;
    label.owner = &m_text;
    label.text = &m_text;
    label.look = LabelLook{24, engine::Color{255, 236, 180, 255}};
    list.Add(label);
}

}  // namespace frontend
