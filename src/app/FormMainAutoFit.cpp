// Auto-fill and component fragments from the main window: the "Data fill"
// button toggles the auto-fill panel below it, and the component menus export
// the selection as a fragment file or import one where the menu was opened.
#include "app/FormMain.h"

#include "base/options/UAppStatus.h"
#include "base/texts/UMessageID.h"
#include "ui/editor/UAutoFitManager.h"
#include "ui/editor/UComFragment.h"
#include "ui/editor/UVellPageWorker.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolButton>

void TFrm_Main::CreateAutoFitTools()
{
    QAction* autoFit = Action(QStringLiteral("Act_AutoFit"));
    OnAction("Act_AutoFit", [this] { ToggleAutoFitPanel(); });
    // The button names the panel; the action keeps the table's empty caption.
    if (QWidget* status = findChild<QWidget*>(QStringLiteral("Rect_StatusBar"))) {
        Btn_AutoFit = new QToolButton(status);
        Btn_AutoFit->setObjectName(QStringLiteral("Btn_AutoFit"));
        Btn_AutoFit->setAutoRaise(true);
        Btn_AutoFit->setVisible(false);
        connect(Btn_AutoFit, &QToolButton::clicked, autoFit, &QAction::trigger);
        if (auto* row = qobject_cast<QBoxLayout*>(status->layout()))
            row->insertWidget(std::max(0, row->count() - 1), Btn_AutoFit);
    }

    OnCanvasAction("Act_ExportControlFragment", [](TVellPageWorker& w) {
        const auto fragment = std::make_shared<TComFragment>();
        fragment->SetPageWorker(&w);
        fragment->ExportFragment();
    });
    OnCanvasEdit("Act_ImportControlFragment", [this](TVellPageWorker& w) {
        const auto fragment = std::make_shared<TComFragment>();
        fragment->SetPageWorker(&w);
        fragment->ImportFragment(FComPopupMenuMousePos);
        ActionListUpdate();
    });
}

void TFrm_Main::ToggleAutoFitPanel()
{
    TAutoFitManager& manager = TAutoFitManager::I();
    if (manager.IsPanelVisible()) {
        manager.Hide();
        return;
    }
    manager.AttachPageWorker(FPageWorker.get());
    manager.Show(Btn_AutoFit && Btn_AutoFit->isVisible() ? static_cast<QWidget*>(Btn_AutoFit) : this);
}

// Offered only when the resources hold any category; the panel goes while no
// page is open and in run mode, and follows the selection otherwise.
void TFrm_Main::UpdateAutoFitAction()
{
    TAutoFitManager& manager = TAutoFitManager::I();
    const bool offered = TAutoFitManager::ResourceCount() > 0;
    QAction* autoFit = Action(QStringLiteral("Act_AutoFit"));
    autoFit->setVisible(offered);
    if (Btn_AutoFit) {
        Btn_AutoFit->setText(MessageText(TVellMessageID::msgAutoFill));
        Btn_AutoFit->setToolTip(MessageText(TVellMessageID::msgAutoFitTips));
        Btn_AutoFit->setVisible(offered);
        Btn_AutoFit->setEnabled(autoFit->isEnabled());
    }
    const bool page = FPageWorker && FPageWorker->CurrentPage();
    if (!offered || !page || AppStatusManager()->AppStatus() == TVellAppStatus::asPreview)
        manager.Hide();
    manager.AttachPageWorker(FPageWorker.get());
    manager.RefreshUIState();
}
