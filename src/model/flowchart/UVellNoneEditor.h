#pragma once
// The editor services of a layer that edits nothing: every request is
// accepted and ignored, so components built for a page picture can ask
// for the property panel as they would on the canvas.
#include "model/components/core/UVellPageWorkerLayer.h"

class TVellNoneEditor : public IWorkerEditor {
public:
    void DisplayPropertiesInInspector(const QString&, bool, bool) override {}
    void EnabledPropertiesInInspector(const QString&, bool) override {}
    void NotifyPropertiesChange(TVellComponent*, const QStringList&) override {}
    void DispatchLibraryChange(TLibType) override {}
};
