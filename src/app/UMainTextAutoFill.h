#pragma once
// The component menu's "Auto fill" for a text area: fill it again with a new
// sample paragraph, or clear it. Each is one step of the page's history.
#include "platform/rtl/TMessageManager.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;
class IMainCanvasHost;
class IMainCommandHost;
class TVellComponent;

class TMainTextAutoFill : public QObject {
public:
    // A child of the window; puts its submenu into the component menu,
    // before "Add to my library".
    TMainTextAutoFill(QWidget& window, IMainCanvasHost& canvas, IMainCommandHost& commands);
    ~TMainTextAutoFill() override;

    // Offered only for exactly one selected component that fills itself.
    void Update(const QList<TVellComponent*>& selection);
    // Fills the only selected component again, or clears it.
    void Fill(bool clear);

private:
    void ApplyTexts();

    IMainCanvasHost& FCanvas;
    QMenu* Mu_AutoFill = nullptr;
    QAction* Mu_AutoFillAgain = nullptr;
    QAction* Mu_AutoFIllClear = nullptr;
    QAction* Mu_Sp_AddtoLib = nullptr;
    Rtl::TMessageManager::TSubscriptionId FLanguageSubscription = 0;
};
