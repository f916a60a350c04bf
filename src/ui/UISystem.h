#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "ui/UIPanel.h"

// The panel registry and the layered panel stack. Every change of screen is one
// ShowUIPanel(type); the layers decide what is hidden.
class UISystem {
public:
    // Maps keep the order in which entries were added, which is the panels' set-up order.
    using PathMap = std::vector<std::pair<UIPanelType, std::string>>;
    using PanelMap = std::vector<std::pair<UIPanelType, std::unique_ptr<UIPanel>>>;

    static void Init(std::optional<PathMap> pathDic, std::optional<PanelMap> panelDic,
                     engine::Ref<engine::Canvas> root);
    static void ShowUIPanel(UIPanelType type);
    // Closes a shown panel, so a close button need not know what lies under its panel: the
    // panel under it on the stack is shown again, as its own button would show it (doing its
    // Show work again, and closing whatever lay over the closed one). A panel alone on the
    // stack is hidden and leaves the stack empty; a panel that is not shown stays as it is.
    static void CloseUIPanel(UIPanelType type);
    static UIPanel* GetTopUIPanel();
    static void Clear();
    // Forgets everything, the panels of earlier Inits included, without calling into them: as
    // at program start. For a new game in the same process, once the old one's objects are gone.
    static void Reset();

    static bool IsInit();
    static UIPanel* PanelOf(UIPanelType type);
    // The shown panels, bottom to top.
    static std::vector<UIPanelType> StackTypes();
};
