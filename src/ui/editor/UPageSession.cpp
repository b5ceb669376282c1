#include "ui/editor/UPageSession.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UAlertService.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellRootGroupPageComponents.h"
#include "model/history/TPageHistories.h"
#include "platform/rtl/TMessageManager.h"
#include "platform/widgethost/THostUpdateHold.h"
#include "ui/editor/UCanvasSnapshot.h"
#include "ui/editor/UPageLinkBars.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellShellFrame.h"
#include "ui/editor/UVellStoredControls.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

namespace {

void ReportSessionError(const QString& where, const QString& text)
{
    TLogger::GetInstance()->Error(where + ": " + text);
}

bool HasUnreadStates(const TVellComponent& com)
{
    if (com.HasUnreadStates())
        return true;
    // A group's members are among its child controls. Most components have
    // none, and asking those whether they are a group costs more than the
    // rest of the walk.
    if (com.ChildrenCount() == 0)
        return false;
    if (const auto* group = dynamic_cast<const TVellGroup*>(&com))
        for (const TVellComponent* child : group->Items())
            if (HasUnreadStates(*child))
                return true;
    return false;
}

} // namespace

TPageSession::~TPageSession()
{
    if (FW.FCurrentPage)
        FW.FCurrentPage->Observable().UnRegObserver(this);
}

// ---- Loading.

bool TPageSession::LoadPage(TVellPage* page, bool delayFreeCom, bool needSave)
{
    try {
        DoLoad(page, delayFreeCom, needSave);
    } catch (const std::exception&) {
        if (!FW.FCurrentPage)
            FW.FEvents.CanvasEmptied.Raise();
        if (FW.OnError)
            FW.OnError(&FW, QStringLiteral("ErrLoadPage"));
        return false;
    }
    return page;
}

bool TPageSession::Reload()
{
    return LoadPage(FW.FCurrentPage, true, false);
}

void TPageSession::DoLoad(TVellPage* page, bool delayFreeCom, bool needSave)
{
    // The canvas shows the page once it is built, with one update.
    Fmx::THostUpdateHold held(FW);
    if (FW.FCurrentPage && FW.FScrollView)
        FW.FCurrentPage->SetLastPagePosition(FW.FScrollView->ScrollValue());
    FW.FEvents.BeforePageLoad.Raise(page);
    FW.FWorkerStatus = TPageWorkerStatus::WsChangePage;
    FW.EndEditAllGroup();
    FW.FWorkerStatus = TPageWorkerStatus::WsNormal;
    // The canvas is the last place the page left can be drawn from before
    // a save needs its thumbnail.
    if (FW.FCurrentPage && FW.FCurrentPage != page)
        FW.Snapshot().MendPageThumb();
    Clear(delayFreeCom, needSave);
    if (!page) {
        FW.FUndoManager.UseHistories(nullptr);
        FW.FollowEditRefusal();
        FW.FEvents.CanvasEmptied.Raise();
        return;
    }

    FW.FWorkerStatus = TPageWorkerStatus::WsLoadingPage;
    FW.FIncludedPages.BeginLoad();
    try {
        // Loads the content first: a page in the worker is kept loaded.
        TVellPageDocument* document = page->PageDocument();
        SetCurrentPage(page);
        FW.FIsLoaded = true;
        if (!document)
            throw EKarvexError(QStringLiteral("The page has no content document."));
        FW.FShellFrame->DefaultScreenOrientation = FW.FProjectParams.ScreenOrientation;
        FW.FShellFrame->ProjectDefaultPageSize = ProjectDefaultPageSize(FW.FProjectParams);
        FW.FShellFrame->SetCurrentPage(page);
        FW.SizeFromPageDocument();
        BuildComponents(*document);
        FillMissingPageValues(*document);
        // Members copied from masters may point at components of the
        // master page that this page does not have.
        const QList<TVellComponent*> members = std::exchange(FW.FAllMasterChildItems, {});
        if (!members.isEmpty())
            FW.ClearInvalidInteractiveTarget(members);
    } catch (const std::exception& error) {
        FW.FAllMasterChildItems.clear();
        FailLoad(QString::fromUtf8(error.what()));
    }
    // A notice waits for the user: the page shows behind it.
    held.Release();
    TellUnreadStates(*page);
    TellHeldNotices(*page);
    // What the page's handlers place shows with one more update.
    const Fmx::THostUpdateHold placing(FW);
    if (auto* project = dynamic_cast<TVellAbstractDocument*>(page->Document()))
        FW.FUndoManager.UseHistories(&TPageHistories::Of(*project));
    FW.FUndoManager.SetPageID(page->ID());
    FW.FEvents.PageLoaded.Raise(page);
    // The page's own lock is part of the answer.
    FW.FollowEditRefusal();
    RestoreScrollPosition();
    FW.SetVisible(true);
    FW.FWorkerStatus = TPageWorkerStatus::WsNormal;
}

void TPageSession::FailLoad(const QString& reason)
{
    FW.SetVisible(false);
    FHeldNotices.clear();
    ReportSessionError(QStringLiteral("TVellPageWorker.Load"), reason);
    FW.FWorkerStatus = TPageWorkerStatus::WsNormal;
    // What was built so far goes; the page document keeps what it stored.
    Clear(false, false);
    SetCurrentPage(nullptr);
    throw EWorkerLoadPageException(QStringLiteral("Parse page XML data error!"));
}

void TPageSession::BuildComponents(TVellPageDocument& document)
{
    FBuiltForScreen = false;
    pugi::xml_node controls = document.ControlsData();
    if (!controls)
        return;
    // A run shows a tall page as its screen does, its clip area scrolling
    // inside the screen. That layout is made from a copy: the page keeps the
    // one the editor shows.
    pugi::xml_document screenLayout;
    const TVellScreenOrientation orientation = FW.FProjectParams.ScreenOrientation;
    FBuiltForScreen = FW.GetIsPreview() && HasScrollingClipArea(document.RootNode(), orientation);
    if (FBuiltForScreen) {
        pugi::xml_node root = screenLayout.append_copy(document.RootNode());
        ConvertClipAreaToScrollView(root, orientation);
        controls = root.child("controls");
    }
    TVellStoredControls stored(controls);
    TVellRootGroupPageComponents(*FW.FRootGroup)
        .CreateComsFromCountedControls(stored.BuildFrom(), stored.GroupLevels());
    stored.KeepRenumbering();
}

// Once per page: each later open would say the same again.
void TPageSession::TellUnreadStates(const TVellPage& page)
{
    const QList<TVellComponent*>& items = FW.FRootGroup->Items();
    if (FToldUnreadStatePages.contains(page.ID()) ||
        std::none_of(items.begin(), items.end(), [](const TVellComponent* com) { return HasUnreadStates(*com); }))
        return;
    FToldUnreadStatePages.insert(page.ID());
    TAlertMessageRequest request;
    request.Buttons = TDialogButtonTypes{TDialogButtonType::BtOk};
    request.Text = QString(MessageText(TVellMessageID::msgPageUnreadStatesKept)).replace(QStringLiteral("%s"), page.Title());
    AlertService().ShowMessage(request);
}

void TPageSession::NoticeUser(const QString& text)
{
    if (FW.FWorkerStatus == TPageWorkerStatus::WsLoadingPage) {
        FHeldNotices.append(text);
        return;
    }
    if (FW.OnError)
        FW.OnError(&FW, text);
}

void TPageSession::TellHeldNotices(const TVellPage& page)
{
    const QStringList notices = std::exchange(FHeldNotices, {});
    if (notices.isEmpty() || !FW.OnError)
        return;
    FW.OnError(&FW, QStringLiteral("Page \"%1\": %2").arg(page.Title(), notices.join(QLatin1Char('\n'))));
}

void TPageSession::FillMissingPageValues(TVellPageDocument& document)
{
    if (document.DefaultPageSize().isEmpty())
        document.SetDefaultPageSize(ProjectDefaultPageSize(FW.FProjectParams));
    if (document.PageSize().isEmpty())
        document.SetPageSize(FW.FContent->Size().toSize());
    if (document.MobilePageRatio() == 0)
        document.SetMobilePageRatio(FW.FProjectParams.PageRatio);
}

void TPageSession::RestoreScrollPosition()
{
    IPageWorkScrollView* view = FW.FScrollView;
    if (!view || !FW.FCurrentPage)
        return;
    view->WorkerLayoutChanged();
    const QPointF stored = FW.FCurrentPage->LastPagePosition();
    if (view->ScrollValue() == stored)
        return;
    view->SetScrollValue(stored);
    FW.FEvents.ContentSizeChanged.Raise();
}

void TPageSession::SetCurrentPage(TVellPage* page)
{
    TVellPage*& current = FW.FCurrentPage;
    if (current == page)
        return;
    if (current) {
        current->Observable().UnRegObserver(this);
        if (current->IsLoaded())
            current->SetIsLoadToWorker(false);
    }
    current = page;
    if (current) {
        current->Observable().RegObserver(this);
        if (current->IsLoaded())
            current->SetIsLoadToWorker(true);
    }
}

void TPageSession::DoObserverNotify(Rtl::TMessage& message)
{
    auto* release = dynamic_cast<TVellNodeReleaseMessage*>(&message);
    if (!release || !FW.FCurrentPage || release->Node() != FW.FCurrentPage)
        return;
    // The page is dying: its components must not be written into it, and
    // nothing may escape into the page's destructor.
    FW.FCurrentPage = nullptr;
    try {
        ClearComponents(false, false);
    } catch (const std::exception&) {
        // Reported by ClearComponents.
    }
}

// ---- Clearing and saving.

void TPageSession::Clear(bool delayFreeCom, bool needSave)
{
    if (!FW.FCurrentPage)
        return;
    ClearComponents(delayFreeCom, needSave);
    SetCurrentPage(nullptr);
}

void TPageSession::ClearComponents(bool delayFreeCom, bool needSave)
{
    const TPageWorkerStatus before = FW.FWorkerStatus;
    const TPageWorkerStatus after = before == TPageWorkerStatus::WsDestroy ? before : TPageWorkerStatus::WsNormal;
    FW.FWorkerStatus = TPageWorkerStatus::WsClearingPage;
    try {
        Rtl::TMessageManager::DefaultManager().SendMessage(&FW, TClearPageWorkerMessage());
        if (needSave)
            SavePageComsData(true);
        FW.FSelectFrame->Reset();
        FW.FLinkBars->RemoveLinkDragButtonbars();
        // Nothing may point into the components while they go.
        FW.FSelection.Reset(FW.FRootGroup);
        FW.FAllMasterChildItems.clear();
        FW.RefreshEditGroupMaskLayer(false);
        FW.FRootGroup->DestroyDelayedFreeComs();
        FW.FRootGroup->DeleteAllComs(delayFreeCom, false);
        CopyHelper().ResetCounter();
        FW.FShellFrame->SetCurrentPage(nullptr);
    } catch (const std::exception& error) {
        FW.FWorkerStatus = after;
        ReportSessionError(QStringLiteral("TVellPageWorker.Clear"), QString::fromUtf8(error.what()));
        throw;
    }
    FW.FWorkerStatus = after;
}

void TPageSession::SavePageComsData(bool endGroupEdit)
{
    // Components laid out for the screen are not the page's own.
    if (!FW.FCurrentPage || FBuiltForScreen)
        return;
    if (endGroupEdit)
        FW.EndEditAllGroup();
    TVellPage* page = FW.FCurrentPage;
    TVellPageDocument* document = page->PageDocument();
    page->BeforeUpdateData();
    try {
        // The document swaps its components in only once all wrote
        // themselves, so a failing component leaves the stored page whole.
        document->WriteComponents(TVellRootGroupPageComponents(*FW.FRootGroup));
    } catch (...) {
        page->AfterUpdateData();
        throw;
    }
    page->AfterUpdateData();
}
