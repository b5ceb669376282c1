#pragma once
// The gradient bar with a stop marker under each end.
#include "ui/controls/QxTypes.h"

#include <QWidget>

class TControlPoint;
class TQxColorBox;

class TGradientTracker : public QWidget {
public:
    // The bar is inset by half a marker on each side, so that the markers
    // centred under its ends stay inside the tracker.
    static constexpr int Inset = 5;

    explicit TGradientTracker(QWidget* parent = nullptr);

    TQxColorBox* ColorBox() const { return FColorBox; }
    TControlPoint* StartPoint() const { return FStartPoint; }
    TControlPoint* StopPoint() const { return FStopPoint; }

    TNotifyEvent OnSelectChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TQxColorBox* FColorBox;
    TControlPoint* FStartPoint;
    TControlPoint* FStopPoint;
};
