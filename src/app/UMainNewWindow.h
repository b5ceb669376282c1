#pragma once
// The File menu's "New window": another instance of the program, with a
// window of its own, beside this one.
#include "platform/rtl/TMessageManager.h"

#include <QObject>

class QAction;
class QWidget;
class IMainCommandHost;

class TMainNewWindow : public QObject {
public:
    // A child of the window; puts its entry into the File menu after the
    // recent projects.
    TMainNewWindow(QWidget& window, IMainCommandHost& commands);
    ~TMainNewWindow() override;

    // Starts the program's own executable again; false when it could not.
    static bool StartInstance();

private:
    void ApplyText();

    QAction* Mu_NewWindowApp = nullptr;
    Rtl::TMessageManager::TSubscriptionId FLanguageSubscription = 0;
};
