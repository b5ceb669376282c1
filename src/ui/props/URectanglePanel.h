#pragma once
// The square in the border-mode pop-up: a white rectangle whose four sides
// are drawn as their bands are switched, with a band along each edge that
// takes the clicks.
#include "ui/controls/QxTypes.h"

#include <QWidget>

#include <array>

class TRectangleBorderShower;

class TRectanglePanel : public QWidget {
public:
    explicit TRectanglePanel(QWidget* parent = nullptr);

    TRectangleBorderShower* LeftBorder() const { return FItems[0]; }
    TRectangleBorderShower* RightBorder() const { return FItems[1]; }
    TRectangleBorderShower* TopBorder() const { return FItems[2]; }
    TRectangleBorderShower* BottomBorder() const { return FItems[3]; }

    // A band was switched.
    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Left, right, top, bottom.
    std::array<TRectangleBorderShower*, 4> FItems{};
};
