#pragma once
// The in-place text editor's multi-line memo: word wrap on, Enter breaks
// the line; typing stops at MaxLength characters (or at the length of a
// longer text it was given). Keys go to the editor first.
#include "ui/editor/UTextInputerIntf.h"

#include <QPlainTextEdit>
#include <QString>

#include <functional>

class TMemoInputer : public QPlainTextEdit, public ITextInputer {
public:
    using TKeyHandler = std::function<bool(int key)>;
    static constexpr int MaxLength = 5120;

    explicit TMemoInputer(QWidget* parent);

    QString GetText() const override;
    // Only sets the text, whole however long; it records nothing.
    void SetText(const QString& value) override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    void SelectAll() override { selectAll(); }
    bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void SetWordWrap(bool value) { setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }

    TKeyHandler OnKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LimitLength(int position, int added);
    bool FLimiting = false;
    qsizetype FLimit = MaxLength;
    QString FGiven;
    QString FGivenShown;
};
