#pragma once
// The kinds' rules about which property rows apply to them (a text colour
// that follows the fill, a rotation only a bitmap icon has, a size the
// component sets itself) reach the property panel through here: the rows the
// worker reports while the page is edited, and the rules of a selection the
// panel has just shown.
#include <QString>

#include <functional>

class TVellPageWorker;
class TVellPropPanelContainer;

class TInspectorRowRules {
public:
    // The panel, or null while the window has built none.
    using TPanelSource = std::function<TVellPropPanelContainer*()>;
    explicit TInspectorRowRules(TPanelSource panel) : FPanel(std::move(panel)) {}

    void Attach(TVellPageWorker& worker);
    static void Detach(TVellPageWorker& worker);
    // After the panel loaded the selection (which enables every row): the
    // last component of a selection of one kind sets its rows; a selection
    // of several components whose size is fixed gets no size rows.
    void ApplySelectionRules(TVellPageWorker& worker) const;

private:
    void SetEnabled(const QString& propName, bool enabled) const;

    TPanelSource FPanel;
};
