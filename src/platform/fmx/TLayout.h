#pragma once
// An invisible container: it paints nothing and, unless told otherwise,
// lets the pointer through to what lies below while its children take it.
#include "platform/fmx/TControl.h"

namespace Fmx {

class TLayout : public TControl {
public:
    TLayout() { SetHitTest(false); }
};

} // namespace Fmx
