/*
 * Offers each pressed key to the OnKey handler before QLineEdit acts on it.
 */
#include "ui/editor/UEditInputer.h"

#include <QKeyEvent>

TEditInputer::TEditInputer(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("editStyle"));
    QFont font = this->font();
    font.setPixelSize(14);
    setFont(font);
}

void TEditInputer::SetText(const QString& value)
{
    setText(value);
    selectAll();
}

void TEditInputer::keyPressEvent(QKeyEvent* event)
{
    if (OnKey && OnKey(event->key())) {
        // Accepting the event keeps a taken key from going on to the parent widget.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
