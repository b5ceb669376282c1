#pragma once
// The floating bar of quick actions as the page worker sees it. The bar is a
// widget over the view; the worker stays free of widgets and only tells it
// when to follow the selection.
class IVellAssistToolbar {
public:
    virtual ~IVellAssistToolbar() = default;
    // Shows the bar for the one selected component when it offers actions,
    // hides it otherwise.
    virtual void Refresh() = 0;
    // Places the bar beside the component after a scroll, zoom or layout
    // change, hiding it while the component is out of view.
    virtual void UpdatePos() = 0;
    // While a move or sizing runs.
    virtual void HideSelf() = 0;
};
