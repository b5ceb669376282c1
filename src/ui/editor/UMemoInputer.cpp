#include "ui/editor/UMemoInputer.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

TMemoInputer::TMemoInputer(QWidget* parent) : QPlainTextEdit(parent)
{
    QFont font = this->font();
    font.setPixelSize(14);
    setFont(font);
    SetWordWrap(true);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { LimitLength(position, added); });
}

// The text given is the component's own and stays whole, however long: the
// limit only keeps typing from making it longer than both the limit and
// what it was. The editor shows its "\r\n" and "\r" as "\n"; while the text
// shown is the one given, the given text is handed back as it was, so that
// a text opened and left unchanged is no edit.
void TMemoInputer::SetText(const QString& value)
{
    FLimiting = true;
    setPlainText(value);
    FLimiting = false;
    FGiven = value;
    FGivenShown = toPlainText();
    FLimit = std::max<qsizetype>(MaxLength, FGivenShown.size());
}

QString TMemoInputer::GetText() const
{
    const QString shown = toPlainText();
    return shown == FGivenShown ? FGiven : shown;
}

void TMemoInputer::keyPressEvent(QKeyEvent* event)
{
    if (OnKey && OnKey(event->key())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Typing and pasting both end here; what goes past the limit is dropped from
// what was just put in, so the text around it stays as it was, and the
// cursor stays at the end of what is kept.
void TMemoInputer::LimitLength(int position, int added)
{
    if (FLimiting)
        return;
    const qsizetype excess = toPlainText().size() - FLimit;
    if (excess <= 0 || added <= 0)
        return;
    const int dropped = int(std::min<qsizetype>(excess, added));
    FLimiting = true;
    QTextCursor cursor(document());
    cursor.setPosition(position + added - dropped);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    FLimiting = false;
}
