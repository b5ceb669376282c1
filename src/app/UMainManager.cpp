#include "app/UMainManager.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TRounding.h"
#include "model/components/core/UVellComponent.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "app/UMainDocumentHost.h"
#include "app/UMainCanvasHost.h"
#include "app/UMainCommandHost.h"
#include "app/UMainPanelHost.h"
#include "app/UPageErrorHint.h"
#include "base/utils/UAlertService.h"
#include "model/components/core/UVellGroup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <QWidget>

TMainManager::TMainManager(IMainDocumentHost& document, IMainCanvasHost& canvas, IMainCommandHost& commands,
                           IMainPanelHost& panels)
    : FDocument(document), FCanvas(canvas), FCommands(commands), FPanels(panels), FRowRules([this] { return FPanels.PropWindow(); }) {}

void TMainManager::AttachWorker(TVellPageWorker& worker)
{
    FRowRules.Attach(worker);
    TPageEvents& events = worker.Events();
    FPageLoaded = events.PageLoaded.Subscribe([this](TVellPage* page) { OnPageWorkerAfterPageLoad(page); });
    FSelectionChanged = events.SelectionChanged.Subscribe(
        [this](const QList<TVellComponent*>* components) { OnPageWorkerSelectedItemChange(components); });
    FContentSizeChanged = events.ContentSizeChanged.Subscribe([this] { OnPageWorkerContentSizeChanged(); });
    FCanvasEmptied = events.CanvasEmptied.Subscribe([this] { OnPageWorkerCanvasEmptied(); });
    FRefusalChanged = events.EditRefusalChanged.Subscribe([this](TEditRefusal refusal) { OnPageWorkerEditRefusalChanged(refusal); });
    FSelectionStatus.Attach(worker, FPanels.SelectionLabel());
    worker.OnError = [this](TVellPageWorker*, const QString& code) { OnPageWorkerError(code); };
}

void TMainManager::DetachWorker(TVellPageWorker& worker)
{
    FPageLoaded.Reset();
    FSelectionChanged.Reset();
    FContentSizeChanged.Reset();
    FCanvasEmptied.Reset();
    FRefusalChanged.Reset();
    FSelectionStatus.Detach();
    worker.OnError = nullptr;
    TInspectorRowRules::Detach(worker);
}

void TMainManager::OnPageWorkerAfterPageLoad(TVellPage*)
{
    FPanels.UpdateLayoutPanel();
    UpdatePageStatusText(true, false);
    FCommands.ActionListUpdate();
    // The area is made with the first page; from then on it follows the
    // selection itself, and the row rules follow its rows.
    FPanels.EnsurePropWindow();
    if (TVellPropPanelContainer* props = FPanels.PropWindow(); props && !FPropertiesShown.Active())
        FPropertiesShown = props->SelectionShown.Subscribe([this] {
            if (FCanvas.PageWorker())
                FRowRules.ApplySelectionRules(*FCanvas.PageWorker());
        });
    if (TVellPropPanelContainer* props = FPanels.PropWindow())
        props->OnLeaveWithEscape = [this](bool canvasEscape) { ReturnKeysToCanvas(canvasEscape); };
    FPanels.LoadPropWindow();
}

// Escape in the property area gives the keys back to the canvas and, when
// it dropped nothing typed there, is the canvas's Escape as well.
void TMainManager::ReturnKeysToCanvas(bool canvasEscape)
{
    TVellPageWorkScrollArea* area = FCanvas.WorkScrollArea();
    QWidget* canvas = area ? area->Host() : nullptr;
    if (!canvas)
        return;
    canvas->setFocus(Qt::ShortcutFocusReason);
    if (!canvasEscape)
        return;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(canvas, &escape);
}

// The property area and the status line follow the selection themselves;
// the window's own commands and panels are what is left here.
void TMainManager::OnPageWorkerSelectedItemChange(const QList<TVellComponent*>*)
{
    FPanels.UpdateLayoutPanel();
    FCommands.ActionListUpdate();
    FPanels.ShowPropWindow();
}

void TMainManager::OnPageWorkerContentSizeChanged()
{
    if (!FCanvas.PageWorker())
        return;
    UpdatePageStatusText(false, false);
}

// The status line named the page that left; the commands acted on it.
void TMainManager::OnPageWorkerCanvasEmptied()
{
    UpdatePageStatusText(false, false);
    FCommands.ActionListUpdate();
}

void TMainManager::OnPageWorkerError(const QString& code)
{
    // A page that failed to load gets the hint; edits the canvas refused say
    // why themselves.
    if (code == QLatin1String("ErrLoadPage"))
        ShowPageErrorHint();
    else
        TAlert::Ok(code);
}

QString TMainManager::PageStatusText(const TVellProjectParams& params, const QString& projectName, const QString& treePath,
                                     const QSizeF& contentSize)
{
    const QString head = QStringLiteral("%1 - %2").arg(projectName, treePath);
    switch (params.VellPlatform) {
    case TVellPlatform::MtBlank:
        return head;
    case TVellPlatform::MtWeb:
    case TVellPlatform::MtDesktop:
    case TVellPlatform::MtCustom:
        return head + QStringLiteral(" [ %1 x %2 ]").arg(RoundEven(contentSize.width())).arg(RoundEven(contentSize.height()));
    case TVellPlatform::MtMobile:
    case TVellPlatform::MtPad:
        if (params.FDefaultPageSize.width() > 0) {
            // A page turned to landscape is as wide as the device is tall.
            QSize size = params.ScreenOrientation == TVellScreenOrientation::MoLandscape
                                 ? params.FDefaultPageSize.transposed()
                                 : params.FDefaultPageSize;
            // A page made taller than its screen says how tall it is.
            size.setHeight(std::max(size.height(), RoundEven(contentSize.height())));
            return head + QStringLiteral(" [ %1 × %2 ]").arg(size.width()).arg(size.height());
        }
        return head + QLatin1Char(' ') + MessageText(TVellMessageID::msgNewProjectCustom);
    }
    return head;
}

void TMainManager::UpdatePageStatusText(bool repaint, bool saving)
{
    TVellPageWorker* worker = FCanvas.PageWorker();
    TVellPage* page = worker ? worker->CurrentPage() : nullptr;
    QLabel* status = FPanels.PageStatusLabel();
    if (!page || !FDocument.ProjectManager()) {
        // No page on the canvas: the line names none.
        if (status && worker)
            status->clear();
        return;
    }
    const QString project = FDocument.ProjectManager()->GetProjectCaption();
    auto* tree = dynamic_cast<TVellProjectTree*>(FDocument.ProjectManager()->Display());
    if (saving && tree && tree->IsSavePropAlert())
        status->setText(QString(MessageText(TVellMessageID::msgProjectSaving)).replace(QStringLiteral("%s"), project));
    else {
        TVellProjectParams params = worker->ProjectParams();
        params.ScreenOrientation = worker->ScreenOrientation();
        status->setText(PageStatusText(params, project, page->GetTreePath(QStringLiteral(" - ")), worker->GetContentSize()));
    }
    if (repaint)
        worker->Repaint();
}

QScopeGuard<std::function<void()>> TMainManager::SavingStatus()
{
    QLabel* status = FPanels.PageStatusLabel();
    const QString before = status ? status->text() : QString();
    UpdatePageStatusText(false, true);
    if (status && status->text() != before)
        status->repaint();
    return QScopeGuard<std::function<void()>>([this] { UpdatePageStatusText(false, false); });
}

void TMainManager::ShowPageErrorHint()
{
    TVellPageWorker* worker = FCanvas.PageWorker();
    if (!worker || worker->CurrentPage())
        return;
    AlertService().ShowLink(PageErrorHintRequest());
}

void TMainManager::OnPageWorkerEditRefusalChanged(TEditRefusal refusal)
{
    // A team page that another member takes keeps nothing selected: no
    // command may act on its components any more.
    TVellPageWorker* worker = FCanvas.PageWorker();
    if (refusal == TEditRefusal::PageLocked && worker && worker->CurrentPage() &&
        !worker->CurrentPage()->IsLockedEditor() && worker->ActiveGroup())
        worker->ActiveGroup()->SelNone(true);
    FCommands.ActionListUpdate();
}
