#pragma once
// A small white bar with a grey outline that lines up its child controls in a
// row or a column, 2 px in from its edges, and takes the size they need.
// Every child widget added to it joins the row in the order it was added;
// hidden children take no room.
#include <QList>
#include <QPointer>
#include <QWidget>

enum class TChildLayout { Horizontal, Vertical };

class TCustomToolBar : public QWidget {
public:
    // The bar's thickness across its layout, and the padding on every side.
    static constexpr int BarExtent = 22;
    static constexpr int Padding = 2;

    explicit TCustomToolBar(QWidget* parent = nullptr);

    const QList<QPointer<QWidget>>& ControlList() const { return FControlList; }
    TChildLayout ChildLayout() const { return FChildLayout; }
    int ItemGap() const { return FItemGap; }
    // Places the children and sizes the bar around them.
    void MeasureSize();

protected:
    void childEvent(QChildEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPointer<QWidget>> FControlList;
    TChildLayout FChildLayout = TChildLayout::Horizontal;
    int FItemGap = 0;
};
