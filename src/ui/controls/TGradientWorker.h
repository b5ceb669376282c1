#pragma once
// The gradient editor: a two-stop linear gradient with fixed stops at the two
// ends of the bar. The user chooses which stop the picker edits and types the
// angle.
#include "ui/controls/QxTypes.h"
#include "base/utils/UGlobalTypes.h"

#include <QWidget>

class QLabel;
class TAngleEdit;
class TGradientTracker;

class TGradientWorker : public QWidget {
public:
    explicit TGradientWorker(QWidget* parent = nullptr);

    const TFillGradient& Gradient() const { return FGradient; }
    // The bar shows it and the edit its angle.
    void SetGradient(const TFillGradient& value);
    // The end colour while the end stop is selected, else the start colour.
    Fmx::TAlphaColor SelectedStopColor() const;
    void SetSelectedStopColor(Fmx::TAlphaColor value);
    bool StartStopSelected() const;
    bool EndStopSelected() const;
    TGradientTracker* Tracker() const { return FGradientTracker; }
    TAngleEdit* AngleEdit() const { return FAnlgeEdit; }

    TNotifyEvent OnSelectChanged;
    TNotifyEvent OnAngleChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TFillGradient FGradient{0, 0, 0, 1, 0};
    TGradientTracker* FGradientTracker;
    QLabel* FAnlgeIcon;
    TAngleEdit* FAnlgeEdit;
};
