#pragma once
// What happens to the page on a canvas, for whoever follows it: the panels,
// the outline, the window's tools and the status line subscribe themselves,
// so that none of them has to pass another's handler on.
#include "base/core/TEvent.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/history/TEditRefusal.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class TVellComponent;
class TVellPage;
struct TTriggerRecord;

struct TPageEvents {
    // Another page is about to take the canvas (null: the canvas empties).
    TEvent<TVellPage*> BeforePageLoad;
    // The page is on the canvas with its components built.
    TEvent<TVellPage*> PageLoaded;
    // The canvas shows no page any more: the open page left, or the page
    // asked for could not be read. Nothing may name or edit a page now.
    TEvent<> CanvasEmptied;
    TEvent<TPageContentChangedType> ContentChanged;
    TEvent<> ContentSizeChanged;
    // The selection of the edited group; null when nothing is selected.
    TEvent<const QList<TVellComponent*>*> SelectionChanged;
    // A group was entered or left: the edited group is another one.
    TEvent<> GroupChainChanged;
    // Properties of the selection changed by the canvas (a drag, a clamp).
    TEvent<const QStringList&> PropertiesChanged;
    // A component's page link fired in run mode (index of the link); run
    // mode's controller follows it. The component may go with its page
    // while the event runs.
    TEvent<TVellComponent*, int> LinkTriggered;
    // The answer of the canvas's EditRefusal changed (run mode, an export,
    // a page lock, another page): panels that show themselves off while
    // edits are refused follow it.
    TEvent<TEditRefusal> EditRefusalChanged;

    // What the page's components report while the page is edited
    // (UPageComponentRelay): the mouse entered or left a link area.
    TEvent<TVellComponent*, const TTriggerRecord&> LinkHoverEnter;
    TEvent<TVellComponent*> LinkHoverLeave;
    // A component changed a parameter of one of its commands; interactions
    // aimed at it follow.
    TEvent<TVellComponent*, const QString& /*cmdName*/, const QString& /*paramName*/, const QVariant&>
        InteractionParamChanged;
    // A component (with its children when withChildren) came onto the page.
    TEvent<TVellComponent*, bool /*withChildren*/> ComCreated;
    // A component is about to go; updateInteractions is false when only the
    // canvas lets go of it (the page is emptied, not edited).
    TEvent<TVellComponent*, bool /*updateInteractions*/> BeforeDeleteCom;
    // The selection is about to be deleted.
    TEvent<const QList<TVellComponent*>&> BeforeDeleteSelComs;
};
