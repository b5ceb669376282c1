#pragma once
// The editor of a rectangle's bordered sides: a small button that draws the
// sides switched on and opens a square on which each side is switched.
#include "ui/controls/QxTypes.h"
#include "model/components/kinds/shapes/UVellComExtsShapes.h"

#include <QWidget>

class QFrame;
class TRectanglePanel;

class TRectangleBorderModeSelector : public QWidget {
public:
    explicit TRectangleBorderModeSelector(QWidget* parent = nullptr);
    ~TRectangleBorderModeSelector() override;

    // Read from the four bands of the square.
    TShapeBorderSides Border() const;
    // Switches every band from the set; each band reports, so OnChange is
    // raised once per band.
    void SetBorder(TShapeBorderSides value);
    TRectanglePanel* Panel() const { return FPanel; }
    // Opens the square under the button, or closes it when open.
    void TogglePopup();

    // A side was switched.
    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFrame* FPopup = nullptr;
    TRectanglePanel* FPanel = nullptr;
};
