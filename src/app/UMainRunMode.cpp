#include "app/UMainRunMode.h"

#include "ui/controls/UToast.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UAppStatus.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "platform/rtl/TScheduler.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComponent.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "ui/preview/UTextInputManager.h"
#include "ui/preview/UVellPreviewController.h"
#include "ui/previewviews/UPreviewPanelSet.h"
#include "app/UStandalonePlayer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QWidget>

TMainRunMode::TMainRunMode(TMainRunModeHost host) : FHost(std::move(host)) {}

TMainRunMode::~TMainRunMode()
{
    qApp->removeEventFilter(this);
    if (FPreviewController)
        GetInteractiveManager().OnNotice = nullptr;
    // The editors of run-mode typing go with the window they were laid on.
    TTextInputManager::FreeSelf();
    FPanels.reset();
}

void TMainRunMode::Execute()
{
    if (TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging))
        return;
    TVellPageWorker* worker = FHost.Worker();
    if (!worker || !worker->CurrentPage())
        return;
    if (GetInteractiveManager().State() == TInteractiveWorkStateType::wsRunning)
        Rtl::TScheduler::Instance().CallLater(FreeDelayMs, [this] { TryStartPreview(); }, &FLifeToken);
    else
        StartPreview();
}

void TMainRunMode::TryStartPreview()
{
    TInteractiveManager& manager = GetInteractiveManager();
    manager.TerminateAll();
    if (manager.State() == TInteractiveWorkStateType::wsRunning) {
        TAlert::Ok(MessageText(TVellMessageID::msgMainPreviewStartError));
        return;
    }
    StartPreview();
}

void TMainRunMode::StartPreview()
{
    // One run at a time, and none in the moments after one ended.
    if (!FCanStartPreview || FPreviewController)
        return;
    TVellPageWorker* worker = FHost.Worker();
    if (!worker || !worker->CurrentPage())
        return;
    FCanStartPreview = false;
    AppStatusManager()->SetAppStatus(TVellAppStatus::asPreview);
    FPreviewController = std::make_unique<TVellPreviewController>(*AppOption()->Preview());
    TVellPreviewController& controller = *FPreviewController;
    controller.OnFullScreenChange = [this](bool on) {
        if (on != FHost.Window->isFullScreen())
            ToggleFullScreen();
    };
    controller.SetPageworkeContainer(FHost.Container());
    controller.SetPageWorker(worker);
    controller.SetDocument(FHost.Document());
    controller.OnStartPreviewvBefore = [this](TVellPreviewController*) { OnPreviewStartBefore(); };
    controller.OnEndPreviewAfter = [this](TVellPreviewController*) { OnPreviewControllerEndAfter(); };
    CreatePanels();
    // The run's notes ("No previous step") show in the middle of the page's
    // room, beside the run's panels.
    if (TVellPageWorkContainer* container = FHost.Container())
        controller.ShowToast = [view = QPointer<QWidget>(container->ScrollArea())](const QString& text) {
            TToast::ShowToastOn(view, text);
        };
    if (OnControllerCreated)
        OnControllerCreated(controller);
    if (TVellAbstractDocument* document = FHost.Document())
        document->CheckUnreadPages();
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true);
    // What a command could not do ("The target layer does not exist.") is
    // told over the running page and fades by itself, also while another
    // window has the focus.
    GetInteractiveManager().OnNotice = [window = QPointer<QMainWindow>(FHost.Window)](const QString& text) {
        TToast::ShowToastOn(window, text);
    };
    qApp->installEventFilter(this);
    controller.Start(StartDelayMs);
    auto ready = [this] {
        HideLoadingNotice();
        if (FPreviewController && FPreviewController->IsStarted())
            FPreviewController->ReadyContinue();
    };
    if (IsStandalonePlayer())
        ready();
    else
        Rtl::TScheduler::Instance().CallLater(StartDelayMs, ready, &FLifeToken);
}

void TMainRunMode::OnPreviewStartBefore()
{
    if (FHost.OnRunStarts)
        FHost.OnRunStarts();
    TPreviewStatusData& status = FPreviewStattusData;
    QMainWindow* window = FHost.Window;
    status.FullScreen = window->isFullScreen();
    status.WindowState = window->windowState();
    TVellPageWorkContainer* container = FHost.Container();
    status.ShowGuide = container && container->IsShowGuideLines();
    status.ShowRule = container && container->IsShowRuler();
    if (!IsStandalonePlayer() && !status.FullScreen) {
        // The option chooses between the whole screen and a maximised window
        // that leaves the task bar in view.
        if (AppOption()->Preview()->IsFullScreen)
            ToggleFullScreen();
        else
            window->showMaximized();
    }
    if (container) {
        container->SetIsShowGuideLines(false);
        container->SetIsShowRuler(false);
    }
    // The run shows the page as the device's screen does: what lies beyond
    // the page is cut off instead of covering the device frame.
    if (TVellPageWorker* worker = FHost.Worker(); worker && worker->Content()) {
        status.ContentClipped = worker->Content()->ClipChildren();
        worker->Content()->SetClipChildren(true);
    }
    status.HiddenChrome.clear();
    for (QWidget* widget : FHost.Chrome())
        if (widget && !widget->isHidden()) {
            status.HiddenChrome << widget;
            widget->hide();
        }
    // The keys are the run's: the page takes the focus from a panel just hidden.
    if (TVellPageWorkContainer* view = FHost.Container())
        view->ScrollArea()->setFocus(Qt::OtherFocusReason);
    ShowLoadingNotice();
}

// Building a large page takes a moment before the run answers: the user is
// told, in the middle of the window. The exported player opens straight
// into the run and shows none.
void TMainRunMode::ShowLoadingNotice()
{
    if (IsStandalonePlayer() || FLoadingNotice)
        return;
    auto* notice = new QLabel(MessageText(TVellMessageID::msgMainPreviewReady), FHost.Window);
    notice->setObjectName(QStringLiteral("PreviewLoadingNotice"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; "
                                         "border-radius: 6px; padding: 14px 28px; font-size: 16px; }"));
    notice->adjustSize();
    const QSize room = FHost.Window->size();
    notice->move((room.width() - notice->width()) / 2, (room.height() - notice->height()) / 2);
    notice->show();
    notice->raise();
    FLoadingNotice = notice;
}

void TMainRunMode::HideLoadingNotice()
{
    delete FLoadingNotice.data();
}

void TMainRunMode::OnPreviewControllerEndAfter()
{
    qApp->removeEventFilter(this);
    GetInteractiveManager().OnNotice = nullptr;
    HideLoadingNotice();
    if (FPanels)
        FPanels->HideAll();
    const TPreviewStatusData& status = FPreviewStattusData;
    for (QWidget* widget : status.HiddenChrome)
        widget->show();
    if (TVellPageWorker* worker = FHost.Worker(); worker && worker->Content())
        worker->Content()->SetClipChildren(status.ContentClipped);
    if (TVellPageWorkContainer* container = FHost.Container()) {
        container->SetIsShowRuler(status.ShowRule);
        container->SetIsShowGuideLines(status.ShowGuide);
    }
    AppStatusManager()->RestoreAppStatus(TVellAppStatus::asPreview);
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);
    if (IsStandalonePlayer()) {
        FHost.Window->close();
        return;
    }
    QMainWindow* window = FHost.Window;
    if (!status.FullScreen) {
        if (window->isFullScreen())
            ToggleFullScreen();
        window->setWindowState(status.WindowState);
    }
    // The controller is still on the stack that called this: it goes a
    // moment later, and a new run may start only after a pause.
    Rtl::TScheduler::Instance().CallLater(FreeDelayMs, [this] {
        FPanels.reset();
        FPreviewController.reset();
        Rtl::TScheduler::Instance().CallLater(RestartLockMs, [this] { FCanStartPreview = true; }, &FLifeToken);
    }, &FLifeToken);
}

void TMainRunMode::CreatePanels()
{
    TVellPageWorker* worker = FHost.Worker();
    TVellAbstractDocument* document = FHost.Document();
    TPreviewPanelSetup setup;
    setup.Host = FHost.Container();
    if (!setup.Host || !worker)
        return;
    setup.Options = AppOption()->Preview();
    setup.ExportOptions = AppOption()->ExportData();
    setup.ProjectManager = FHost.ProjectManager ? FHost.ProjectManager() : nullptr;
    if (setup.ProjectManager) {
        setup.ProjectName = setup.ProjectManager->GetProjectCaption();
        if (setup.ProjectName.isEmpty())
            setup.ProjectName = setup.ProjectManager->Name();
    }
    setup.Platform = worker->ProjectParams().VellPlatform;
    setup.IsPlayer = IsStandalonePlayer();
    if (document) {
        setup.ProjectShellOS = document->PreviewParam().ShellOS();
        if (setup.IsPlayer) {
            setup.ShowControllerPanel = document->PreviewParam().IsShowControllerPanel();
            setup.ShowNavigateBar = document->PreviewParam().IsShowPreviewTools();
        }
    }
    FPanels = std::make_unique<TPreviewPanelSet>(setup, *FPreviewController);
}

void TMainRunMode::StopPreview()
{
    if (FPreviewController && FPreviewController->IsStarted())
        FPreviewController->Stop();
}

void TMainRunMode::ToggleFullScreen()
{
    FHost.ToggleFullScreen();
    if (FPreviewController)
        FPreviewController->SetIsFullScreen(FHost.Window->isFullScreen());
}

bool TMainRunMode::IsTextEditor(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// A component of the page that holds the focus of the page's widget to
// take typed text (a combo box being typed into) gets that widget's keys.
bool TMainRunMode::IsTypingComponentHost(const QWidget* widget)
{
    const auto* host = dynamic_cast<const Fmx::TControlHost*>(widget);
    const auto* com = host ? dynamic_cast<const TVellComponent*>(host->FocusControl()) : nullptr;
    return com && com->IsTypingInPreview();
}

bool TMainRunMode::HandlesKey(int key) const
{
    switch (key) {
    case Qt::Key_Escape: case Qt::Key_F11: case Qt::Key_Home: case Qt::Key_Left: case Qt::Key_Right:
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_C: case Qt::Key_W: case Qt::Key_P:
        return true;
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
        // Only a page scrolling inside its screen takes them; elsewhere they
        // scroll the view as in the editor.
        return FPreviewController && FPreviewController->Overlays().ClipArea();
    default:
        return false;
    }
}

// While a run lasts its keys come first, wherever the focus is: the editor's
// shortcuts on the same keys must not act on the page being run.
bool TMainRunMode::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        FLetterKeyHeld = false;
    if (!FPreviewController || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!HandlesKey(key->key()) || key->modifiers() & ~Qt::KeypadModifier)
        return QObject::eventFilter(watched, event);
    // Only the window's own keys: a dialog shown over the run keeps its keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != FHost.Window)
        return QObject::eventFilter(watched, event);
    // Text typed into the page's input boxes is the user's, Esc aside; a
    // box of the panels (the zoom) keeps its Enter and arrows, while Esc and
    // F11 still belong to the run.
    const bool pageEditor = TTextInputManager::Instance().IsEditor(watched) || IsTypingComponentHost(widget);
    const bool panelEditor = key->key() != Qt::Key_F11 && IsTextEditor(widget);
    if (key->key() != Qt::Key_Escape && (pageEditor || panelEditor))
        return QObject::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::ShortcutOverride || key->isAutoRepeat())
        return true;
    switch (key->key()) {
    case Qt::Key_Escape:
        StopPreview();
        break;
    case Qt::Key_F11:
        ToggleFullScreen();
        break;
    case Qt::Key_W: case Qt::Key_P: case Qt::Key_C:
        LetterKeyDown(key->key());
        break;
    default:
        if (FPreviewController->IsReady())
            FPreviewController->KeyDown(key->key());
        break;
    }
    return true;
}

// W, P and C act once per press: a second letter pressed while one is held
// waits for the release, as does the held key's own repeat.
void TMainRunMode::LetterKeyDown(int key)
{
    if (!FPreviewController->IsReady() || FLetterKeyHeld)
        return;
    FLetterKeyHeld = true;
    if (key == Qt::Key_C)
        FPreviewController->KeyDown(key);
    else if (FPanels && key == Qt::Key_W)
        FPanels->ToggleControllerPanel();
    else if (FPanels && key == Qt::Key_P)
        FPanels->TogglePageRemark();
}
