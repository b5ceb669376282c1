// Whether the page on the canvas may be edited now, and the keys the canvas
// takes itself.
#include "ui/editor/UVellPageWorker.h"

#include "base/options/UAppRuntimeOptions.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UEditRefusalWatch.h"
#include "ui/editor/UPageKeyEdits.h"
#include "ui/editor/UVellSelectFrame.h"

TEditRefusal TVellPageWorker::EditRefusal() const
{
    if (FIsRunMode)
        return TEditRefusal::RunMode;
    if (TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker))
        return TEditRefusal::CanvasFrozen;
    if (FCurrentPage && !FCurrentPage->IsLockedEditor())
        return TEditRefusal::PageLocked;
    return TEditRefusal::None;
}

void TVellPageWorker::SetRunMode(bool value)
{
    FIsRunMode = value;
    PlaceRotateButton();
    FollowEditRefusal();
}

void TVellPageWorker::FollowEditRefusal()
{
    // Null while the canvas is being made or freed.
    if (FRefusalWatch)
        FRefusalWatch->Follow();
}

void TVellPageWorker::KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift)
{
    Fmx::TControl::KeyDown(key, keyChar, shift);
    if (key != 0 && FKeyEdits->HandleEditKey(key, shift)) {
        key = 0;
        keyChar = QChar();
    }
}
