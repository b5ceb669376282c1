#pragma once
// The opacity editor: a percentage edit and a slider. Dragging the slider
// reports changing values; releasing it, or a value typed into the edit,
// reports the final one. Values set from code report nothing, so that a
// colour the picker pushes in does not come back as a new choice.
#include "ui/controls/UColorBoxEvents.h"

#include <QWidget>

class QSlider;
class TAlphaEdit;

class TAlphaWorker : public QWidget {
public:
    explicit TAlphaWorker(QWidget* parent = nullptr);

    float Opacity() const;
    // 0..1; the edit shows the rounded percentage.
    void SetOpacity(float value);
    TAlphaEdit* AlphaEdit() const { return FAlphaEdit; }
    QSlider* TrackBar() const { return FTrackBar; }

    TAlphaChangeEvent OnChanged;
    TAlphaChangeEvent OnChanging;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TAlphaEdit* FAlphaEdit;
    QSlider* FTrackBar;
};
