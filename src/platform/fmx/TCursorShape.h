#pragma once
// The Qt pointer shape that shows a control cursor; the host widget and the
// application-wide cursor both use it.
#include "platform/fmx/TControlTypes.h"

#include <Qt>

namespace Fmx {

Qt::CursorShape CursorShape(TCursor cursor);

} // namespace Fmx
