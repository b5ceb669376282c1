/*
 * Holds the display, shell and background settings behind getters and setters. Every setter goes
 * through one private template, which compares, stores and then notifies, so listeners hear of
 * real changes only. The callback receives the object but not which setting changed, so a listener
 * has to read back what it needs.
 */
#pragma once
// The preview settings of a project. Every property write that changes a
// value is announced through OnChange, so the preview follows at once.
#include "model/document/UVellDocumentParams.h"
#include "platform/fmx/TBrush.h"
#include "model/components/core/UVellTypes.h"

#include <QString>
#include <functional>

// Declared ahead because the callback type below names the class before its definition.
class TVellPreviewParam;
using TVellPreviewParamChange = std::function<void(TVellPreviewParam* sender)>;

class TVellPreviewParam : public TVellParamBase {
public:
    // A plain field: writing it notifies nobody.
    QString Version;
    // May stay empty, in which case changes are stored without notice.
    TVellPreviewParamChange OnChange;

    bool IsDisplayLink() const { return FIsDisplayLink; }
    void SetIsDisplayLink(bool value) { Change(FIsDisplayLink, value); }
    bool IsDisplayHoverLink() const { return FIsDisplayHoverLink; }
    void SetIsDisplayHoverLink(bool value) { Change(FIsDisplayHoverLink, value); }
    bool IsDisplayRemark() const { return FIsDisplayRemark; }
    void SetIsDisplayRemark(bool value) { Change(FIsDisplayRemark, value); }
    bool IsDisplayComment() const { return FIsDisplayComment; }
    void SetIsDisplayComment(bool value) { Change(FIsDisplayComment, value); }
    Fmx::TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(Fmx::TAlphaColor value) { Change(FBackgroundColor, value); }
    TShellDrawMode ShellDrawMode() const { return FShellDrawMode; }
    void SetShellDrawMode(TShellDrawMode value) { Change(FShellDrawMode, value); }
    TShellOS ShellOS() const { return FShellOS; }
    void SetShellOS(TShellOS value) { Change(FShellOS, value); }
    bool IsShowControllerPanel() const { return FIsShowControllerPanel; }
    void SetIsShowControllerPanel(bool value) { Change(FIsShowControllerPanel, value); }
    bool IsShowPreviewTools() const { return FIsShowPreviewTools; }
    void SetIsShowPreviewTools(bool value) { Change(FIsShowPreviewTools, value); }

    // Copies the nine settings silently; Version and OnChange stay.
    void Assign(const TVellPreviewParam& other);

private:
    template <class T>
    void Change(T& field, T value)
    {
        // An equal value ends here, which also stops a listener that sets the same value again
        // from calling itself without end.
        if (field == value)
            return;
        // Stored before the callback runs, so a listener that reads the getter sees the new value.
        field = value;
        if (OnChange)
            OnChange(this);
    }

    bool FIsDisplayLink = false;
    bool FIsDisplayHoverLink = false;
    bool FIsDisplayRemark = false;
    bool FIsDisplayComment = false;
    Fmx::TAlphaColor FBackgroundColor = 0;
    TShellDrawMode FShellDrawMode = TShellDrawMode::SmNormal;
    TShellOS FShellOS = TShellOS::SoIOS;
    bool FIsShowControllerPanel = false;
    bool FIsShowPreviewTools = false;
};
