#pragma once
// The value field of a text property edited in a dialog (a component's
// text, its remark): a button showing the text's first line. The line is cut
// short with an ellipsis to the width the row gives it; the button never asks
// for more, so a long text cannot widen the property panel past its view.
#include <QPushButton>
#include <QString>

class TPropTextButton : public QPushButton {
public:
    explicit TPropTextButton(QWidget* parent);

    // The whole text the dialog edits; an empty one shows as "...".
    void SetFullText(const QString& text);
    const QString& FullText() const { return FFullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowLine();
    // The button's own margins and frame on both sides.
    int Margins() const;

    QString FFullText;
};
