/*
 * Draws a plain face with the family name and an arrow while the real combo box stays hidden. The
 * first left click or a call to OpenList copies the families into the combo box, shows it over the
 * face and hands all further input to it. FListFilled marks that switch, and painting, selection
 * and mouse handling test it. FFontName holds the name throughout, also when it is not among the
 * families.
 */
#include "ui/props/UFontSelector.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace {

constexpr int FontArrowArea = 24;

} // namespace

TFontSelector::TFontSelector(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FontSelector"));
    resize(80, 22);
    setMinimumHeight(22);
    FCombobox = new QComboBox(this);
    FCombobox->setMaxVisibleItems(20);
    FCombobox->hide();
    connect(FCombobox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means nothing is selected, which must not wipe the stored name.
        if (index < 0)
            return;
        FFontName = FCombobox->itemText(index);
        if (OnChanged)
            OnChanged(this);
    });
}

void TFontSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FCombobox->setGeometry(rect());
}

void TFontSelector::SetFontName(const QString& value)
{
    FFontName = value;
    SelectCurrent();
    update();
}

void TFontSelector::SelectCurrent()
{
    if (!FListFilled)
        return;
    // A name set from code is not a user's choice, so OnChanged stays silent. A family that is not
    // found gives index -1 and clears the selection.
    const QSignalBlocker quiet(FCombobox);
    FCombobox->setCurrentIndex(FCombobox->findText(FFontName, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

QString TFontSelector::SelectedFamily() const
{
    return FListFilled && FCombobox->currentIndex() >= 0 ? FCombobox->currentText() : QString();
}

void TFontSelector::OpenList()
{
    if (!FListFilled) {
        // Adding items to an empty combo box selects the first one; unblocked, that signal would
        // overwrite FFontName and report a change.
        const QSignalBlocker quiet(FCombobox);
        FCombobox->addItems(FData);
        FCombobox->view()->setMinimumWidth(200);
        // Set before SelectCurrent, which returns at once while the list is unfilled.
        FListFilled = true;
        SelectCurrent();
        // From now on the control is an ordinary combo box.
        FCombobox->show();
        update();
    }
    FCombobox->showPopup();
}

void TFontSelector::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !FListFilled)
        OpenList();
    event->accept();
}

void TFontSelector::paintEvent(QPaintEvent*)
{
    if (FListFilled)
        return;
    QPainter painter(this);
    // The half-pixel inset puts the one-pixel border on pixel centres, inside the widget.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(face, Qt::white);
    painter.setPen(QColor::fromRgba(0xFFB9B9B9));
    painter.drawRect(face);
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
    const QRect textRect = rect().adjusted(5, 4, -(1 + FontArrowArea), -4);
    painter.drawText(textRect, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, FFontName);
    // Centres an arrow 8 wide and 6 high in its area: at 80 by 22, x is 80 - 24 + 8 + 1 = 65 and y
    // is 8.
    const qreal x = width() - FontArrowArea + (FontArrowArea - 8) / 2.0 + 1;
    const qreal y = (height() - 6) / 2.0;
    QPainterPath arrow;
    arrow.moveTo(x, y);
    arrow.lineTo(x + 8, y);
    arrow.lineTo(x + 4, y + 6);
    arrow.closeSubpath();
    painter.fillPath(arrow, Qt::black);
}
