/*
 * Writes the fields directly instead of through the setters, which keeps OnChange from firing; a
 * setting added to the class must be added here too.
 */
#include "model/document/UVellPreviewParam.h"

void TVellPreviewParam::Assign(const TVellPreviewParam& other)
{
    FIsDisplayComment = other.FIsDisplayComment;
    FIsDisplayLink = other.FIsDisplayLink;
    FIsDisplayRemark = other.FIsDisplayRemark;
    FIsDisplayHoverLink = other.FIsDisplayHoverLink;
    FShellDrawMode = other.FShellDrawMode;
    FBackgroundColor = other.FBackgroundColor;
    FIsShowControllerPanel = other.FIsShowControllerPanel;
    FIsShowPreviewTools = other.FIsShowPreviewTools;
    FShellOS = other.FShellOS;
}

