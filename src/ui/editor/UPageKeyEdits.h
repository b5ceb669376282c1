#pragma once
// Editing the selection with the keyboard (arrow moves by one unit or one
// grid step, one-unit sizing, Escape for a gesture under way) and opening the
// selected component: its in-place text editor or the group's editing. The
// worker owns it.
#include "base/utils/USysUtils.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/core/UWorkerTypes.h"
#include "platform/fmx/TControl.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UWholeComponentNotes.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class TCommandBase;
class TVellComponent;
class TVellPageWorker;
class IVellTextInputer;

class TPageKeyEdits {
public:
    explicit TPageKeyEdits(TVellPageWorker& worker) : FW(worker) {}

    // Moves the selection by one step (the grid size when isSnapGridStep);
    // repeated steps on the same selection are one undo step.
    void MoveCom(TPosDirection direction, bool isSnapGridStep);
    void SizeComByOnePixel(TPosDirection direction);
    // Arrows move, Shift+arrows move by the grid, Ctrl+arrows size, Escape
    // drops a gesture; true when the key was taken.
    bool HandleEditKey(int key, Fmx::TShiftState shift);
    // Opens the editor on the one selected component when it takes typing.
    void ShowTextInputer();
    void HideTextInputer(int closeResult);
    // Return: the text editor of the one selected component, or the editing
    // of the selected group. F2: the text editor.
    void ExecuteReturnKey();
    void ExecuteF2Key();
    // The space bar with the pointer over the one selected component whose
    // text can be typed starts typing into it; false when it does not.
    bool ExecuteSpaceKey(const QPointF& screenPoint);
    // A double click on the selected component at a point of it: its text
    // editor when the point lies in its text, else the group's editing.
    void OpenSelectedAt(TVellComponent& com, const QPointF& localPoint);
    // The in-place text editor; not owned, may be null.
    void SetTextInputer(IVellTextInputer* inputer) { FTextInputer = inputer; }
    IVellTextInputer* TextInputer() const { return FTextInputer; }

private:
    // The bounds of the selection; a keyboard edit records from the bounds
    // its run started with.
    struct TKeyEditStart {
        QRectF Rect;
        TSizeBoundValues SizeBound;
    };
    QList<TKeyEditStart> SelectionBounds() const;
    // whole: the components a size run may restructure, as they were before
    // this key; a run keeps those of its first key.
    void RecordKeyEdit(const QList<TKeyEditStart>& before, const TWholeComponentNotes& whole = {});
    TVellPageWorker& FW;
    IVellTextInputer* FTextInputer = nullptr;
    // The last keyboard move, kept while further moves of the same
    // selection join it (not owned: the history holds it).
    const TCommandBase* FNudgeCommand = nullptr;
    QList<TVellComponent*> FNudgeSelection;
    QList<TKeyEditStart> FNudgeStart;
    TWholeComponentNotes FNudgeWhole;
    qint64 FNudgeTime = 0;
};
