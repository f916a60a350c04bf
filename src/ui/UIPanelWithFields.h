#pragma once

#include "ui/UIPanel.h"

// The panels keep their type and their layer in two fields, set by their constructor.
class UIPanelWithFields : public UIPanel {
public:
    UIPanelWithFields(::UIPanelType type, UIPaneLLayerType layer, WhileShown whileShown = {},
                      ActionButtons buttons = {})
        : UIPanel(whileShown, buttons), m_type(type), m_layer(layer) {}
    ::UIPanelType UIPanelType() const override { return m_type; }
    void SetUIPanelType(::UIPanelType type) override { m_type = type; }
    UIPaneLLayerType UIPanelLayerType() const override { return m_layer; }
    void SetUIPanelLayerType(UIPaneLLayerType layer) override { m_layer = layer; }

private:
    ::UIPanelType m_type;
    UIPaneLLayerType m_layer;
};
