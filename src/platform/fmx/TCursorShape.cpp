/*
 * Maps each control cursor to a Qt pointer shape through one switch that keeps no state.
 */
#include "platform/fmx/TCursorShape.h"

namespace Fmx {

Qt::CursorShape CursorShape(TCursor cursor)
{
    switch (cursor) {
    case TCursor::None: return Qt::BlankCursor;
    case TCursor::Cross: return Qt::CrossCursor;
    case TCursor::IBeam: return Qt::IBeamCursor;
    case TCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case TCursor::SizeNS: return Qt::SizeVerCursor;
    case TCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case TCursor::SizeWE: return Qt::SizeHorCursor;
    case TCursor::SizeAll: return Qt::SizeAllCursor;
    case TCursor::UpArrow: return Qt::UpArrowCursor;
    case TCursor::HourGlass: return Qt::WaitCursor;
    case TCursor::Drag: return Qt::DragMoveCursor;
    case TCursor::MultiDrag: return Qt::DragCopyCursor;
    case TCursor::NoDrop:
    case TCursor::No: return Qt::ForbiddenCursor;
    case TCursor::HSplit: return Qt::SplitHCursor;
    case TCursor::VSplit: return Qt::SplitVCursor;
    case TCursor::AppStart: return Qt::BusyCursor;
    case TCursor::Help: return Qt::WhatsThisCursor;
    case TCursor::HandPoint: return Qt::PointingHandCursor;
    // Both fall through to the arrow below, as would a value outside the enumeration. Default is
    // not resolved to the parent's cursor here, so a caller that wants inheritance has to walk the
    // parents before calling.
    case TCursor::Default:
    case TCursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

} // namespace Fmx
