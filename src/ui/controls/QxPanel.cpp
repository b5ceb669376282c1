/*
 * Lays out child widgets in a row and moves those that do not fit into a menu behind a "more"
 * button. RecordDesignOrder must run once the children exist; RefreshControlList then picks the
 * ones to show and calls DoLayout, which splits them into visible and overflowing. Later width
 * changes repeat only the layout. The lists hold guarded pointers, so a control deleted in the
 * meantime is skipped.
 */
#include "ui/controls/QxPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>

namespace {

constexpr int QxPanelMoreWidth = 16;
constexpr int QxPanelMoreHeight = 24;
constexpr int QxPanelMoreMargin = 2;

int QxPanelOuterWidth(const QWidget& control)
{
    return control.width();
}

} // namespace

TQxPanel::TQxPanel(QWidget* parent) : QWidget(parent)
{
    FSpeedButton = new QToolButton(this);
    FSpeedButton->setObjectName(QStringLiteral("Btn_More"));
    FSpeedButton->setAutoRaise(true);
    FSpeedButton->setText(QStringLiteral("\u00BB"));
    FSpeedButton->setFixedSize(QxPanelMoreWidth, QxPanelMoreHeight);
    FSpeedButton->hide();
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("PanelListView"));
    connect(FSpeedButton, &QToolButton::clicked, this, [this] {
        FillPopup();
        FPopup->popup(FSpeedButton->mapToGlobal(QPoint(0, FSpeedButton->height())));
    });
}

TQxPanel::~TQxPanel() = default;

// Leaves out the panel's own button and menu, which are children too. The widget check is what
// makes the cast in RecordDesignOrder valid.
bool TQxPanel::IsManaged(const QObject* child) const
{
    return child != FSpeedButton && child != FPopup && child->isWidgetType();
}

// Children are listed in creation order, but raising or lowering one reorders them, so the order
// is copied. Controls added later are not managed until this runs again.
void TQxPanel::RecordDesignOrder()
{
    FOriginalList.clear();
    for (QObject* child : children())
        if (IsManaged(child))
            FOriginalList.append(static_cast<QWidget*>(child));
}

void TQxPanel::RefreshControlList(const TCanAddPanelCallback& callback)
{
    // From here on resizing lays out the row; before the first refresh there is nothing to place.
    FIsRefresh = true;
    FControlList.clear();
    // Design order, whatever order the buttons were shown or hidden in.
    for (const QPointer<QWidget>& control : FOriginalList) {
        if (!control)
            continue;
        // Without a callback every control is kept.
        if (!callback || callback(control))
            FControlList.append(control);
        else
            control->hide();
    }
    DoLayout();
}

void TQxPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A change of height alone does not affect what fits.
    if (FIsRefresh && event->size().width() != FLastWidth)
        DoLayout();
}

void TQxPanel::DoLayout()
{
    FLastWidth = width();
    setUpdatesEnabled(false);
    FPopupList.clear();
    // The button takes 2 + 16 + 2 = 20 pixels, kept free beside each visible control. In a width
    // of 100 with three controls of 30, the second ends at 60 and fits with 80, but the third
    // would need 110. It goes to the menu, and the button is placed at 60 + 2 = 62.
    const int moreOuter = QxPanelMoreMargin + QxPanelMoreWidth + QxPanelMoreMargin;
    int x = 0;
    int morePosition = 0;
    bool overflow = false;
    for (const QPointer<QWidget>& control : FControlList) {
        if (!control)
            continue;
        control->move(x, control->y());
        // Shown again first, since an earlier, narrower layout may have hidden it; the overflowing
        // ones are hidden after the loop.
        control->show();
        if (!overflow)
            morePosition = x;
        const int outer = QxPanelOuterWidth(*control);
        // After the first control that does not fit, all later ones follow it, even narrow ones,
        // so the menu continues the row's order.
        if (overflow) {
            FPopupList.append(control);
        } else if (x + outer + moreOuter > width()) {
            overflow = true;
            FPopupList.append(control);
        }
        x += outer;
    }
    for (const QPointer<QWidget>& control : FPopupList)
        control->hide();
    FSpeedButton->setVisible(!FPopupList.isEmpty());
    FSpeedButton->move(morePosition + QxPanelMoreMargin, FSpeedButton->y());
    // An open menu would show entries of the old split, and each entry knows its control only by
    // index.
    FPopup->hide();
    FillPopup();
    setUpdatesEnabled(true);
    update();
}

// FillPopup numbers its entries by this filtered list and ChoosePopupEntry looks them up in it, so
// both must keep using it.
QList<QWidget*> TQxPanel::PopupList() const
{
    QList<QWidget*> list;
    for (const QPointer<QWidget>& control : FPopupList)
        if (control)
            list.append(control);
    return list;
}

QString TQxPanel::EntryText(const QWidget& control)
{
    const QString tag = control.property("TagString").toString();
    return tag.isEmpty() ? control.toolTip() : tag;
}

// The entries are made again each time: their texts follow the buttons'.
void TQxPanel::FillPopup()
{
    FPopup->clear();
    const QList<QWidget*> list = PopupList();
    for (int i = 0; i < list.size(); ++i) {
        QAction* entry = FPopup->addAction(EntryText(*list[i]));
        if (auto* button = qobject_cast<QAbstractButton*>(list[i]))
            entry->setIcon(button->icon());
        connect(entry, &QAction::triggered, this, [this, i] { ChoosePopupEntry(i); });
    }
}

// Acts on the hidden control as if it had been pressed in the row. An index outside the list, or a
// control that is not a button, is ignored.
void TQxPanel::ChoosePopupEntry(int index)
{
    FPopup->hide();
    const QList<QWidget*> list = PopupList();
    if (index < 0 || index >= list.size())
        return;
    auto* button = qobject_cast<QAbstractButton*>(list[index]);
    if (!button)
        return;
    // A tool button bound to an action runs the action; any other button is
    // clicked, which also flips a checkable one.
    auto* tool = qobject_cast<QToolButton*>(button);
    if (tool && tool->defaultAction())
        tool->defaultAction()->trigger();
    else
        button->click();
}
