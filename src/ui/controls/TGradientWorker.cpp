/*
 * Edits a two-colour gradient through a bar, two stop markers and an angle field. FGradient holds
 * the current value: SetGradient copies it to the bar and the field, while typing an angle updates
 * FGradient and the bar. Which stop a colour change reaches depends on the markers' selection,
 * which is read from them each time and not stored here.
 */
#include "ui/controls/TGradientWorker.h"

#include "ui/controls/TAngleEdit.h"
#include "ui/controls/TControlPoint.h"
#include "ui/controls/TGradientTracker.h"
#include "ui/controls/TQxColorBox.h"
#include "ui/controls/UColorBoxImages.h"

#include <QLabel>
#include <QPixmap>

TGradientWorker::TGradientWorker(QWidget* parent)
    : QWidget(parent), FGradientTracker(new TGradientTracker(this)), FAnlgeIcon(new QLabel(this)),
      FAnlgeEdit(new TAngleEdit(this))
{
    FAnlgeEdit->setObjectName(QStringLiteral("AngleEdit"));
    const QImage icon = ColorBoxImage(QStringLiteral("color_box_angle"));
    if (!icon.isNull())
        FAnlgeIcon->setPixmap(QPixmap::fromImage(icon));
    FAnlgeIcon->setAlignment(Qt::AlignCenter);
    FGradientTracker->OnSelectChanged = [this](QObject*) {
        if (OnSelectChanged)
            OnSelectChanged(this);
    };
    // The bar is updated directly here, because going through SetGradient would rewrite the text
    // while the user is typing it.
    FAnlgeEdit->OnAngleTextChanged = [this](QObject*, int angle) {
        FGradient.Angle = angle;
        FGradientTracker->ColorBox()->SetGradient(FGradient);
        if (OnAngleChanged)
            OnAngleChanged(this);
    };
    // The start stop is the one edited at first; nobody listens yet.
    FGradientTracker->StartPoint()->SetSelected(true);
    resize(262, 36);
    // Pushes the default value out, so that the bar and the angle field agree with FGradient from
    // the start.
    SetGradient(FGradient);
}

void TGradientWorker::SetGradient(const TFillGradient& value)
{
    FGradient = value;
    FGradientTracker->ColorBox()->SetGradient(value);
    FAnlgeEdit->setText(QString::number(value.Angle));
}

Fmx::TAlphaColor TGradientWorker::SelectedStopColor() const
{
    return EndStopSelected() ? FGradient.Color1 : FGradient.Color;
}

void TGradientWorker::SetSelectedStopColor(Fmx::TAlphaColor value)
{
    // Changes a copy and passes it through SetGradient, which keeps the bar in step and leaves the
    // other stop and the angle as they were.
    TFillGradient gradient = FGradient;
    if (StartStopSelected())
        gradient.Color = value;
    else
        gradient.Color1 = value;
    SetGradient(gradient);
}

bool TGradientWorker::StartStopSelected() const
{
    return FGradientTracker->StartPoint()->Selected();
}

bool TGradientWorker::EndStopSelected() const
{
    return FGradientTracker->StopPoint()->Selected();
}

void TGradientWorker::resizeEvent(QResizeEvent*)
{
    // Laid out from the right edge: at width 262 the field starts at 222, the icon at 202, and the
    // tracker takes the 196 units from 6 to 202.
    const int editLeft = width() - 40;
    const int iconLeft = editLeft - 20;
    FGradientTracker->setGeometry(6, 0, std::max(0, iconLeft - 6), 36);
    FAnlgeIcon->setGeometry(iconLeft, 0, 20, 20);
    FAnlgeEdit->setGeometry(editLeft, 0, 40, 22);
}
