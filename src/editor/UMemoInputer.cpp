#include "editor/UMemoInputer.h"

#include <QKeyEvent>
#include <QTextCursor>

TMemoInputer::TMemoInputer(QWidget* parent) : QPlainTextEdit(parent)
{
    QFont font = this->font();
    font.setPixelSize(14);
    setFont(font);
    SetWordWrap(true);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { LimitLength(); });
}

void TMemoInputer::SetText(const QString& value)
{
    setPlainText(value);
}

void TMemoInputer::keyPressEvent(QKeyEvent* event)
{
    if (OnKey && OnKey(event->key())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Typing and pasting both end here; what goes past the limit is dropped and
// the cursor stays at the end of what is kept.
void TMemoInputer::LimitLength()
{
    if (FLimiting)
        return;
    const QString text = toPlainText();
    if (text.size() <= MaxLength)
        return;
    FLimiting = true;
    setPlainText(text.left(MaxLength));
    moveCursor(QTextCursor::End);
    FLimiting = false;
}
