#pragma once
// The base of panel-like containers: a group with a background that edits
// its children inside its own rectangle and clips them.
#include "model/components/kinds/containers/UVellCreateChildableGroup.h"

#include "platform/fmx/TBrush.h"

class TVellPanelGroupBase : public TVellCreateChildableGroup {
public:
    TVellPanelGroupBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

    const Fmx::TBrush& Fill() const { return FFill; }
    const Fmx::TStrokeBrush& Stroke() const { return FStroke; }
    bool BackgroundVisible() const { return FBackgroundVisible; }
    void SetBackgroundVisible(bool value);
    bool IsPanelHovered() const { return FIsHovered; }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void doSetIsEditing(bool value) override;

private:
    Fmx::TBrush FFill;
    Fmx::TStrokeBrush FStroke;
    bool FBackgroundVisible = true;
    bool FIsHovered = false;
};
