#include "platform/widgethost/UWindowCompositing.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

std::optional<bool>& Override()
{
    static std::optional<bool> value;
    return value;
}

// A compositing manager owns the selection "_NET_WM_CM_S<n>" of the X screen
// it serves (the window manager specification's rule).
bool XScreenHasCompositingManager(xcb_connection_t* connection, int screen)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

bool X11HasCompositingManager()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    int screen = 0;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it), ++screen)
        if (XScreenHasCompositingManager(connection, screen))
            return true;
    return false;
}

} // namespace

bool IsWindowCompositingAvailable()
{
    if (Override())
        return *Override();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return X11HasCompositingManager();
    // Frame buffers and remote screens have no one to blend windows; Wayland
    // always composes, and the off-screen platform paints into images that
    // keep their transparency.
    return platform != QLatin1String("linuxfb") && platform != QLatin1String("eglfs") &&
           platform != QLatin1String("vnc") && platform != QLatin1String("minimalegl");
}

void OverrideWindowCompositing(std::optional<bool> value)
{
    Override() = value;
}
