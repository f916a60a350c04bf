#pragma once

#include "engine/GameObject.h"
#include "ui/UIPanelType.h"

// The base of the eight panels. A panel is a plain object bound to its subtree below the UI
// root; showing and hiding activate and deactivate that subtree. Panels that add work to
// Show or Hide call the base first.
class UIPanel {
public:
    virtual ~UIPanel() = default;

    virtual ::UIPanelType UIPanelType() const = 0;
    virtual void SetUIPanelType(::UIPanelType type) = 0;
    virtual UIPaneLLayerType UIPanelLayerType() const = 0;
    virtual void SetUIPanelLayerType(UIPaneLLayerType layer) = 0;
    virtual void Show();
    virtual void Hide();
    // Finds the widgets, wires the buttons, subscribes to the bus.
    virtual void InitData() = 0;
    // Undoes what must be undone at exit.
    virtual void ClearData() = 0;

    void Init(engine::Ref<engine::GameObject> panelTran);

    engine::Ref<engine::GameObject> PanelTran;
};

// Most panels keep their type and layer in two fields set by their constructor.
class UIPanelWithFields : public UIPanel {
public:
    UIPanelWithFields(::UIPanelType type, UIPaneLLayerType layer) : m_type(type), m_layer(layer) {}
    ::UIPanelType UIPanelType() const override { return m_type; }
    void SetUIPanelType(::UIPanelType type) override { m_type = type; }
    UIPaneLLayerType UIPanelLayerType() const override { return m_layer; }
    void SetUIPanelLayerType(UIPaneLLayerType layer) override { m_layer = layer; }

private:
    ::UIPanelType m_type;
    UIPaneLLayerType m_layer;
};
