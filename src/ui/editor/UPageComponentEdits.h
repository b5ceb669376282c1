#pragma once
// Edits of the page's components that the panels and tools ask for by name:
// property values (with bounds kept inside the page), state values, text
// style, pop-up containers, and the interactions aimed at a component. Each
// is one step of the page's history or nothing. The worker owns it.
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <utility>

namespace UVellTextComponent {
enum class TFontStyle;
}
class IUndoValue;
class TVellComponent;
class TVellComState;
class TVellPageWorker;

class TPageComponentEdits {
public:
    explicit TPageComponentEdits(TVellPageWorker& worker) : FW(worker) {}

    // ---- Property assignment.
    // Gives every listed component the value as one undo step. A value one of
    // them cannot take leaves all of them as they were, records nothing, is
    // reported through OnError and gives false. Bound values ("X", "Y",
    // "Width", "Height") are kept inside the available area; a colour is
    // recorded only with an undo value naming it (the colour editor records
    // its own changes). undoValue, when it names a property, holds the old
    // values, one per component.
    bool AssignComPropValue(const QList<TVellComponent*>& comList, const QString& propName, const QVariant& value,
                            IUndoValue* undoValue = nullptr, bool isUpdateComSelection = true);
    // Gives the value to one state of every listed component (the property
    // itself stays as it is), as one undo step. A component that has no such
    // property leaves all of them as they were and is reported like above.
    bool AssignComPropValue(const QList<TVellComponent*>& comList, const QString& propName, const QVariant& value,
                            const TVellComState& state);
    // "Width" or "Height" to the value with each component's proportion kept
    // (the other side follows; in whole-selection mode the block's), inside
    // the available area, as one undo step.
    // Any other property goes to AssignComPropValue.
    bool AssignComSizeKeepRatio(const QList<TVellComponent*>& comList, const QString& propName, const QVariant& value);
    // A bound value kept inside the available area for a component at rect;
    // left as it is inside a scroll view's content.
    QVariant ClampBoundValue(const QString& propName, const QVariant& value, const QRectF& rect) const;

    // Bold, italic, underline or strike-out on or off for the selected text
    // components of one kind, as one step: off for all when the first one
    // has it, on for all otherwise. False, changing nothing, when the
    // selection is empty, mixes kinds or holds something other than text.
    bool SetSelectedTextComponentFontStyle(UVellTextComponent::TFontStyle fontStyle);

    // ---- Pop-up containers.
    // A new pop-up container of the kind on the page, near the top left of
    // the part in view, as one undo step, selected; null, after telling the
    // user why, when the page cannot hold it.
    TVellComponent* PlacePopupContainer(const QString& typeID);

    // ---- Interactions aimed at a component.
    // A component changed a parameter of a command it runs as a target: every
    // interaction of the page aimed at it (the first behaviour of each event)
    // takes the new value, so what runs matches what the component shows.
    void UpdateComInteractiveCmdParam(TVellComponent* targetCom, const QString& cmdName, const QString& paramName,
                                      const QVariant& value);
    // The component and everything inside it leave the page: no interaction
    // may aim at them any more.
    void RemoveComInteractive(TVellComponent* com);

private:
    // Property assignment helpers: the values before a change, to record and
    // to put back when a later component refuses the value.
    struct TNotedPropValues {
        TVellComponent* Com = nullptr;
        QList<std::pair<QString, QVariant>> Values;
    };
    bool AssignOneProp(TVellComponent& com, const QString& propName, const QVariant& value);
    bool IsInScrollViewContent() const;
    void RestoreNotedValues(const QList<TNotedPropValues>& noted, int count);
    void ReportUnappliedValue(const TVellComponent& com, const QString& propName, const QVariant& value);
    // Moves or sizes the listed components as one block to the value; false
    // for a value that is no number. clamped tells whether the value had to
    // be kept inside the area.
    bool AssignBoundToWhole(const QList<TVellComponent*>& comList, const QString& propName, const QVariant& value,
                            bool& clamped);
    TVellPageWorker& FW;
};
