/*
 * Lays out a gradient bar with two markers below it and merges the markers' selection events into
 * one OnSelectChanged, read at the time of the event so that an owner can assign it later.
 */
#include "ui/controls/TGradientTracker.h"

#include "ui/controls/TControlPoint.h"
#include "ui/controls/TQxColorBox.h"

TGradientTracker::TGradientTracker(QWidget* parent)
    : QWidget(parent), FColorBox(new TQxColorBox(this)), FStartPoint(new TControlPoint(true, this)),
      FStopPoint(new TControlPoint(false, this))
{
    FColorBox->setObjectName(QStringLiteral("GradientBar"));
    FStartPoint->setObjectName(QStringLiteral("StartPoint"));
    FStopPoint->setObjectName(QStringLiteral("StopPoint"));
    const auto tell = [this] {
        if (OnSelectChanged)
            OnSelectChanged(this);
    };
    FStartPoint->OnSelected = tell;
    FStopPoint->OnSelected = tell;
    resize(200, 36);
}

void TGradientTracker::resizeEvent(QResizeEvent*)
{
    // At width 200 the bar spans x = 5 to 195, with the markers centred on those ends.
    const int barWidth = std::max(0, width() - 2 * Inset);
    FColorBox->setGeometry(Inset, 0, barWidth, 22);
    FStartPoint->move(Inset - FStartPoint->width() / 2, 22);
    FStopPoint->move(Inset + barWidth - FStopPoint->width() / 2, 22);
}
