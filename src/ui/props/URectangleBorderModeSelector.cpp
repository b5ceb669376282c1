/*
 * Draws a small button showing the chosen sides and opens a pop-up panel on which they are
 * switched. The sides are not stored here: Border, SetBorder and paintEvent all work on the
 * panel's four bands. A switched band reports to the panel, whose OnChange repaints the button and
 * is passed on as this selector's own OnChange.
 */
#include "ui/props/URectangleBorderModeSelector.h"

#include "ui/controls/UPopupPlacement.h"
#include "ui/props/URectangleBorderShower.h"
#include "ui/props/URectanglePanel.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int BorderPopupSide = 100;

// Draws nothing for a band that is off, so the button shows only the sides switched on.
void DrawButtonSide(QPainter& painter, const TRectangleBorderShower* band, QColor color, QPointF from, QPointF to)
{
    if (!band->IsSelected())
        return;
    painter.setPen(QPen(color, 1));
    painter.drawLine(from, to);
}

} // namespace

TRectangleBorderModeSelector::TRectangleBorderModeSelector(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RectangleBorderModeSelector"));
    setFixedSize(20, 20);
    // A window of type Qt::Popup that still has the button as its parent, so it is deleted with
    // it.
    FPopup = new QFrame(this, Qt::Popup);
    FPopup->setFixedSize(BorderPopupSide, BorderPopupSide);
    auto* fill = new QVBoxLayout(FPopup);
    fill->setContentsMargins(0, 0, 0, 0);
    FPanel = new TRectanglePanel(FPopup);
    fill->addWidget(FPanel);
    FPanel->OnChange = [this](QObject*) {
        update();
        if (OnChange)
            OnChange(this);
    };
}

TRectangleBorderModeSelector::~TRectangleBorderModeSelector() = default;

TShapeBorderSides TRectangleBorderModeSelector::Border() const
{
    // The bands start switched on, so before any SetBorder this gives all four sides.
    TShapeBorderSides sides;
    sides.setFlag(TShapeBorderSide::bmLeft, FPanel->LeftBorder()->IsSelected());
    sides.setFlag(TShapeBorderSide::bmRight, FPanel->RightBorder()->IsSelected());
    sides.setFlag(TShapeBorderSide::bmTop, FPanel->TopBorder()->IsSelected());
    sides.setFlag(TShapeBorderSide::bmBottom, FPanel->BottomBorder()->IsSelected());
    return sides;
}

void TRectangleBorderModeSelector::SetBorder(TShapeBorderSides value)
{
    // Each call reports at once, so a handler that reads Border in between sees a mix of old and
    // new sides: going from left only to top only, it first finds no side at all, and the top only
    // after the third call.
    FPanel->LeftBorder()->SetSelected(value.testFlag(TShapeBorderSide::bmLeft));
    FPanel->RightBorder()->SetSelected(value.testFlag(TShapeBorderSide::bmRight));
    FPanel->TopBorder()->SetSelected(value.testFlag(TShapeBorderSide::bmTop));
    FPanel->BottomBorder()->SetSelected(value.testFlag(TShapeBorderSide::bmBottom));
}

void TRectangleBorderModeSelector::TogglePopup()
{
    if (FPopup->isVisible()) {
        FPopup->hide();
        return;
    }
    // Placed before it is shown, so it does not appear elsewhere first.
    PopupPlacement::PlaceBeside(*FPopup, *this, TPopupSide::Below);
    FPopup->show();
}

void TRectangleBorderModeSelector::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the button and released outside does not open the pop-up.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        TogglePopup();
    event->accept();
}

void TRectangleBorderModeSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // In the 20 by 20 button this runs from 1.5 to 18.5, which puts the 1-wide side lines on pixel
    // centres.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.fillRect(r, QColor::fromRgba(isEnabled() ? 0xFFF0F0F0 : 0xFFEDEDED));
    const QColor side = QColor::fromRgba(isEnabled() ? 0xFF666666 : 0xFFA0A0A0);
    DrawButtonSide(painter, FPanel->LeftBorder(), side, r.topLeft(), r.bottomLeft());
    DrawButtonSide(painter, FPanel->RightBorder(), side, r.topRight(), r.bottomRight());
    DrawButtonSide(painter, FPanel->TopBorder(), side, r.topLeft(), r.topRight());
    DrawButtonSide(painter, FPanel->BottomBorder(), side, r.bottomLeft(), r.bottomRight());
}
