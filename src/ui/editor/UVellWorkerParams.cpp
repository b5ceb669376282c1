/*
 * Holds the canvas settings and spreads each change. A typical setter stores the value, stops if
 * it is unchanged, lets Notify tell the canvas and then the OnChange listeners, makes a more
 * specific canvas call where there is one, and writes the option last. Loading goes through the
 * same setters, so stored values reach the canvas the same way as a user's change.
 */
#include "ui/editor/UVellWorkerParams.h"

#include "base/options/UPlotvaneOptions.h"

namespace {

TWorkerData& WorkerOptions()
{
    return *AppOption()->Worker();
}

// Store, announce, tell the canvas, then remember: the order every writer
// keeps, so that a listener of OnChange already sees the new value.
template <class T>
bool Store(T& field, const T& value)
{
    // The false answer makes the setter return early. It also ends the recursion when a listener
    // sets the same value again from within OnChange.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// The canvas is told before the listeners, so OnChange runs after the canvas has applied the
// general change.
void TVellWorkerParams::Notify()
{
    if (FParams)
        FParams->ApplyParamChange();
    if (OnChange)
        OnChange(this);
}

void TVellWorkerParams::SetSnapAlignLineColor(Fmx::TAlphaColor value)
{
    if (!Store(FSnapAlignLineColor, value))
        return;
    Notify();
    if (FParams)
        FParams->ApplySnapAlignLinesColor();
    // Written after Notify: during OnChange the options still hold the old value, and a listener
    // must read the new one from the sender.
    WorkerOptions().SnapLineColor = value;
}

void TVellWorkerParams::SetIsShellFrameDrawDefault(bool value)
{
    if (!Store(FIsShellFrameDrawDefault, value))
        return;
    Notify();
    WorkerOptions().IsPageWorkShellFrameDefault = value;
}

void TVellWorkerParams::SetFreezeState(TFreezeState value)
{
    if (!Store(FFreezeState, value))
        return;
    Notify();
    if (FParams)
        FParams->ApplyFreezeState();
    WorkerOptions().GroupFreezeBgTransparency = value;
}

void TVellWorkerParams::SetIsShowGrid(bool value)
{
    if (!Store(FIsShowGrid, value))
        return;
    Notify();
    WorkerOptions().IsShowGrid = value;
}

void TVellWorkerParams::SetSnapGridSize(int value)
{
    if (!Store(FSnapGridSize, value))
        return;
    Notify();
    WorkerOptions().GridSize = value;
}

void TVellWorkerParams::SetIsSnapToGrid(bool value)
{
    if (!Store(FIsSnapToGrid, value))
        return;
    Notify();
    WorkerOptions().IsSnapToGrid = value;
}

// This value is not written to the options from here; LoadFromOptions takes it from the preview
// section. The same holds for SetIsDisplayLinkArea.
void TVellWorkerParams::SetIsDisplayLinkAreaWhenHover(bool value)
{
    if (!Store(FIsDisplayLinkAreaWhenHover, value))
        return;
    Notify();
    if (FParams)
        FParams->ApplyIsDisplayLinkAreaWhenHover();
}

void TVellWorkerParams::SetShellFrameFillColor(Fmx::TAlphaColor value)
{
    if (!Store(FShellFrameFillColor, value))
        return;
    Notify();
    WorkerOptions().PageWorkerShellFrameFillColor = value;
}

void TVellWorkerParams::SetGridLineColor(Fmx::TAlphaColor value)
{
    if (!Store(FGridLineColor, value))
        return;
    Notify();
    WorkerOptions().GridLineColor = value;
}

void TVellWorkerParams::SetIsSnapAlign(bool value)
{
    if (!Store(FIsSnapAlign, value))
        return;
    Notify();
    WorkerOptions().IsSnapAlign = value;
}

void TVellWorkerParams::SetShellFrameStrokeColor(Fmx::TAlphaColor value)
{
    if (!Store(FShellFrameStrokeColor, value))
        return;
    Notify();
    WorkerOptions().PageWorkerShellFrameStrokeColor = value;
}

void TVellWorkerParams::SetIsDisplayLinkArea(bool value)
{
    if (!Store(FIsDisplayLinkArea, value))
        return;
    Notify();
    if (FParams)
        FParams->ApplyIsDispalyLinkArea();
}

// OnChange is not raised either, so listeners do not learn of a new mode; it goes straight to the
// options.
void TVellWorkerParams::SetMultiComAdjustBoundMode(TMultiComAdjustBoundMode value)
{
    if (!Store(FMultiComAdjustBoundMode, value))
        return;
    WorkerOptions().MultiComAdjustBoundMode = value;
}

// There is no comparison, no OnChange and no option behind this one, and LoadFromOptions leaves it
// alone.
void TVellWorkerParams::SetIsDisplayCommentComs(bool value)
{
    FIsDisplayCommentComs = value;
    if (FParams)
        FParams->ApplyIsDisplayCommentComs();
}

// Only values that differ from the current ones have an effect: with the default grid size 10, a
// stored 10 passes silently, while a stored 20 is stored, announced and written back as 20. Each
// setting is announced by itself, so a listener may see some values already loaded and others
// still old.
void TVellWorkerParams::LoadFromOptions()
{
    // A reference to the same object the setters write to; each puts back the value just read from
    // it.
    const TWorkerData& worker = WorkerOptions();
    const TPreviewData& preview = *AppOption()->Preview();
    SetIsSnapAlign(worker.IsSnapAlign);
    SetIsSnapToGrid(worker.IsSnapToGrid);
    SetIsShowGrid(worker.IsShowGrid);
    SetSnapGridSize(worker.GridSize);
    SetFreezeState(worker.GroupFreezeBgTransparency);
    SetIsDisplayLinkArea(preview.IsPreviewDisplayLinkArea);
    SetIsDisplayLinkAreaWhenHover(preview.IsPreviewLinkAreaWhenHover);
    SetSnapAlignLineColor(worker.SnapLineColor);
    SetGridLineColor(worker.GridLineColor);
    SetIsShellFrameDrawDefault(worker.IsPageWorkShellFrameDefault);
    SetShellFrameFillColor(worker.PageWorkerShellFrameFillColor);
    SetShellFrameStrokeColor(worker.PageWorkerShellFrameStrokeColor);
    SetMultiComAdjustBoundMode(worker.MultiComAdjustBoundMode);
}
