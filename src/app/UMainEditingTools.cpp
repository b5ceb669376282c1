#include "app/UMainEditingTools.h"
#include "ui/editor/UPagePanning.h"
#include "ui/editor/UPageAssist.h"
#include "ui/editor/UPageKeyEdits.h"

#include "base/web/UURLHelper.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "model/components/core/UVellTypes.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UClipScrollWorker.h"
#include "ui/editor/UFormatPainterLayer.h"
#include "ui/editor/UGraffitiEditorHost.h"
#include "ui/editor/UImageCropManager.h"
#include "ui/editor/UScrollClipManager.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellTextInputer.h"
#include "ui/panels/UVellProjectTree.h"
#include "app/UMainCanvasHost.h"
#include "model/document/UProjectManager.h"
#include "app/UMainCommandHost.h"
#include "app/UMainDocumentHost.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <QTimer>

#include <algorithm>

TMainEditingTools::TMainEditingTools(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas,
                                     IMainCommandHost& commands)
    : FWindow(window), FDocument(document), FCanvas(canvas), FCommands(commands)
{
    FFormatPainter = std::make_unique<TFormatPainterLayer>(&FWindow);
    FFormatPainter->OnClose = [this](TFormatPainterLayer*) { FormatPainterClosed(); };
    FCropManager = std::make_unique<TImageCropManager>(&FWindow);
    FCropManager->OnFinish = [this] { CropToolFinished(); };
    FCropManager->OnError = [](const QString& message) { TAlert::Ok(message); };
    FGraffitiEditor = std::make_unique<TGraffitiEditorHost>(&FWindow);
    FGraffitiEditor->OnOpenChanged = [this](bool open) { GraffitiEditorOpenChanged(open); };
    FWindow.installEventFilter(this);
    OfferFormatPainterAction();
    OfferCropActions();
    // The editor sits where the component was: a new zoom keeps the typed
    // text and closes it.
    if (TVellPageWorkScrollArea* area = FCanvas.WorkScrollArea()) {
        auto zoomChanged = area->OnZoomChange;
        area->OnZoomChange = [this, zoomChanged](float oldScale, float newScale) {
            if (zoomChanged)
                zoomChanged(oldScale, newScale);
            if (FWorker)
                FWorker->KeyEdits().HideTextInputer(TVellTextInputer::CommitResult);
            FGraffitiEditor->Relayout();
        };
    }
}

// The action stands beside Paste style in the Edit menu and in the
// components' context menu.
void TMainEditingTools::OfferFormatPainterAction()
{
    QAction* painter = FCommands.Action(QStringLiteral("Act_FormatPainter"));
    if (!painter)
        return;
    RenewFormatPainterCaption();
    for (QMenu* menu : {FCommands.Menu(QStringLiteral("Mu_Edit")), FCommands.Menu(QStringLiteral("Pop_coms"))}) {
        if (!menu || menu->actions().contains(painter))
            continue;
        const QList<QAction*> items = menu->actions();
        const int at = int(items.indexOf(FCommands.Action(QStringLiteral("Act_PasteStyle"))));
        menu->insertAction(at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr, painter);
    }
}

// Crop and Slice stand after the format painter in the components' context
// menu; they show enabled for a selected picture only.
void TMainEditingTools::OfferCropActions()
{
    QMenu* comMenu = FCommands.Menu(QStringLiteral("Pop_coms"));
    if (!comMenu)
        return;
    QAction* before = FCommands.Action(QStringLiteral("Act_FormatPainter"));
    const QList<QAction*> items = comMenu->actions();
    const int at = int(items.indexOf(before));
    QAction* next = at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr;
    for (const char* name : {"Act_CropImage", "Act_BreakImage"}) {
        QAction* action = FCommands.Action(QString::fromLatin1(name));
        if (action && !comMenu->actions().contains(action))
            comMenu->insertAction(next, action);
    }
}

TMainEditingTools::~TMainEditingTools()
{
    FWindow.removeEventFilter(this);
    FGraffitiEditor->OnOpenChanged = nullptr;
    AttachWorker(nullptr);
}

// No caption of the window's own covers the action, and the language changes
// only while no project is open: each project opened renews the word.
void TMainEditingTools::RenewFormatPainterCaption()
{
    if (QAction* painter = FCommands.Action(QStringLiteral("Act_FormatPainter")))
        painter->setText(MessageText(TVellMessageID::msgFormatPainter));
}

void TMainEditingTools::AttachWorker(TVellPageWorker* worker)
{
    if (worker)
        RenewFormatPainterCaption();
    if (FWorker) {
        CloseFormatPainter();
        FCropManager->SetPageWorker(nullptr);
        FGraffitiEditor->SetPageWorker(nullptr, nullptr);
        FWorker->Assist().OnAssistActionExecute = nullptr;
        FWorker->KeyEdits().HideTextInputer(TVellTextInputer::CommitResult);
        FWorker->KeyEdits().SetTextInputer(nullptr);
        FBeforePageLoad.Reset();
        FPageLoaded.Reset();
        FContentSizeChanged.Reset();
        FEditRefusalChanged.Reset();
    }
    FFormatPainter->SetPageWorker(worker);
    FClipManager.reset();
    FTextInputer.reset();
    FWorker = worker;
    FLastPageHeight = 0;
    if (!worker)
        return;
    FCropManager->SetPageWorker(worker);
    FGraffitiEditor->SetPageWorker(worker, FCanvas.WorkScrollArea());
    // The picture's quick actions Crop and Slice open the tool.
    worker->Assist().OnAssistActionExecute = [this](TVellPageWorker*, TVellComponent*, TVellComAssistActionKind kind) {
        if (kind == TVellComAssistActionKind::asCrop || kind == TVellComAssistActionKind::asBreak)
            StartCropTool(kind == TVellComAssistActionKind::asBreak);
    };
    FTextInputer = std::make_unique<TVellTextInputer>(worker, &FWindow);
    FTextInputer->SetAbsoluteToForm([this](const QPointF& absolute) {
        TVellPageWorkScrollArea* area = FCanvas.WorkScrollArea();
        return QPointF(area->mapTo(&FWindow, area->HostToArea(absolute).toPoint()));
    });
    FTextInputer->OnTextInputerVisibleChange = [this](TVellTextInputer*, bool visible, int) {
        TextInputerVisibleChanged(visible);
    };
    worker->KeyEdits().SetTextInputer(FTextInputer.get());
    FBeforePageLoad = worker->Events().BeforePageLoad.Subscribe([this](TVellPage*) { BeforePageLoad(); });
    FPageLoaded = worker->Events().PageLoaded.Subscribe([this](TVellPage* page) { AfterPageLoad(page); });
    FContentSizeChanged = worker->Events().ContentSizeChanged.Subscribe([this] { ContentSizeChanged(); });
    FEditRefusalChanged = worker->Events().EditRefusalChanged.Subscribe([this](TEditRefusal) { FollowRunMode(); });
    if (IsClipPlatform()) {
        FClipManager = std::make_unique<TScrollClipManager>();
        FClipManager->SetPageWorker(worker);
        FClipManager->OnClipAreaRectChanged = [this](TScrollClipManager*, const QRectF& oldRect,
                                                     const QRectF& newRect) { ClipAreaChanged(oldRect, newRect); };
        // A handle taken up leaves the components alone.
        FClipManager->OnCtrlPointPressDown = [this](TScrollClipManager*) {
            if (FWorker && FWorker->ActiveGroup())
                FWorker->ActiveGroup()->SelNone(true);
        };
    }
}

// ---- In-place text editor.

// While text is typed the canvas's shortcuts rest; afterwards the canvas has
// the keys again and the panels show the new text.
void TMainEditingTools::TextInputerVisibleChanged(bool visible)
{
    if (visible) {
        FCommands.DeactiveAllComActionShortCuts();
        return;
    }
    if (!FWorker)
        return;
    if (FWorker->CurrentPage() && FWorker->ActiveGroup())
        FWorker->UpdateSelection();
    FCommands.ActiveComActionShortCuts();
    if (FCanvas.WorkScrollArea())
        FCanvas.WorkScrollArea()->setFocus(Qt::OtherFocusReason);
}

// ---- Format painter.

bool TMainEditingTools::IsFormatPainterOpen() const
{
    return FFormatPainter->IsOpen();
}

void TMainEditingTools::OpenFormatPainter()
{
    if (!FWorker || FFormatPainter->IsOpen())
        return;
    TAppOption& options = *AppOption();
    if (options.IsPromptUseFormatPainter) {
        bool promptAgain = true;
        if (FTipRunner)
            FTipRunner(promptAgain);
        else
            TAlert::PromptAgain({TDialogButtonType::BtOk}, MessageText(TVellMessageID::msgAboutFormatPainter),
                                promptAgain, MessageText(TVellMessageID::msgHowtoUseFormatPainter),
                                TURLHelper::SupportURL);
        options.IsPromptUseFormatPainter = promptAgain;
    }
    SetProjectTreeFollows(false);
    FCommands.DeactiveAllComActionShortCuts();
    FWorker->Panning().SetIsDragging(false);
    FFormatPainter->SetIsOpen(true);
    FCommands.ActionListUpdate();
}

void TMainEditingTools::CloseFormatPainter()
{
    FFormatPainter->SetIsOpen(false);
}

void TMainEditingTools::FormatPainterClosed()
{
    SetProjectTreeFollows(true);
    FCommands.ActiveComActionShortCuts();
    FCommands.ActionListUpdate();
}

// ---- Crop and split tool.

void TMainEditingTools::StartCropTool(bool split)
{
    TVellGroup* group = FWorker ? FWorker->ActiveGroup() : nullptr;
    if (!group || group->SelItems().size() != 1 || FWorker->IsEditLocked() || FCropManager->IsRuning())
        return;
    CloseFormatPainter();
    FWorker->KeyEdits().HideTextInputer(TVellTextInputer::CommitResult);
    SetProjectTreeFollows(false);
    FCommands.DeactiveAllComActionShortCuts();
    FWorker->Panning().SetIsDragging(false);
    FWorker->Assist().HideAssistToolbar();
    if (split)
        FCropManager->StartBreak(group->SelItems().first());
    else
        FCropManager->StartCrop(group->SelItems().first());
    if (FCropManager->IsRuning())
        FCommands.ActionListUpdate();
    else
        CropToolFinished();
}

bool TMainEditingTools::IsCropToolRunning() const
{
    return FCropManager->IsRuning();
}

void TMainEditingTools::CropToolFinished()
{
    SetProjectTreeFollows(true);
    FCommands.ActiveComActionShortCuts();
    FCommands.ActionListUpdate();
    if (FCanvas.WorkScrollArea())
        FCanvas.WorkScrollArea()->setFocus(Qt::OtherFocusReason);
}

void TMainEditingTools::GraffitiEditorOpenChanged(bool open)
{
    SetProjectTreeFollows(!open);
    if (open) {
        FCommands.DeactiveAllComActionShortCuts();
    } else {
        FCommands.ActiveComActionShortCuts();
        if (FCanvas.WorkScrollArea())
            FCanvas.WorkScrollArea()->setFocus(Qt::OtherFocusReason);
    }
    FCommands.ActionListUpdate();
}

void TMainEditingTools::SetProjectTreeFollows(bool value)
{
    TProjectManager* manager = FDocument.ProjectManager();
    if (auto* tree = manager ? dynamic_cast<TVellProjectTree*>(manager->Display()) : nullptr)
        tree->SetIsFunctionEnabled(value);
}

// A resize or closing the window closes the format painter (Escape is the
// layer's own); a resize keeps the crop tool. The editor takes the keys back when
// the window is active again.
bool TMainEditingTools::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FWindow) {
        switch (event->type()) {
        case QEvent::Resize:
            CloseFormatPainter();
            // The window's layout places the page view after this filter:
            // the crop frame follows once it has.
            QTimer::singleShot(0, this, [this] {
                FCropManager->Relayout();
                FGraffitiEditor->Relayout();
            });
            break;
        case QEvent::Close:
            CloseFormatPainter();
            FCropManager->Stop();
            FGraffitiEditor->Cancel();
            break;
        case QEvent::WindowActivate:
            if (FTextInputer)
                FTextInputer->SetSelfFocus();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- Scrolling band of phone and tablet pages.

bool TMainEditingTools::IsClipPlatform() const
{
    const TVellPlatform platform = FWorker ? FWorker->ProjectParams().VellPlatform : TVellPlatform::MtWeb;
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

void TMainEditingTools::BeforePageLoad()
{
    // The picture being cut or drawn leaves with its page.
    FCropManager->Stop();
    FGraffitiEditor->Cancel();
    // Laying out the next page must not store anything into this one.
    if (FClipManager)
        FClipManager->SetEnabled(false);
}

void TMainEditingTools::AfterPageLoad(TVellPage* page)
{
    FLastPageHeight = FWorker && page ? FWorker->Content()->Height() : 0;
    TVellPageDocument* document = FWorker ? FWorker->CurrentPageDocument() : nullptr;
    if (!FClipManager || FClipManager->IsPreview() || !page || !document)
        return;
    FClipManager->Reset();
    const QRectF stored = document->ClipArea();
    FClipManager->ChangeLayout(true, stored.top(), stored.bottom());
    FClipManager->SetEnabled(true);
}

// A running page shows no band handles and nothing it does (a page taking
// another size) stores a band; back in the editor the band of the page then
// shown is laid out again.
void TMainEditingTools::FollowRunMode()
{
    const bool running = FWorker && FWorker->IsRunMode();
    if (!FClipManager || FClipManager->IsPreview() == running)
        return;
    FClipManager->SetIsPreview(running);
    if (running)
        FClipManager->SetEnabled(false);
    else
        AfterPageLoad(FWorker ? FWorker->CurrentPage() : nullptr);
}

// A taller or shorter page keeps the band's bottom as far from the page's
// bottom as it was, never below the page.
void TMainEditingTools::ContentSizeChanged()
{
    if (!FWorker || !FWorker->CurrentPage())
        return;
    const qreal newHeight = FWorker->Content()->Height();
    const qreal oldHeight = FLastPageHeight;
    FLastPageHeight = newHeight;
    TVellPageDocument* document = FWorker->CurrentPageDocument();
    if (!FClipManager || !FClipManager->Enabled() || oldHeight <= 0 || newHeight == oldHeight || !document)
        return;
    const qreal bottom = std::min(newHeight, newHeight - (oldHeight - FClipManager->BottomValue()));
    FClipManager->ChangeLayout(true, FClipManager->TopValue(), bottom);
    document->SetClipArea(FClipManager->ClipAreaRect());
}

void TMainEditingTools::ClipAreaChanged(const QRectF& oldRect, const QRectF& newRect)
{
    TVellPageDocument* document = FWorker ? FWorker->CurrentPageDocument() : nullptr;
    if (!FClipManager || !FClipManager->Enabled() || !document)
        return;
    // A handle pressed and let go where it was changes nothing; the clip
    // area is kept out of the history.
    if (oldRect != newRect)
        TVellAbstractDocument::SetClipArea(FWorker->CurrentPage(), newRect);
}

