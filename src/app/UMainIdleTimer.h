#pragma once
// Automatic backups pause while nobody works: once the main window has been
// inactive one minute longer than the backup interval, the open project's
// backups stop, and they start again when the window is activated.
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QObject>

class QWidget;
class IMainDocumentHost;

class TMainIdleTimer : public QObject {
public:
    TMainIdleTimer(QWidget& window, IMainDocumentHost& document);
    ~TMainIdleTimer() override;

    void FormActivate();
    void FormDeactivate();
    // True while the backups are held back by the timer.
    bool IsSuspended() const { return FSuspended; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Elapsed();

    QWidget& FWindow;
    IMainDocumentHost& FDocument;
    Rtl::TFreeNotifier FCalls;
    Rtl::TScheduler::TCallId FPending = 0;
    bool FSuspended = false;
};
