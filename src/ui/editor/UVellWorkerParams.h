#pragma once
// The settings of the editing canvas: snapping, the grid, snap-line and
// shell colours, how frozen master content and link areas show, how several
// selected components are resized, and the page background. Each change is
// pushed to the canvas through IPageWorkerParams, announced through OnChange
// and, for the lasting ones, written into the editor section of the options.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "platform/fmx/TBrush.h"

#include <functional>

// What the canvas does when a setting changes; it reads the new values from
// the settings object.
class IPageWorkerParams {
public:
    virtual ~IPageWorkerParams() = default;
    virtual void ApplyParamChange() = 0;
    virtual void ApplySnapAlignLinesColor() = 0;
    virtual void ApplyFreezeState() = 0;
    virtual void ApplyIsDispalyLinkArea() = 0;
    virtual void ApplyIsDisplayLinkAreaWhenHover() = 0;
    virtual void ApplyIsDisplayCommentComs() = 0;
};

class TVellWorkerParams {
public:
    using TFreezeState = UPlotvaneOptionsTypes::TFreezeState;
    using TMultiComAdjustBoundMode = UPlotvaneOptionsTypes::TMultiComAdjustBoundMode;
    using TNotifyEvent = std::function<void(TVellWorkerParams* sender)>;

    // params may be null: the writers then only store, announce and write
    // the options.
    explicit TVellWorkerParams(IPageWorkerParams* params) : FParams(params) {}

    IPageWorkerParams* Params() const { return FParams; }
    void SetParams(IPageWorkerParams* params) { FParams = params; }
    TNotifyEvent OnChange;

    Fmx::TAlphaColor SnapAlignLineColor() const { return FSnapAlignLineColor; }
    void SetSnapAlignLineColor(Fmx::TAlphaColor value);
    bool IsShellFrameDrawDefault() const { return FIsShellFrameDrawDefault; }
    void SetIsShellFrameDrawDefault(bool value);
    TFreezeState FreezeState() const { return FFreezeState; }
    void SetFreezeState(TFreezeState value);
    bool IsShowGrid() const { return FIsShowGrid; }
    void SetIsShowGrid(bool value);
    int SnapGridSize() const { return FSnapGridSize; }
    void SetSnapGridSize(int value);
    bool IsSnapToGrid() const { return FIsSnapToGrid; }
    void SetIsSnapToGrid(bool value);
    bool IsDisplayLinkAreaWhenHover() const { return FIsDisplayLinkAreaWhenHover; }
    void SetIsDisplayLinkAreaWhenHover(bool value);
    Fmx::TAlphaColor ShellFrameFillColor() const { return FShellFrameFillColor; }
    void SetShellFrameFillColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(Fmx::TAlphaColor value);
    bool IsSnapAlign() const { return FIsSnapAlign; }
    void SetIsSnapAlign(bool value);
    Fmx::TAlphaColor ShellFrameStrokeColor() const { return FShellFrameStrokeColor; }
    void SetShellFrameStrokeColor(Fmx::TAlphaColor value);
    bool IsDisplayLinkArea() const { return FIsDisplayLinkArea; }
    void SetIsDisplayLinkArea(bool value);
    // Stored, but the canvas is not told: it reads the mode when it next
    // resizes several components.
    TMultiComAdjustBoundMode MultiComAdjustBoundMode() const { return FMultiComAdjustBoundMode; }
    void SetMultiComAdjustBoundMode(TMultiComAdjustBoundMode value);
    // Always passed on, even when unchanged.
    bool IsDisplayCommentComs() const { return FIsDisplayCommentComs; }
    void SetIsDisplayCommentComs(bool value);

    // The stored options, in the order the main window applies them at
    // start-up.
    void LoadFromOptions();

private:
    void Notify();

    IPageWorkerParams* FParams = nullptr;
    Fmx::TAlphaColor FSnapAlignLineColor = 0xFF41C7D6;
    bool FIsShellFrameDrawDefault = false;
    TFreezeState FFreezeState = TFreezeState::FsLightVisible;
    bool FIsShowGrid = false;
    int FSnapGridSize = 10;
    bool FIsSnapToGrid = false;
    bool FIsDisplayLinkAreaWhenHover = false;
    Fmx::TAlphaColor FShellFrameFillColor = 0xFF666666;
    Fmx::TAlphaColor FGridLineColor = 0xFFC0C0C0;
    bool FIsSnapAlign = true;
    Fmx::TAlphaColor FShellFrameStrokeColor = 0xFF707070;
    bool FIsDisplayLinkArea = true;
    TMultiComAdjustBoundMode FMultiComAdjustBoundMode = TMultiComAdjustBoundMode::csmPerCom;
    bool FIsDisplayCommentComs = false;
};
