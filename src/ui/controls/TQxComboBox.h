#pragma once
// A combo box that leaves the mouse wheel to its holder, so that scrolling a
// panel over it never changes a setting by accident. Its drop-down arrow
// carries the accent colour.
#include <QComboBox>

class TQxComboBox : public QComboBox {
public:
    explicit TQxComboBox(QWidget* parent = nullptr);

    // Sizes the box for that many characters and an icon whatever its items,
    // the size Qt gives under AdjustToMinimumContentsLengthWithIcon. That
    // policy builds the drop-down list the moment it is set, which a panel of
    // dozens of boxes would pay for on every build; the list is built on
    // first opening instead. 0 gives Qt's own sizing back.
    void SetContentsLengthHint(int characters);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize ContentsLengthHint() const;

    int FContentsLength = 0;
};
