#pragma once
// One side of the border square in the border-mode pop-up: a band along an
// edge that the user switches on and off. It paints nothing itself; the
// panel draws the side with the band's look.
#include "ui/controls/QxTypes.h"

#include <QColor>
#include <QWidget>

class TRectangleBorderShower : public QWidget {
public:
    TRectangleBorderShower(QWidget* parent, bool isVert);

    bool IsSelected() const { return FSelected; }
    // Raises OnSelected also when the state stays: every write reports.
    void SetSelected(bool value);
    bool IsHovered() const { return FHovered; }
    bool IsVert() const { return FIsVert; }
    // The pen of the side: a dashed line, black or the selection accent
    // while hovered; no pen when switched off.
    bool PenFor(QColor& color) const;

    TNotifyEvent OnSelected;
    // The look changed (hover); the panel repaints.
    TNotifyEvent OnLookChanged;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool FSelected = true;
    bool FHovered = false;
    bool FIsVert;
};
