#pragma once
// What the window's status keeper needs of its panels: the property area,
// the layout tool panel and the status bar's labels, which all follow the
// page on the canvas.

class QLabel;
class TVellPropPanelContainer;

class IMainPanelHost {
public:
    virtual ~IMainPanelHost() = default;
    // Null until the property area is made.
    virtual TVellPropPanelContainer* PropWindow() const = 0;
    virtual void EnsurePropWindow() = 0;
    // The selected components' properties, or the page's without a selection.
    virtual void LoadPropWindow() = 0;
    virtual void ShowPropWindow() = 0;
    virtual void UpdateLayoutPanel() = 0;
    // The status bar's line of the selection and of the page.
    virtual QLabel* SelectionLabel() const = 0;
    virtual QLabel* PageStatusLabel() const = 0;
};
