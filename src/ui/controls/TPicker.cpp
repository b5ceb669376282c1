/*
 * Runs a colour pick over a picture of a window. Start grabs the window, covers it with a panel
 * and suspends the application status; the panel's callbacks then lead to ReadPixel, which keeps
 * the result in FColor. EndPick undoes Start, and can be called at any time because it returns
 * when no panel exists.
 */
#include "ui/controls/TPicker.h"

#include "ui/controls/TPickPanel.h"
#include "base/options/UAppStatus.h"

#include <cmath>

TPicker::TPicker(QWidget* parent) : TColorBoxButton(parent)
{
    setObjectName(QStringLiteral("PickerButton"));
}

TPicker::~TPicker()
{
    // The panel is a child of the window, not of this button, so it would outlive the picker with
    // callbacks to a destroyed object, and the status would stay suspended.
    EndPick();
}

bool TPicker::Start(QWidget* window)
{
    if (FPickPanel)
        return true;
    if (!window)
        return false;
    QImage picture = window->grab().toImage();
    if (picture.isNull())
        return false;
    // One picture pixel per window unit, whatever the screen's scale.
    if (picture.size() != window->size())
        picture = picture.scaled(window->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A grab on a scaled screen carries that scale; resetting it makes the panel draw the picture
    // at full size. At scale 1.5 an 800 x 600 window arrives as 1200 x 900 pixels and is reduced
    // above.
    picture.setDevicePixelRatio(1);
    FBmpData = picture.convertToFormat(QImage::Format_ARGB32);
    FMapBmdSuccess = !FBmpData.isNull();
    auto* panel = new TPickPanel(FBmpData, window);
    panel->setGeometry(window->rect());
    panel->OnPointerMove = [this](const QPointF& pos) { PointerMoved(pos); };
    panel->OnPointerRelease = [this](Qt::MouseButton button, const QPointF& pos) { PointerReleased(button, pos); };
    panel->OnKey = [this](int key) {
        if (key == Qt::Key_Escape)
            EndPick();
    };
    panel->show();
    panel->raise();
    panel->setFocus(Qt::OtherFocusReason);
    FPickPanel = panel;
    AppStatusManager()->SetAppStatus(TVellAppStatus::asSuspend);
    return true;
}

void TPicker::EndPick()
{
    if (!FPickPanel)
        return;
    AppStatusManager()->RestoreAppStatus(TVellAppStatus::asSuspend);
    TPickPanel* panel = FPickPanel;
    // Cleared before the panel is hidden, so a nested EndPick stops at the check above and the
    // status is restored once per pick.
    FPickPanel = nullptr;
    panel->hide();
    // Later: the panel's own event may be the one ending the pick.
    panel->deleteLater();
}

void TPicker::ReadPixel(const QPointF& pos)
{
    if (!FMapBmdSuccess)
        return;
    const QPoint pixel(int(std::nearbyint(pos.x())), int(std::nearbyint(pos.y())));
    // A position outside the picture leaves the last colour in place.
    if (FBmpData.valid(pixel))
        FColor = FBmpData.pixel(pixel);
}

void TPicker::PointerMoved(const QPointF& pos)
{
    ReadPixel(pos);
    if (FPickPanel)
        FPickPanel->ShowPointer(QPoint(int(std::nearbyint(pos.x())), int(std::nearbyint(pos.y()))), FColor);
}

void TPicker::PointerReleased(Qt::MouseButton button, const QPointF& pos)
{
    // Any button but the left one cancels without reading a pixel or reporting a colour.
    if (button != Qt::LeftButton) {
        EndPick();
        return;
    }
    ReadPixel(pos);
    if (OnPickColorChanged)
        OnPickColorChanged(this, FColor);
}
