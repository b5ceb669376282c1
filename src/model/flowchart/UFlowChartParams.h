/*
 * Keeps the chart's colours, visibility flags, show modes and page scale, and classifies every
 * change by the work it calls for. The inline setters go through Change, which compares, stores
 * and then hands a category to Notify. A category names neither the field nor its value, so
 * whoever reacts to it reads the new state back through the getters. Changing several options
 * passes on one category per changed option, with nothing here merging them. The three public data
 * members bypass this path altogether.
 */
#pragma once
// The flow chart's display settings. Each setter that the canvas must react
// to stores only a different value and then says what the change needs
// (repaint, reload, new layout, shell or title refresh); equal values say
// nothing, so that copying the options in does not trigger work twice.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "platform/fmx/TBrush.h"

#include <functional>

// Picks how much work a change costs. Line and background colours need only a repaint; the shell
// setters ask for a shell refresh and the two title colours for a title refresh. Showing hidden
// pages or hidden child pages asks for a new layout, while the device shell switch and the page
// show mode ask for a reload.
enum class TParamChangeType { ctRepaint, ctReload, ctMakeFlow, ctRefreshShell, ctRefreshPageTitle };

class TFlowChartParams {
public:
    using TShowLinkLineMode = UPlotvaneOptionsTypes::TShowLinkLineMode;
    using TFlowChartShowMode = UPlotvaneOptionsTypes::TFlowChartShowMode;
    using TShellStyle = UPlotvaneOptionsTypes::TShellStyle;
    using TColor = Fmx::TAlphaColor;

    // Holds one listener: assigning another replaces the first. It starts empty, and calling an
    // empty std::function throws std::bad_function_call.
    std::function<void(TParamChangeType)> OnChange;

    TShowLinkLineMode ShowLinkLineMode() const { return FShowLinkLineMode; }
    void SetShowLinkLineMode(TShowLinkLineMode value) { Change(FShowLinkLineMode, value, TParamChangeType::ctRepaint); }
    TColor LinkLineColor() const { return FLinkLineColor; }
    // Also fades the selected-line colour into the colour of lines of pages
    // that are not selected.
    void SetLinkLineColor(TColor value);
    TColor PageSelectedBorderColor() const { return FPageSelectedBorderColor; }
    TColor PageSelectedLinkLineColor() const { return FPageSelectedLinkLineColor; }
    // Changes the selected colour alone; the faded colour for lines of other pages is derived in
    // SetLinkLineColor, not here.
    void SetPageSelectedLinkLineColor(TColor value)
    {
        Change(FPageSelectedLinkLineColor, value, TParamChangeType::ctRepaint);
    }
    TColor NoneSecletedPageLinkLineColor() const { return FNoneSecletedPageLinkLineColor; }
    bool SelectedPageFreezeLinkLine() const { return FSelectedPageFreezeLinkLine; }
    void SetSelectedPageFreezeLinkLine(bool value) { Change(FSelectedPageFreezeLinkLine, value, TParamChangeType::ctRepaint); }
    TColor ShellScreenBorderColor() const { return FShellScreenBorderColor; }
    void SetShellScreenBorderColor(TColor value) { Change(FShellScreenBorderColor, value, TParamChangeType::ctRefreshShell); }
    TColor ShellBackgroundColor() const { return FShellBackgroundColor; }
    void SetShellBackgroundColor(TColor value) { Change(FShellBackgroundColor, value, TParamChangeType::ctRefreshShell); }
    bool ShellScreenBorderVisible() const { return FShellScreenBorderVisible; }
    void SetShellScreenBorderVisible(bool value) { Change(FShellScreenBorderVisible, value, TParamChangeType::ctRefreshShell); }
    TColor ShellBorderColor() const { return FShellBorderColor; }
    void SetShellBorderColor(TColor value) { Change(FShellBorderColor, value, TParamChangeType::ctRefreshShell); }
    TShellStyle ShellStyle() const { return FShellStyle; }
    void SetShellStyle(TShellStyle value) { Change(FShellStyle, value, TParamChangeType::ctRefreshShell); }
    bool IsShowHidePage() const { return FIsShowHidePage; }
    void SetIsShowHidePage(bool value) { Change(FIsShowHidePage, value, TParamChangeType::ctMakeFlow); }
    bool IsShowDeviceShell() const { return FIsShowDeviceShell; }
    void SetIsShowDeviceShell(bool value) { Change(FIsShowDeviceShell, value, TParamChangeType::ctReload); }
    int FixedRowPageCount() const { return FFixedRowPageCount; }
    // Counts outside 1 ... 20 are ignored.
    void SetFixedRowPageCount(int value);
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor value) { Change(FBackgroundColor, value, TParamChangeType::ctRepaint); }
    TFlowChartShowMode PageShowMode() const { return FPageShowMode; }
    void SetPageShowMode(TFlowChartShowMode value) { Change(FPageShowMode, value, TParamChangeType::ctReload); }
    // Returns 0 until a scale has been set, so a caller that divides by it must expect zero.
    float PageScale() const { return FPageScale; }
    // Clamped to 0.1 ... 1 with a tolerance of 0.001; changes within the
    // tolerance are ignored.
    void SetPageScale(float value);
    bool ShellIsShowVolumnButtons() const { return FShellIsShowVolumnButtons; }
    void SetShellIsShowVolumnButtons(bool value) { Change(FShellIsShowVolumnButtons, value, TParamChangeType::ctRefreshShell); }
    TColor PageIndexTitleColor() const { return FPageIndexTitleColor; }
    void SetPageIndexTitleColor(TColor value) { Change(FPageIndexTitleColor, value, TParamChangeType::ctRefreshPageTitle); }
    TColor PageTitleColor() const { return FPageTitleColor; }
    void SetPageTitleColor(TColor value) { Change(FPageTitleColor, value, TParamChangeType::ctRefreshPageTitle); }
    bool IsShowHideChildPage() const { return FIsShowHideChildPage; }
    void SetIsShowHideChildPage(bool value) { Change(FIsShowHideChildPage, value, TParamChangeType::ctMakeFlow); }

    // Plain values: nothing on the canvas depends on them directly.
    bool IsShowPageIndexTitle = false;
    bool IsUseDefaultPageScale = false;
    // Written directly, so it is neither clamped like PageScale nor reported to anyone.
    float DefaultPageScale = 0;

private:
    // T is deduced from both arguments, so the field and the value must have exactly the same
    // type. The test is plain equality: on a fresh object SetIsShowHidePage(true) finds true
    // already stored and returns silently, while false is stored and passed on as ctMakeFlow.
    template <typename T>
    void Change(T& field, T value, TParamChangeType type)
    {
        if (field == value)
            return;
        // Stored before the notice, so that a listener reading the getter sees the new value, and
        // one that sets the same value again stops at the equality test instead of recursing.
        field = value;
        Notify(type);
    }
    void Notify(TParamChangeType type);

    TShowLinkLineMode FShowLinkLineMode = TShowLinkLineMode::lmShowAll;
    TColor FLinkLineColor = 0xFFFF0000;
    TColor FPageSelectedBorderColor = 0xFF41C7D6;
    TColor FPageSelectedLinkLineColor = 0xFFFF0000;
    // The same red as the initial line colour with alpha 0x30, that is 48 of 255 or about 19
    // percent opaque.
    TColor FNoneSecletedPageLinkLineColor = 0x30FF0000;
    bool FSelectedPageFreezeLinkLine = true;
    TColor FShellScreenBorderColor = 0xFFBBBBBB;
    TColor FShellBackgroundColor = 0xFFFAFAFA;
    bool FShellScreenBorderVisible = true;
    TColor FShellBorderColor = 0xFF999999;
    TShellStyle FShellStyle = TShellStyle::sWireframe;
    bool FIsShowHidePage = true;
    bool FIsShowDeviceShell = true;
    int FFixedRowPageCount = 6;
    TColor FBackgroundColor = 0xFFE5E5E5;
    TFlowChartShowMode FPageShowMode = TFlowChartShowMode::smAutoLineWarp;
    // Below the setter's lower bound of 0.1, so even a first scale of 0.1 differs by far more than
    // the tolerance and counts as a change.
    float FPageScale = 0;
    bool FShellIsShowVolumnButtons = true;
    TColor FPageIndexTitleColor = 0xFF000000;
    TColor FPageTitleColor = 0xFF000000;
    bool FIsShowHideChildPage = false;
};
