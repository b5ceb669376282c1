/*
 * Watches the events of the whole application and, before a shortcut or the close of the panel's
 * own window is delivered, makes the focused field report its pending text. The event is passed on
 * afterwards, so the command runs with the new value in place.
 */
#include "ui/props/UPropEditCommitter.h"

#include "ui/controls/TQxSpinBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

TPropEditCommitter::TPropEditCommitter(QWidget& panel) : QObject(&panel), FPanel(panel)
{
    qApp->installEventFilter(this);
}

bool TPropEditCommitter::eventFilter(QObject* watched, QEvent* event)
{
    if (IsCommandOfTheWindow(watched, *event))
        ConfirmFocusedField();
    return QObject::eventFilter(watched, event);
}

bool TPropEditCommitter::IsCommandOfTheWindow(QObject* watched, const QEvent& event) const
{
    if (event.type() == QEvent::Shortcut)
        return true;
    return event.type() == QEvent::Close && watched == FPanel.window();
}

// The panel's fields report on confirmation (editingFinished); a spin box
// reads its typed text into its value first.
void TPropEditCommitter::ConfirmFocusedField() const
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !FPanel.isAncestorOf(focused))
        return;
    // Focus may sit in the line edit inside a spin box; without this step up to the parent, the
    // text would never be interpreted into the number.
    if (auto* box = qobject_cast<QAbstractSpinBox*>(focused->parentWidget()))
        focused = box;
    if (auto* spin = dynamic_cast<TQxSpinBox*>(focused)) {
        if (!spin->IsTypedInto())
            return;
        spin->interpretText();
        Q_EMIT spin->editingFinished();
    } else if (auto* box = qobject_cast<QAbstractSpinBox*>(focused)) {
        box->interpretText();
        Q_EMIT box->editingFinished();
    } else if (auto* edit = qobject_cast<QLineEdit*>(focused); edit && edit->isModified()) {
        // Clearing the flag first keeps a second shortcut, with nothing typed in between, from
        // reporting again.
        edit->setModified(false);
        Q_EMIT edit->editingFinished();
    }
}
