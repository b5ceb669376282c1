#pragma once
// The in-place text editor's one-line edit. Keys it is given go to the
// editor first, which takes Enter and Escape for closing.
#include "ui/editor/UTextInputerIntf.h"

#include <QLineEdit>

#include <functional>

class TEditInputer : public QLineEdit, public ITextInputer {
public:
    // True when the editor took the key.
    using TKeyHandler = std::function<bool(int key)>;

    explicit TEditInputer(QWidget* parent);

    // Setting the text selects all of it, so that typing replaces it.
    QString GetText() const override { return text(); }
    void SetText(const QString& value) override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    void SelectAll() override { selectAll(); }

    TKeyHandler OnKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
