#pragma once
// Run mode's markup layer: the page's markup components are lifted out of
// the page onto this layer, above everything else on the page, so that
// they show or hide together, and go back into the page before it changes
// and when the run ends. The layer owns them only while they lie on it.
#include "platform/fmx/TControl.h"

#include <QList>

class TVellComponent;
class TVellGroup;
class TVellPageWorker;

class TPreviewCommontLayer : public Fmx::TControl {
public:
    TPreviewCommontLayer();
    ~TPreviewCommontLayer() override;

    const QList<TVellComponent*>& ComList() const { return FComList; }

    // Every top-level markup component of the worker's page comes onto the
    // layer, shown, over the page.
    void AppendCom(TVellPageWorker& worker);
    // Every component on the layer goes back to the end of the page's
    // top-level components.
    void RemoveCom(TVellPageWorker& worker);
    void Refresh() { FComList.clear(); }
    void ShowLayer() { SetVisible(true); }
    void HideLayer() { SetVisible(false); }

private:
    void AppendCom(TVellComponent& com);
    void RemoveCom(TVellComponent& com, TVellGroup& group);

    QList<TVellComponent*> FComList;
};
