#pragma once
// What happens to the page on a canvas, for whoever follows it: the panels,
// the outline, the window's tools and the status line subscribe themselves,
// so that none of them has to pass another's handler on.
#include "base/core/TEvent.h"
#include "model/components/core/UVellGroupWorkerIntf.h"

#include <QList>
#include <QStringList>

class TVellComponent;
class TVellPage;

struct TPageEvents {
    // Another page is about to take the canvas (null: the canvas empties).
    TEvent<TVellPage*> BeforePageLoad;
    // The page is on the canvas with its components built.
    TEvent<TVellPage*> PageLoaded;
    TEvent<TPageContentChangedType> ContentChanged;
    TEvent<> ContentSizeChanged;
    // The selection of the edited group; null when nothing is selected.
    TEvent<const QList<TVellComponent*>*> SelectionChanged;
    // Properties of the selection changed by the canvas (a drag, a clamp).
    TEvent<const QStringList&> PropertiesChanged;
    // A component's page link fired in run mode (index of the link); run
    // mode's controller follows it. The component may go with its page
    // while the event runs.
    TEvent<TVellComponent*, int> LinkTriggered;
};
