/*
 * Puts a canvas and a recycle bin into the view, connects them with the node model, and carries
 * the edited map into the document when the user leaves it. LoadProject has to run first, with the
 * view already made, because the canvas and the bin exist only from then on. Both ways out,
 * DoCloseEvent and NodeDoubleClicked, take the same path: Release locks the map, StoreSettings
 * saves the look, SettleChanges runs the write-back until it succeeds or the user decides
 * otherwise, and a callback tells the owner. FIsReleased stays set after a successful exit, so a
 * later close or double-click does no work twice.
 */
#include "ui/mindmap/UMindMapPresenter.h"

#include "ui/controls/UFullScreenAlertWindow.h"
#include "base/utils/UFileDialogService.h"
#include "base/options/UOptionSectionsViews.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UFileReplace.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "ui/editor/UVellEditorProcs.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/mindmap/UMindMapWriteBack.h"
#include "model/mindmap/UPageTreePainter.h"
#include "model/mindmap/UPageTreeTextExport.h"
#include "model/mindmap/UTreePictureExport.h"
#include "ui/mindmap/FrameMindMap.h"
#include "ui/mindmap/UMindMapCanvas.h"
#include "ui/mindmap/UMindMapTrashContent.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMetaEnum>
#include <QPainter>
#include <QVBoxLayout>

using namespace UMindMapContent;
using UMindMapTypes::TWorkerTheme;

namespace {

// The font of a default-constructed node style. The constructor hands it to the model as the
// measure for titles, so node sizes are worked out without a widget.
QFont MindMapFont()
{
    const UMindMapTypes::TNodeStyle style;
    return UPageTreePainter::NodeFont(style.FontName, style.FontSize);
}

// Reads back the enumerator name that StoreSettings wrote. A name the enum does not know, an empty
// one included, gives wtBlue; renaming an enumerator therefore loses a saved choice.
TWorkerTheme ThemeByName(const QString& name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<TWorkerTheme>().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? TWorkerTheme(value) : TWorkerTheme::wtBlue;
}

} // namespace

TMindMapPresenter::TMindMapPresenter() : FModel(UPageTreePainter::TitleMeasure(MindMapFont())) {}

TMindMapPresenter::~TMindMapPresenter() = default;

OldMvp::IMVPView* TMindMapPresenter::NewView(QWidget* parent)
{
    return new TFrame_MindMap(parent);
}

void TMindMapPresenter::LoadProject(TProjectManager& manager)
{
    LoadProject(*manager.Document(), manager.Name(), IsDemoProject(&manager));
}

void TMindMapPresenter::LoadProject(TVellAbstractDocument& document, const QString& projectName, bool isDemo)
{
    FDocument = &document;
    FProjectName = projectName;
    IMindMapView* view = MindMapView();
    // The parent widgets own the canvas and the bin; the presenter keeps plain pointers. Each
    // parent must already have a layout, since the result of layout() is used unchecked.
    FCanvas = new TMindMapCanvas(FModel, view->GetMindMapParent());
    view->GetMindMapParent()->layout()->addWidget(FCanvas);
    FTrash = new UMindMapTrashContent::TTrashContent(view->GetTrashParent());
    view->GetTrashParent()->layout()->addWidget(FTrash);
    // Shown now: a view already on screen would show them only after the
    // next pass of the event loop.
    FCanvas->show();
    FTrash->show();
    // The model knows nothing of the bin: pages deleted in the map and entries taken back reach it
    // only through these two callbacks.
    FModel.OnRecycleNode = [this](const QStringList& ids) { FTrash->RecycleNode(ids); };
    FModel.OnTrashNodeDrag = [this](const QString& id) { FTrash->DragTrashNode(id); };
    FCanvas->OnCloseEvent = [this] { DoCloseEvent(); };
    FCanvas->OnContentScaleChange = [this] { MindMapView()->SetScaleLable(FCanvas->ContentScale()); };
    FCanvas->OnNodeDbClick = [this](TMapNode* node) { NodeDoubleClicked(node); };
    FCanvas->OnNodeShowContextMenu = [this](const QPoint& globalPos) {
        if (auto* frame = dynamic_cast<TFrame_MindMap*>(View())) {
            frame->NodeMenu()->popup(globalPos);
        }
    };
    FCanvas->OnFindTrashPage = [this](const QString& id, QString& title, TNodeDataType& type) {
        const TVellAbstractNode* page = FTrash->FindPage(id);
        // FindPage also finds pages that are still in the main tree and were never deleted, so
        // being listed in the bin is tested as well. On false, title and type are left untouched.
        if (!page || !FTrash->TrashPageList().contains(id)) {
            return false;
        }
        title = page->Title();
        type = page->NodeDataType();
        return true;
    };
    const TMindMapData& options = *AppOption()->MindMap();
    FCanvas->IsNodeGradient = options.IsNodeGradient;
    // The theme goes to the canvas and to the view alike, because StoreSettings later reads it
    // from the view.
    const TWorkerTheme theme = ThemeByName(options.Theme);
    FCanvas->SetTheme(theme);
    view->SetTheme(theme);
    FTrash->BuildFromProject(document);
    // The selection is set only after the model is built, since LastOpenNode() comes from the
    // built tree, and the canvas is refreshed last so that it shows both.
    FModel.BuildFromProject(document, !isDemo);
    FModel.SetSel(FModel.LastOpenNode());
    FCanvas->Refresh();
    FCanvas->Surface()->setFocus();
}

void TMindMapPresenter::SetTheme(TWorkerTheme theme)
{
    if (FCanvas) {
        FCanvas->SetTheme(theme);
    }
}

double TMindMapPresenter::ContentScale() const
{
    // Before a project is loaded the scale counts as 1, that is 100 per cent.
    return FCanvas ? FCanvas->ContentScale() : 1;
}

void TMindMapPresenter::SetContentScale(double value)
{
    if (FCanvas) {
        FCanvas->SetContentScale(value);
    }
}

bool TMindMapPresenter::CanExecuteAction(TMindMapAction action) const
{
    return FCanvas && FModel.CanExecuteAction(action);
}

void TMindMapPresenter::ExecuteAction(TMindMapAction action)
{
    if (!FCanvas) {
        return;
    }
    FModel.ExecuteAction(action);
    FCanvas->Refresh();
}

void TMindMapPresenter::StoreSettings()
{
    // The theme is saved by its enumerator name, not its number, which is what ThemeByName
    // expects.
    if (IMindMapView* view = MindMapView()) {
        AppOption()->MindMap()->Theme = QString::fromLatin1(QMetaEnum::fromType<TWorkerTheme>().valueToKey(int(view->GetTheme())));
    }
    if (FCanvas) {
        AppOption()->MindMap()->IsNodeGradient = FCanvas->IsNodeGradient;
    }
}

bool TMindMapPresenter::WriteBackIfModified(bool& changed, QHash<const TMapNode*, QString>* ids, QString& error)
{
    // Cleared first, so every early return and a failed write report no change. An unmodified map
    // counts as success.
    changed = false;
    if (!FModel.IsModified() || !FDocument) {
        return true;
    }
    // A large map takes a moment: the window says what is happening.
    std::unique_ptr<TFullScreenAlertWindow> notice;
    int nodes = 0;
    FModel.RootNode()->ForEach([&nodes](TMapNode&) { ++nodes; });
    // The limit itself is still quiet: 200 nodes show no notice, 201 do.
    if (nodes > WriteBackNoticeNodes) {
        notice = std::make_unique<TFullScreenAlertWindow>(ViewControl() ? ViewControl()->window() : nullptr);
        notice->SetPrompt(MessageText(TVellMessageID::msgMindMapMapProjectHint), QString());
        notice->show();
        // The write-back below blocks the event loop, so the notice must be painted now. User
        // input is held back, or a click could act on the map in the middle of leaving it. The
        // unique_ptr takes the notice down on every return.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const std::unique_ptr<IMapNodeMaker> maker =
        MakeNodeMaker ? MakeNodeMaker(*FDocument) : std::make_unique<TDocumentNodeMaker>(*FDocument);
    const TWriteBackResult result = WriteBack(*FModel.RootNode(), FTrash->TrashPageList(), *FDocument, *maker);
    if (!result.Ok) {
        error = result.Error;
        return false;
    }
    changed = true;
    // Only NodeDoubleClicked asks for the new IDs; DoCloseEvent passes null.
    if (ids) {
        *ids = result.DocumentIDs;
    }
    return true;
}

bool TMindMapPresenter::SettleChanges(bool& changed, QHash<const TMapNode*, QString>* ids)
{
    for (;;) {
        QString error;
        if (WriteBackIfModified(changed, ids, error)) {
            return true;
        }
        const int answer = TAlert::YesNoCanel(MessageFormat(TVellMessageID::msgMindMapWriteBackRetry, {error}));
        // No gives up the map's changes and still lets the map go; Yes goes round the loop again;
        // anything else, such as Cancel, sends the user back to the map.
        if (answer == mrNo) {
            changed = false;
            return true;
        }
        if (answer != mrYes) {
            return false;
        }
    }
}

void TMindMapPresenter::Release(bool released)
{
    // The flag stops a second exit and Readonly stops edits; they change together so that a
    // cancelled exit restores both.
    FIsReleased = released;
    FCanvas->Readonly = released;
}

bool TMindMapPresenter::DoCloseEvent()
{
    if (FIsReleased) {
        return true;
    }
    // Locked before SettleChanges, which may open a question or a notice during which another
    // close could arrive. Such a call returns true at the test above and does not run OnCloseProc
    // again.
    Release(true);
    StoreSettings();
    bool changed = false;
    if (!SettleChanges(changed, nullptr)) {
        Release(false);
        return false;
    }
    if (OnCloseProc) {
        OnCloseProc(changed);
    }
    return true;
}

void TMindMapPresenter::NodeDoubleClicked(TMapNode* node)
{
    if (FIsReleased) {
        return;
    }
    Release(true);
    StoreSettings();
    // The write-back runs first, so that a page made in the map has its
    // document ID when it is opened.
    bool changed = false;
    QHash<const TMapNode*, QString> ids;
    if (!SettleChanges(changed, &ids)) {
        Release(false);
        return;
    }
    QString pageID = node->PageID;
    // After a write-back the document's ID for the node counts, since a page made in the map had
    // none there before. Without one, the node's own PageID is good only for a page that came from
    // the project. So a new node whose changes were given up yields an empty ID, and OnDbClickProc
    // is still called with it.
    if (changed) {
        pageID = ids.value(node);
    } else if (!node->IsSourceNode) {
        pageID.clear(); // not in the project: nothing to open
    }
    if (OnDbClickProc) {
        OnDbClickProc(changed, pageID);
    }
}

QString TMindMapPresenter::ProposedImageName() const
{
    return UPageTreeTextExport::ProposedFileName(FProjectName, "png");
}

void TMindMapPresenter::ExportImage()
{
    if (!FCanvas) {
        return;
    }
    // The patterns go in parentheses, or the dialog hides the folder's pictures.
    const QString filter = QStringLiteral("%1 %2 (*.%3)").arg("PNG", MessageText(TVellMessageID::msgFile), "png");
    QString fileName = FileDialogService().GetSaveFileName(ProposedImageName(), filter);
    if (fileName.isEmpty()) {
        return;
    }
    // "map" becomes "map.png", while "MAP.PNG" is left alone.
    if (!fileName.endsWith(".png", Qt::CaseInsensitive)) {
        fileName += ".png";
    }
    // The save dialog does not ask before replacing a file, and the
    // extension may have been added after it closed.
    if (!MayReplaceFile(fileName)) {
        return;
    }
    // The picture is the map as it is shown, at the current zoom.
    const double scale = FCanvas->ContentScale();
    const auto outcome = UTreePictureExport::ExportPng(
        fileName, FCanvas->ContentSize() * scale, Qt::white, [this, scale](QPainter& painter, const QRect& area) {
            painter.scale(scale, scale);
            // The area comes in picture pixels but the painter is already scaled, so it is divided
            // back into map coordinates. At scale 2, an area at (200, 100) of 400 x 300 asks for
            // the content at (100, 50) of 200 x 150.
            FCanvas->PaintContent(painter, QRectF(QPointF(area.topLeft()) / scale, QSizeF(area.size()) / scale));
        });
    // ShowError carries the message of success as well as that of a failure.
    MindMapView()->ShowError(outcome.Written ? MessageText(TVellMessageID::msgExportCompleted) : outcome.Message);
}
