// The main window's pop-up containers and page pictures: the Insert menu
// places a container on the page in view, the Page menu saves the page's
// picture, and the page picture cache paints on this window's canvas.
#include "app/FormMain.h"
#include "ui/editor/UPageComponentEdits.h"

#include "base/texts/UMessageID.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"

#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>

namespace {

// One entry of the Insert menu: the type name handed to the page worker, and the ID of the message
// that titles its action.
struct TPopupKind {
    const char* TypeID;
    TVellMessageID Title;
};

// The order here is the menu's order and also the link between actions and titles:
// ApplySnapshotTexts pairs the action at an index with the row at the same index.
const TPopupKind PopupKinds[] = {
        {"PopupPanel", TVellMessageID::msgComTitlePopupPanel},
        {"HoverPanel", TVellMessageID::msgComTitleHoverPanel},
        {"AlertWindow", TVellMessageID::msgComTitleAlertWindow},
        {"PopupMenu", TVellMessageID::msgComTitlePopupMenu},
        {"SlidingDrawer", TVellMessageID::msgComTitleSlidingDrawer},
};

} // namespace

// Mu_Page must exist before this runs, as the picture command is appended to it. Menu and actions
// start without text; ApplySnapshotTexts supplies it.
void TFrm_Main::CreateSnapshotActions()
{
    Mu_Insert = menuBar()->addMenu(QString());
    Mu_Insert->setObjectName(QStringLiteral("Mu_Insert"));
    for (const TPopupKind& kind : PopupKinds) {
        auto* action = new QAction(this);
        // The handler captures this string by value, so it stays valid after the loop. For the row
        // "PopupPanel" the action is named "Act_InsertPopupPanel" and inserts "PopupPanel".
        const QString typeID = QString::fromLatin1(kind.TypeID);
        action->setObjectName(QStringLiteral("Act_Insert") + typeID);
        connect(action, &QAction::triggered, this, [this, typeID] { InsertPopupContainer(typeID); });
        FPopupActions.append(action);
    }
    Mu_Insert->addActions(FPopupActions);
    Act_ExportPagePicture = new QAction(this);
    Act_ExportPagePicture->setObjectName(QStringLiteral("Act_ExportPagePicture"));
    connect(Act_ExportPagePicture, &QAction::triggered, this, [this] { ExportPagePicture(); });
    Mu_Page->addSeparator();
    Mu_Page->addAction(Act_ExportPagePicture);
    // The enabled state is refreshed only as one of the two menus opens, not when a page opens or
    // closes. The handlers therefore test for a page themselves.
    auto enable = [this] {
        const bool hasPage = FPageWorker && FPageWorker->CurrentPage();
        for (QAction* action : FPopupActions)
            action->setEnabled(hasPage);
        Act_ExportPagePicture->setEnabled(hasPage);
    };
    connect(Mu_Insert, &QMenu::aboutToShow, this, enable);
    connect(Mu_Page, &QMenu::aboutToShow, this, enable);
}

void TFrm_Main::ApplySnapshotTexts()
{
    // The menu pointer stands for the whole set: the actions used below are made in the same
    // method as the menu.
    if (!Mu_Insert)
        return;
    Mu_Insert->setTitle(MessageText(TVellMessageID::msgMainMenuInsert));
    for (int i = 0; i < FPopupActions.size(); ++i)
        FPopupActions[i]->setText(MessageText(PopupKinds[i].Title));
    Act_ExportPagePicture->setText(MessageText(TVellMessageID::msgSaveAsComImage) + QStringLiteral("..."));
}

void TFrm_Main::InsertPopupContainer(const QString& typeID)
{
    if (FPageWorker && FPageWorker->CurrentPage())
        FPageWorker->ComEdits().PlacePopupContainer(typeID);
}

// The page in view with its device, through the picture cache: a page
// saved the same way before and unchanged since is not painted again.
void TFrm_Main::ExportPagePicture()
{
    TVellPage* page = FPageWorker ? FPageWorker->CurrentPage() : nullptr;
    if (!page)
        return;
    const QString fileName = QFileDialog::getSaveFileName(this, MessageText(TVellMessageID::msgSaveAsComImage),
                                                          page->Title() + QStringLiteral(".png"),
                                                          QStringLiteral("PNG (*.png);;JPEG (*.jpg)"));
    // A cancelled dialog returns an empty name, and nothing has been saved or painted by then.
    if (fileName.isEmpty())
        return;
    // The page's component data is saved before the query is built from the page and the cache is
    // asked for its picture.
    FPageWorker->Session().SavePageComsData(false);
    TVellPageCacheQueryParameter query(*page);
    query.IncludeBorder = false;
    query.IncludeComment = true;
    TVellCacheManager& cache = GetCacheManager();
    std::unique_ptr<TVellPageCache> entry = cache.FindPageCache(query, true);
    cache.Save();
    // No cache entry and a failed copy end in the same message; the null test must come first.
    if (!entry || !entry->CopyFileTo(fileName))
        Alert(MessageText(TVellMessageID::msgExportPictureError));
}

// FPageWorker must already exist, since it is dereferenced here. The cache gets only a raw
// pointer; the window owns the adapter.
void TFrm_Main::AttachPictureCache()
{
    TVellCacheManager& cache = GetCacheManager();
    auto findPage = [this](const QString& pageID) -> TVellPage* {
        TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
        return document ? document->FindPageByID(pageID) : nullptr;
    };
    // A page not in view is opened the way the page tree opens it.
    auto openPage = [this](TVellPage* page) {
        IProjectDisplay* display = FProjectManager ? FProjectManager->Display() : nullptr;
        if (display)
            display->OpenPage(page);
        else
            LoadPageInWorker(page);
        // Success is judged by the outcome: whichever way was taken, the worker must now hold
        // exactly this page.
        return FPageWorker && FPageWorker->CurrentPage() == page;
    };
    FPictureCacheAdapter = std::make_unique<TVellCacheAdapter>(cache, *FPageWorker, findPage, openPage);
    cache.SetCacheAdapter(FPictureCacheAdapter.get());
}

// A second call, or one without a prior attach, does nothing.
void TFrm_Main::DetachPictureCache()
{
    if (!FPictureCacheAdapter)
        return;
    TVellCacheManager& cache = GetCacheManager();
    // Only this window's own adapter is unhooked, so one set by someone else stays. This precedes
    // the reset, which would otherwise leave the cache with a dangling pointer.
    if (cache.CacheAdapter() == FPictureCacheAdapter.get())
        cache.SetCacheAdapter(nullptr);
    cache.Save();
    FPictureCacheAdapter.reset();
}
