/*
 * Draws the strip of library buttons with the expand button at its right end, and turns clicks
 * into state changes that are passed to the callbacks. The child widgets only paint themselves;
 * the bar filters their events and acts when the left button is released. A library click goes
 * through SetLibType to RefreshAndAnnounce, an expand click through Btn_LayoutClick to
 * SetLibsExpandState. The constructor has to create the children before it sets texts and states,
 * because those steps write straight into them.
 */
#include "app/UMainLibraryButtonBar.h"

#include "base/texts/UMessageID.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int BarHeight = 24;
const QColor TitleFill(0xD9, 0xD9, 0xD9);
const QColor ChosenFill(0xFA, 0xFA, 0xFA);
const QColor Glyph(0x70, 0x70, 0x70);
const QColor ChosenGlyph(0x41, 0xC7, 0xD6);

// One library button: its 16 x 16 picture drawn in the normal or the chosen colour.
class TLibButton : public QWidget {
public:
    TLibButton(TLibType type, QWidget* parent) : QWidget(parent), FType(type)
    {
        setFixedSize(35, BarHeight);
        setCursor(Qt::PointingHandCursor);
    }
    bool Checked = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (Checked)
            painter.fillRect(rect(), ChosenFill);
        // Moves the origin so that the shapes below can use coordinates from 0 to 16: in a button
        // of 35 x 24 it lands at (9.5, 4).
        painter.translate((width() - 16) / 2.0, (height() - 16) / 2.0);
        painter.setPen(QPen(Checked ? ChosenGlyph : Glyph, 1.4));
        painter.setBrush(Qt::NoBrush);
        switch (FType) {
        case TLibType::LtCom: // four blocks
            // i % 2 is the column and i / 2 the row, so i = 3 draws the block at (9, 9), which
            // ends at 14.5.
            for (int i = 0; i < 4; ++i)
                painter.drawRect(QRectF(1.5 + (i % 2) * 7.5, 1.5 + (i / 2) * 7.5, 5.5, 5.5));
            break;
        case TLibType::LtIcon: { // a star
            QPainterPath star;
            // Ten points, 36 degrees apart, alternate between the outer radius 7.2 and the inner
            // 3.2. The sine is subtracted because y grows downwards: i = 0 lies at (8, 1.3), the
            // tip at the top.
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 ? 3.2 : 7.2;
                const double a = M_PI / 2 + i * M_PI / 5;
                const QPointF p(8 + r * std::cos(a), 8.5 - r * std::sin(a));
                i ? star.lineTo(p) : star.moveTo(p);
            }
            star.closeSubpath();
            painter.drawPath(star);
            break;
        }
        case TLibType::LtUserLibs: // a folder
            painter.drawRoundedRect(QRectF(1.5, 4, 13, 10), 1.5, 1.5);
            painter.drawLine(QPointF(1.5, 4), QPointF(4, 1.8));
            painter.drawLine(QPointF(4, 1.8), QPointF(7.5, 1.8));
            break;
        case TLibType::LtMaster: // two stacked pages
            painter.drawRect(QRectF(4.5, 1.5, 10, 10));
            painter.drawRect(QRectF(1.5, 4.5, 10, 10));
            break;
        }
    }

private:
    TLibType FType;
};

// The expand button: "maximise" outside the largest state, "restore" in it.
class TExpandButton : public QWidget {
public:
    explicit TExpandButton(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(15, 15);
        setCursor(Qt::PointingHandCursor);
    }
    bool IsMax = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Glyph, 1.2));
        if (IsMax) {
            painter.drawRect(QRectF(2.5, 5.5, 7, 7));
            painter.drawLine(QPointF(5.5, 2.5), QPointF(12.5, 2.5));
            painter.drawLine(QPointF(12.5, 2.5), QPointF(12.5, 9.5));
        } else {
            painter.drawRect(QRectF(2.5, 2.5, 10, 10));
            painter.drawLine(QPointF(2.5, 4.5), QPointF(12.5, 4.5));
        }
    }
};

} // namespace

TFrame_LibButtonBar::TFrame_LibButtonBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_LibButtonBar"));
    setFixedHeight(BarHeight);
    // Standing order: components, icons, my libraries, masters.
    const std::pair<TLibType, int> places[] = {
        {TLibType::LtCom, 6}, {TLibType::LtIcon, 40}, {TLibType::LtUserLibs, 74}, {TLibType::LtMaster, 108}};
    for (const auto& [type, x] : places) {
        auto* button = new TLibButton(type, this);
        button->move(x, 0);
        button->installEventFilter(this);
        // The slot is the value of the type, which lets eventFilter and RefreshAndAnnounce turn an
        // index back into a type. The values of the types therefore have to stay within the array,
        // 0 to 3.
        FButtons[size_t(type)] = button;
    }
    Rect_Layout = new TExpandButton(this);
    Rect_Layout->installEventFilter(this);
    ResetString();
    SetLibsExpandState(TLibsExpandState::esNormal);
    // No handler can be assigned yet, so this only marks the button of the starting library. An
    // owner that needs the starting type has to ask LibType().
    RefreshAndAnnounce();
}

void TFrame_LibButtonBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TitleFill);
}

void TFrame_LibButtonBar::resizeEvent(QResizeEvent*)
{
    // Stays 6 pixels from the right edge whatever the width: at 300 x 24 the 15 x 15 button goes
    // to (279, 4), the half pixel being dropped by the integer division.
    Rect_Layout->move(width() - Rect_Layout->width() - 6, (height() - Rect_Layout->height()) / 2);
}

bool TFrame_LibButtonBar::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because only a mouse event may be cast to QMouseEvent. Presses and
    // other buttons pass through unhandled.
    if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    if (watched == Rect_Layout) {
        Btn_LayoutClick();
        return true;
    }
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (watched == FButtons[i]) {
            SetLibType(TLibType(i));
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

void TFrame_LibButtonBar::SetLibType(TLibType value)
{
    // Stored before the announcement, so a handler that asks LibType() already gets the new type.
    FLibType = value;
    RefreshAndAnnounce();
}

void TFrame_LibButtonBar::RefreshAndAnnounce()
{
    // Stays set while the buttons change and the handler runs, so code reached from the handler
    // can tell through IsBlocked() that it is inside an announcement.
    FIsBlocked = true;
    for (size_t i = 0; i < FButtons.size(); ++i) {
        auto* button = static_cast<TLibButton*>(FButtons[i]);
        button->Checked = TLibType(i) == FLibType;
        // The buttons are 35 wide but stand 34 apart, so neighbours share one pixel column: the
        // first covers 6 to 40 and the second starts at 40. Raising the chosen one lets its fill
        // show there.
        if (button->Checked)
            button->raise();
        else
            button->lower();
        button->update();
    }
    if (OnLibTypeChanged)
        OnLibTypeChanged(FLibType);
    else if (LibTypeChangedProc)
        LibTypeChangedProc(FLibType);
    FIsBlocked = false;
}

void TFrame_LibButtonBar::SetLibsExpandState(TLibsExpandState value)
{
    // The handler hears only of real changes, while the tip and the picture below are refreshed on
    // each call; ResetString relies on that.
    if (value != FLibsExpandState) {
        FLibsExpandState = value;
        if (OnLibsExpandStateChageProc)
            OnLibsExpandStateChageProc(value);
    }
    // Read from the field, not from value: if the handler sets another state, the button shows the
    // one set last.
    const bool isMax = FLibsExpandState == TLibsExpandState::esMax;
    Rect_Layout->setToolTip(MessageText(isMax ? TVellMessageID::msgRestore : TVellMessageID::msgMaximize));
    static_cast<TExpandButton*>(Rect_Layout)->IsMax = isMax;
    Rect_Layout->update();
}

void TFrame_LibButtonBar::Btn_LayoutClick()
{
    // Leaving the largest state leads to esNormal, whichever state came before it.
    SetLibsExpandState(FLibsExpandState == TLibsExpandState::esMax ? TLibsExpandState::esNormal : TLibsExpandState::esMax);
}

void TFrame_LibButtonBar::ResetString()
{
    const QString keys = QStringLiteral(" (Ctrl+Tab)");
    FButtons[size_t(TLibType::LtCom)]->setToolTip(MessageText(TVellMessageID::msgComs) + keys);
    FButtons[size_t(TLibType::LtIcon)]->setToolTip(MessageText(TVellMessageID::msgIcon) + keys);
    FButtons[size_t(TLibType::LtMaster)]->setToolTip(MessageText(TVellMessageID::msgMaster) + keys);
    FButtons[size_t(TLibType::LtUserLibs)]->setToolTip(MessageText(TVellMessageID::msgUserLib) + keys);
    // Passing the current state calls no handler and only fetches the expand button's tip again.
    SetLibsExpandState(FLibsExpandState);
}
