/*
 * Keeps a percentage edit and a slider showing the same opacity. The slider's value is the stored
 * one: Opacity() reads it, and both slider signals copy their number into the edit. A value from
 * the edit or from code goes into the slider with its signals blocked, since valueChanged would
 * otherwise report it as well.
 */
#include "ui/controls/TAlphaWorker.h"

#include "ui/controls/TAlphaEdit.h"

#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

TAlphaWorker::TAlphaWorker(QWidget* parent)
    : QWidget(parent), FAlphaEdit(new TAlphaEdit(this)), FTrackBar(new QSlider(Qt::Horizontal, this))
{
    resize(120, 22);
    FAlphaEdit->setObjectName(QStringLiteral("AlphaEdit"));
    FTrackBar->setObjectName(QStringLiteral("AlphaTrackBar"));
    FTrackBar->setRange(0, 100);
    FTrackBar->setSingleStep(1);
    FTrackBar->setValue(100);
    // Only a release (or a click on the groove) is a final value.
    FTrackBar->setTracking(false);
    FTrackBar->setFocusPolicy(Qt::NoFocus);
    // With tracking off, value() keeps the old number during a drag, and so does Opacity(); the
    // moving position arrives only through this signal.
    QObject::connect(FTrackBar, &QSlider::sliderMoved, this, [this](int value) {
        FAlphaEdit->setText(QString::number(value));
        if (OnChanging)
            OnChanging(this, float(value / 100.0));
    });
    QObject::connect(FTrackBar, &QSlider::valueChanged, this, [this](int value) {
        FAlphaEdit->setText(QString::number(value));
        if (OnChanged)
            OnChanged(this, float(value / 100.0));
    });
    FAlphaEdit->OnAlphaChanged = [this](QObject*, float value) {
        {
            const QSignalBlocker quiet(FTrackBar);
            FTrackBar->setValue(int(std::nearbyint(value * 100)));
        }
        if (OnChanged)
            OnChanged(this, value);
    };
}

float TAlphaWorker::Opacity() const
{
    return float(FTrackBar->value() / 100.0);
}

void TAlphaWorker::SetOpacity(float value)
{
    // In the default rounding mode a half goes to the even number: 0.125 gives 12.5 and then 12.
    const int percent = int(std::nearbyint(double(value) * 100));
    const QSignalBlocker quiet(FTrackBar);
    FTrackBar->setValue(percent);
    FAlphaEdit->setText(QString::number(percent));
}

void TAlphaWorker::resizeEvent(QResizeEvent*)
{
    FAlphaEdit->setGeometry(0, 0, 32, height());
    FTrackBar->setGeometry(34, 2, std::max(0, width() - 34), height() - 2);
}
