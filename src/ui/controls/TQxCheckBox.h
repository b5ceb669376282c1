#pragma once
// A check box that can fit its width to its caption.
#include <QCheckBox>

class TQxCheckBox : public QCheckBox {
public:
    explicit TQxCheckBox(QWidget* parent = nullptr);
    explicit TQxCheckBox(const QString& text, QWidget* parent = nullptr);

    bool IsAutoSize() const { return FIsAutoSize; }
    void SetIsAutoSize(bool value);
    // Changes the caption and fits the width to it.
    void SetText(const QString& value);
    // Where the caption starts, in the box's coordinates.
    int TextLeft() const;

private:
    void Fit();

    bool FIsAutoSize = false;
};
