/*
 * Turns percent texts into scale factors and walks lists of zoom steps. The built-in list supplies
 * the bounds for Clamp, while NextIn and NextOut work on whatever list they are given and do not
 * clamp the result. Both expect the steps in rising order.
 */
#include "ui/editor/UVellZoomSteps.h"

const QStringList& TVellZoomSteps::RangeList()
{
    static const QStringList list{"6%",   "12%",  "16%",  "25%",  "33%",  "50%",  "66%",
                                  "80%",  "100%", "125%", "150%", "200%", "300%", "400%"};
    return list;
}

namespace {

float ReadBound(const QString& entry)
{
    // The last character is cut off unread as the percent sign, so "6%" gives 0.06.
    return entry.left(entry.size() - 1).toFloat() / 100;
}

} // namespace

float TVellZoomSteps::MinScale()
{
    return ReadBound(RangeList().first());
}

float TVellZoomSteps::MaxScale()
{
    return ReadBound(RangeList().last());
}

float TVellZoomSteps::Clamp(float value)
{
    if (value < MinScale())
        value = MinScale();
    if (value > MaxScale())
        value = MaxScale();
    return value;
}

float TVellZoomSteps::ReadEntry(const QString& entry, float fallback)
{
    bool ok = false;
    // Whole numbers only: "12.5%" gives the fallback.
    const int percent = entry.trimmed().remove('%').trimmed().toInt(&ok);
    return ok ? float(percent) / 100 : fallback;
}

float TVellZoomSteps::NextIn(const QStringList& steps, float current)
{
    if (steps.isEmpty())
        return current;
    // An unreadable entry reads as current, is never greater, and so is passed over.
    for (const QString& entry : steps)
        if (ReadEntry(entry, current) > current)
            return ReadEntry(entry, current);
    return ReadEntry(steps.last(), current);
}

float TVellZoomSteps::NextOut(const QStringList& steps, float current)
{
    if (steps.isEmpty())
        return current;
    // At 0.6 the search stops at "66%" and returns the step before it, 0.5.
    for (int i = 0; i < steps.size(); ++i)
        if (ReadEntry(steps[i], current) >= current)
            return ReadEntry(steps[i == 0 ? 0 : i - 1], current);
    return ReadEntry(steps.first(), current);
}
