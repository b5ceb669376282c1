/*
 * Builds a drop-down field from a line edit, a painted arrow button and a pop-up frame with a
 * list, and drives them through one event filter. FItems holds the lines and FItemIndex the
 * current one; the list widget is a copy that is brought up to date when the pop-up opens. A click
 * on a line goes through ChooseLine, which reports OnChange. Typed text is written back to FItems
 * when the field loses focus and is reported through OnTextChange. FOldText keeps the last settled
 * text, so leaving the field without an edit reports nothing.
 */
#include "ui/editor/UCustomEditComboBox.h"

#include "ui/controls/UPopupPlacement.h"
#include "base/core/Error.h"

#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The drop-down button: a pale square with a small black triangle.
class TEditComboArrowButton : public QWidget {
public:
    explicit TEditComboArrowButton(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::ClickFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xFA, 0xFA, 0xFA));
        painter.setRenderHint(QPainter::Antialiasing);
        // The path "M0,0 L2,0 L1,2" stretched to 7 x 6, centred.
        const QRectF arrow(QPointF((width() - 7) / 2.0, (height() - 6) / 2.0), QSizeF(7, 6));
        QPainterPath path;
        path.moveTo(arrow.topLeft());
        path.lineTo(arrow.topRight());
        path.lineTo(arrow.center().x(), arrow.bottom());
        path.closeSubpath();
        painter.fillPath(path, Qt::black);
    }
};

} // namespace

TCustomEditComboBox::TCustomEditComboBox(QWidget* parent) : QWidget(parent)
{
    FEdit = new QLineEdit(this);
    FEdit->setFrame(false);
    FEdit->setTextMargins(2, 0, 0, 0);
    FEdit->installEventFilter(this);
    // Return ends the typing like leaving the field does.
    connect(FEdit, &QLineEdit::returnPressed, this, [this] { FEdit->clearFocus(); });
    FBtn = new TEditComboArrowButton(this);
    FBtn->installEventFilter(this);
    FPopup = new QFrame(this, Qt::Popup);
    FPopup->setObjectName(QStringLiteral("EditComboPopup"));
    FPopup->setStyleSheet(QStringLiteral("#EditComboPopup { border: 1px solid #666666; border-top: none;"
                                         " background: white; }"));
    auto* layout = new QVBoxLayout(FPopup);
    layout->setContentsMargins(1, 0, 1, 1);
    FList = new QListWidget(FPopup);
    FList->setFrameShape(QFrame::NoFrame);
    FList->setUniformItemSizes(true);
    layout->addWidget(FList);
    connect(FList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseLine(FList->row(item)); });
    FPopup->installEventFilter(this);
    SetCanEdit(false);
}

TCustomEditComboBox::~TCustomEditComboBox() = default;

void TCustomEditComboBox::SetCanEdit(bool value)
{
    FCanEdit = value;
    // Read-only in both modes: the press handled in eventFilter makes the field writable, and
    // LeaveEdit takes that back.
    FEdit->setReadOnly(true);
    FEdit->setFocusPolicy(value ? Qt::ClickFocus : Qt::NoFocus);
    FEdit->setCursor(value ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void TCustomEditComboBox::SetItemHeight(int value)
{
    FItemHeight = value;
    // Lines already in the list are resized here; lines added later take FItemHeight in OpenPopup.
    for (int i = 0; i < FList->count(); ++i)
        FList->item(i)->setSizeHint(QSize(0, value));
}

void TCustomEditComboBox::SetItemIndex(int value)
{
    if (value > FItems.size())
        throw EPlainError(QStringLiteral("Index out of bounds"));
    FItemIndex = value;
    ShowLineOfIndex();
}

void TCustomEditComboBox::ShowLineOfIndex()
{
    FEdit->setText(FItemIndex >= 0 && FItemIndex < FItems.size() ? FItems.at(FItemIndex) : QString());
    FEdit->setCursorPosition(0);
    // The shown text becomes the baseline, so leaving the field untouched after this raises no
    // OnTextChange.
    FOldText = FEdit->text();
}

QString TCustomEditComboBox::Text() const
{
    return FEdit->text();
}

// SetItems and LeaveEdit change FItems without touching the list widget, so the texts are compared
// one by one, in order, to find out whether the copy is stale.
bool TCustomEditComboBox::ListHoldsItems() const
{
    if (FList->count() != FItems.size())
        return false;
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->text() != FItems.at(i))
            return false;
    return true;
}

void TCustomEditComboBox::TogglePopup()
{
    if (FIsPopup)
        ClosePopup();
    else
        OpenPopup();
}

void TCustomEditComboBox::OpenPopup()
{
    if (!ListHoldsItems()) {
        FList->clear();
        for (const QString& line : FItems) {
            auto* item = new QListWidgetItem(line, FList);
            item->setSizeHint(QSize(0, FItemHeight));
        }
        int row = int(FItems.indexOf(FEdit->text()));
        if (row < 0 && !FItems.isEmpty()) {
            row = int(FItems.size()) - 1;
            FEdit->setText(FItems.at(row));
        }
        FList->setCurrentRow(row);
        // At most FRowCount lines show at once; the extra 1 is the layout's bottom margin. With 8
        // lines, 5 rows and a line height of 24 the frame is 24 * 5 + 1 = 121 high.
        const int rows = std::min(FRowCount, int(FItems.size()));
        FPopup->resize(width(), FItemHeight * rows + 1);
    }
    PopupPlacement::PlaceBeside(*FPopup, *this, TPopupSide::Below);
    FIsPopup = true;
    FPopup->show();
}

void TCustomEditComboBox::ClosePopup()
{
    FIsPopup = false;
    if (FPopup)
        FPopup->hide();
}

void TCustomEditComboBox::ChooseLine(int index)
{
    // A click on the current line, or an index outside the lines, just closes the pop-up. Text and
    // index are both set before OnChange, so the handler already reads the new choice.
    if (index >= 0 && index < FItems.size() && index != FItemIndex) {
        FEdit->setText(FItems.at(index));
        FEdit->setCursorPosition(0);
        FOldText = FEdit->text();
        FItemIndex = index;
        if (OnChange)
            OnChange(this);
    }
    ClosePopup();
}

void TCustomEditComboBox::LeaveEdit()
{
    // Without a current line there is no entry to rename, so the text is not stored. Otherwise
    // FItems is updated before OnTextChange, and the handler finds the new name in Items().
    if (FCanEdit && FItemIndex >= 0 && FItemIndex < FItems.size()) {
        FItems[FItemIndex] = FEdit->text();
        if (FEdit->text() != FOldText) {
            FOldText = FEdit->text();
            if (OnTextChange)
                OnTextChange(this);
        }
    }
    FEdit->setReadOnly(true);
}

bool TCustomEditComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast is valid only for a mouse event.
    const bool leftPress = event->type() == QEvent::MouseButtonPress &&
                           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == FEdit && leftPress) {
        if (FCanEdit) {
            FEdit->setReadOnly(false);
            FEdit->setFocus(Qt::MouseFocusReason);
            // Letting the press through has the line edit place its cursor where the click fell.
            return false;
        }
        TogglePopup();
        return true;
    }
    if (watched == FEdit && event->type() == QEvent::FocusOut)
        LeaveEdit();
    if (watched == FBtn && leftPress) {
        FBtn->setFocus(Qt::MouseFocusReason);
        TogglePopup();
        return true;
    }
    // A click outside closes the pop-up by itself.
    if (watched == FPopup && event->type() == QEvent::Hide)
        FIsPopup = false;
    return QWidget::eventFilter(watched, event);
}

void TCustomEditComboBox::resizeEvent(QResizeEvent*)
{
    // The button is a square as high as the inside of the 1 px outline, and the edit takes the
    // rest. At 100 x 24 the side is 22, the edit covers x 1 to 76 and the button x 77 to 98.
    const int side = std::max(0, height() - 2);
    FEdit->setGeometry(1, 1, std::max(0, width() - side - 2), std::max(0, height() - 2));
    FBtn->setGeometry(width() - 1 - side, 1, side, side);
}

void TCustomEditComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0x99, 0x99, 0x99));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it is
    // shrunk by 1 to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
