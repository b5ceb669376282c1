#pragma once
// For its lifetime, the repaint requests of the widget showing a control
// gather into one update (see TControlHost::HoldUpdates); nothing when the
// control is shown by no such widget.
#include <QPointer>

namespace Fmx {

class TControl;
class TControlHost;

class THostUpdateHold {
public:
    explicit THostUpdateHold(const TControl& control);
    ~THostUpdateHold();
    THostUpdateHold(const THostUpdateHold&) = delete;
    THostUpdateHold& operator=(const THostUpdateHold&) = delete;
    // Ends the hold before the hold's end; once only.
    void Release();

private:
    // The widget may go while held.
    QPointer<TControlHost> FHost;
};

} // namespace Fmx
