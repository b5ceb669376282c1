#pragma once
// The screen colour picker button. Start freezes a picture of a window and
// lays it over the window; moving the pointer shows the colour under it, a
// left click reports that colour, Escape or another button gives up. Only
// what the window shows can be taken; it is drawn by the toolkit itself, so
// no system call is needed and no other window is read.
#include "ui/controls/TColorBoxButton.h"
#include "ui/controls/UColorBoxEvents.h"

#include <QPointer>

#include "ui/controls/TPickPanel.h"

class TPicker : public TColorBoxButton {
public:
    explicit TPicker(QWidget* parent = nullptr);
    ~TPicker() override;

    Fmx::TAlphaColor Color() const { return FColor; }
    bool IsPicking() const { return FPickPanel != nullptr; }
    TPickPanel* PickPanel() const { return FPickPanel; }
    bool MapBmdSuccess() const { return FMapBmdSuccess; }

    // Begins picking over the window; nothing while picking. False when the
    // window cannot be drawn into a picture.
    bool Start(QWidget* window);
    // Releases the covering picture and gives the application status back.
    void EndPick();

    // The picker does not end picking after a pick; the handler does.
    TPickerColorChangedEvent OnPickColorChanged;

private:
    void ReadPixel(const QPointF& pos);
    void PointerMoved(const QPointF& pos);
    void PointerReleased(Qt::MouseButton button, const QPointF& pos);

    Fmx::TAlphaColor FColor = 0;
    QPointer<TPickPanel> FPickPanel;
    QImage FBmpData;
    bool FMapBmdSuccess = false;
};
