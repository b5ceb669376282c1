#pragma once
// The zoom steps of the editing canvas: reading step texts such as "25%",
// the range every zoom is held to, and the next step up or down.
#include <QString>
#include <QStringList>

class TVellZoomSteps {
public:
    // The canvas's own steps; the first and last bound every zoom.
    static const QStringList& RangeList();
    static float MinScale();
    static float MaxScale();
    static float Clamp(float value);

    // "25%" is 0.25; an entry that cannot be read gives fallback.
    static float ReadEntry(const QString& entry, float fallback);
    // The first step greater than current, else the last step.
    static float NextIn(const QStringList& steps, float current);
    // The step before the first that is not smaller than current; the first
    // step when that is the first or when no step reaches current.
    static float NextOut(const QStringList& steps, float current);
};
