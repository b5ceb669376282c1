#pragma once
// The flow chart's toolbar icons: small line drawings made at run time, so
// the program carries no image files for them.
#include <QIcon>

namespace FlowChartIcons {

enum class TIcon { Setting, Export, Close, Remark, ZoomIn, ZoomOut };

QIcon Icon(TIcon icon);

} // namespace FlowChartIcons
