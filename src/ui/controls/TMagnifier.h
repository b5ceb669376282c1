#pragma once
// A 20 x 20 cell enlargement of the picture around the pointer, with the
// centre cell marked in red. Cells outside the picture are black.
#include <QImage>
#include <QWidget>

class TMagnifier : public QWidget {
public:
    explicit TMagnifier(QWidget* parent = nullptr);

    // Nothing is drawn before a picture is set.
    void SetPicture(const QImage& picture);
    QPoint MousePos() const { return FMousePos; }
    void SetMousePos(const QPoint& value);
    // The colour shown in the cell of column and row 0..19.
    QRgb CellColor(int column, int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FBmpData;
    QPoint FMousePos;
};
