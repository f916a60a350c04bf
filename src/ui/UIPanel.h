#pragma once

#include <vector>

#include "core/ScopedConnection.h"
#include "engine/GameObject.h"
#include "ui/UIPanelType.h"

// The base of the eight panels. A panel is a plain object bound to its subtree below the UI
// root; showing and hiding activate and deactivate that subtree, and do to the rest of the
// game what the panel declares it does while it is shown. Panels that add work of their own
// to Show or Hide call the base first.
class UIPanel {
public:
    // What showing a panel does besides activating its subtree; hiding it undoes it.
    struct WhileShown {
        // The runner stands in the 2D world, which is drawn over the canvas: a panel over the
        // main screen switches it off, or it would stand in front of the panel.
        bool hidesRunner = false;
        // The game manager's pause flag: no manager's Update runs.
        bool pausesGame = false;
    };

    // Which of its buttons the player's actions press (see UIInputActions), as paths below
    // the panel's object; null where the panel has none and the panel under it is asked.
    struct ActionButtons {
        const char* back = nullptr;
        const char* primary = nullptr;
    };

    UIPanel() = default;
    UIPanel(WhileShown whileShown, ActionButtons buttons)
        : m_whileShown(whileShown), m_buttons(buttons) {}
    virtual ~UIPanel() = default;
    UIPanel(const UIPanel&) = delete;
    UIPanel& operator=(const UIPanel&) = delete;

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
    const WhileShown& Effects() const { return m_whileShown; }
    const ActionButtons& Buttons() const { return m_buttons; }
    // Ends the panel's bus subscriptions: when the UI system lets it go, and with the panel.
    void ReleaseSubscriptions() { m_subscriptions.clear(); }

    engine::Ref<engine::GameObject> PanelTran;

protected:
    // Keeps a subscription for as long as the panel is the UI system's (a whole run).
    void Subscribe(EventConnection connection) { m_subscriptions.push_back(std::move(connection)); }

private:
    std::vector<ScopedConnection> m_subscriptions;
    WhileShown m_whileShown;
    ActionButtons m_buttons;
};
