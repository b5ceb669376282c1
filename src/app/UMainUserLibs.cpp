#include "app/UMainUserLibs.h"
#include "ui/editor/UCanvasClipboard.h"

#include "app/UMainDocumentHost.h"
#include "app/UMainCanvasHost.h"
#include "app/UMainDialogHost.h"
#include "app/UMainCommandHost.h"
#include "app/UMainUserLibPictures.h"
#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UComSheetPacker.h"
#include "model/components/core/UVellComEditorWorkerIntf.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/document/UVellDocumentUpgrade.h"
#include "model/userlibs/UUserAssetsCompatible.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/accounts/UUserInfo.h"
#include "ui/accounts/UUserManager.h"
#include "ui/controls/TQXListBox.h"
#include "ui/controls/UToast.h"
#include "ui/controls/UVellDragData.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/userlibs/FrameUserLibs.h"
#include "ui/userlibs/UUserLibAddFlow.h"
#include "ui/userlibs/UUserLibAddTarget.h"
#include "ui/userlibs/UUserLibDialogRunner.h"
#include "ui/userlibs/UUserLibImportOverlay.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QDropEvent>
#include <QListWidgetItem>
#include <QVBoxLayout>

#include <pugixml.hpp>
#include <sstream>
#include <QWidget>

namespace {

// Where a component from the library lands inside the part in view.
constexpr double PlaceInset = 12;

// The stored sheet as the page's paste takes it.
QString AsPasteSheet(const QString& librarySheet)
{
    pugi::xml_document doc;
    const QByteArray bytes = librarySheet.toUtf8();
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())) || !doc.document_element())
        return QString();
    doc.document_element().set_name(ComsSheetElementName.toUtf8().constData());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

QListWidgetItem* DraggedCell(const QMimeData* data)
{
    const QVariant source = TVellDragData::SourceOf(data);
    auto* item = source.canConvert<QListWidgetItem*>() ? source.value<QListWidgetItem*>() : nullptr;
    const QListWidget* list = item ? item->listWidget() : nullptr;
    return list && list->property("TagString").toString() == QLatin1String(TFrame_UserLibs::DragTag) ? item : nullptr;
}

} // namespace

TMainUserLibs::TMainUserLibs(QWidget& window, QWidget& panel, IMainDocumentHost& document, IMainCanvasHost& canvas,
                             IMainDialogHost& dialogs, IMainCommandHost& commands)
    : QObject(&window), FWindow(window), FDocument(document), FCanvas(canvas), FDialogs(dialogs), FCommands(commands)
{
    setObjectName(QStringLiteral("MainUserLibs"));
    FPanel = new TFrame_UserLibs(GetUserLibManager(), &panel);
    auto* column = new QVBoxLayout(&panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FPanel);
    TUserLibDialogRunner::Set([this](QDialog& dialog) { return FDialogs.RunDialog(dialog); });
    GetUserManager().Observable().RegObserver(this);
    FCanvas.WorkScrollArea()->viewport()->installEventFilter(this);
    ConnectEvents();
    SyncAccount();
    // The manager outlives a window: a new window shows what it holds.
    GetUserLibManager().SetDisplay(FPanel);
    GetUserLibManager().BuildLibrary(true, QString());
}

TMainUserLibs::~TMainUserLibs()
{
    GetUserManager().Observable().UnRegObserver(this);
    TUserLibDialogRunner::Set({});
    TVellUserLibEvent& events = GetUserLibManager().Event();
    events = TVellUserLibEvent();
}

void TMainUserLibs::ConnectEvents()
{
    TVellUserLibEvent& events = GetUserLibManager().Event();
    events.OnComDbClickEvent = [this](TVellUserLibComAsset* asset) { InsertAsset(*asset, std::nullopt); };
    events.OnComSearchEvent = [this](TVellUserLibComAsset* asset) { InsertAsset(*asset, std::nullopt); };
    events.OnAddComToLibEvent = [this](TVellUserLib* lib, const QString& name) { AddToLibrary(*lib, name); };
    events.OnImportImageToLibEvent = [this](TVellUserLib* lib) {
        if (!lib)
            return;
        // A picture becomes a component on the page being edited before it
        // goes into the library: without a page nothing could be added.
        TVellPageWorker* worker = FCanvas.PageWorker();
        if (!worker || !worker->CurrentPage()) {
            TAlert::Ok(MessageText(TVellMessageID::msgUserLibImportNeedsPage));
            return;
        }
        TMainUserLibPictures::Import(GetUserLibManager(), *lib, *worker, FWindow);
    };
    // While a component may be on its way to the page, the canvas's top
    // layer keeps the components under the pointer from taking the drag.
    events.OnComStartDragEvent = [this](QObject*, TVellUserLibComAsset* asset) {
        if (TVellPageWorker* worker = FCanvas.PageWorker(); worker && asset && worker->CurrentPage())
            static_cast<IVellComEditorWorker&>(*worker).ShowTopLayer();
    };
    events.OnComEndDragEvent = [this](QObject*, TVellUserLibComAsset*) {
        if (TVellPageWorker* worker = FCanvas.PageWorker())
            worker->HideTopLayer();
    };
    if (QAction* add = FCommands.Action(QStringLiteral("Act_AddComToUserlib")))
        connect(add, &QAction::triggered, this, [this] { AddSelectionToLibrary(); });
}

void TMainUserLibs::DoObserverNotify(Rtl::TMessage&)
{
    SyncAccount();
}

void TMainUserLibs::SyncAccount()
{
    TVellUserLibManager& manager = GetUserLibManager();
    const TUserInfo* user = GetUserManager().CurrentUser();
    if (!user || user->Email().isEmpty()) {
        ShowNoAccount();
        return;
    }
    const TUserLibOwner owner{user->ID, user->Email(), user->NickName};
    if (owner.Email == manager.CurrentEmail())
        return;
    manager.Clear();
    manager.Load(owner, GetUserLibsFolder());
    TakeSignedOutLibraries();
    UpgradeOldLibraries();
    manager.SetDisplay(FPanel);
    manager.BuildLibrary(true, QString());
    const QStringList broken = manager.Group().Notices();
    for (const QString& name : broken) {
        QString note = MessageText(TVellMessageID::msgUserLibBrokenItems);
        note.replace(QStringLiteral("%s"), name);
        TLogger::GetInstance()->Warn(note);
        TToast::ShowToast(note);
    }
}

// Libraries belong to an account: with nobody signed in the panel shows
// none, and the account that leaves takes its libraries with it.
void TMainUserLibs::ShowNoAccount()
{
    TVellUserLibManager& manager = GetUserLibManager();
    if (manager.CurrentEmail().isEmpty() && FPanel->Lists().empty())
        return;
    manager.Clear();
    FPanel->BuildLibrary(true, QString());
}

// Earlier versions kept the libraries made while nobody was signed in in a
// group of their own. They become the libraries of the first account that
// signs in, so that none is lost; the next sync uploads them.
void TMainUserLibs::TakeSignedOutLibraries()
{
    const QString signedOut = QDir(GetUserLibsFolder()).filePath(TUserLibFormat::GroupFolderName(QStringLiteral("local")));
    const QStringList taken = GetUserLibManager().Group().TakeLibsOf(signedOut);
    if (!taken.isEmpty())
        TLogger::GetInstance()->Info(QStringLiteral("Libraries made while signed out joined %1's libraries: %2")
                                         .arg(GetUserLibManager().CurrentEmail(), taken.join(QStringLiteral(", "))));
}

// Collections left by older versions become libraries of the first account
// that signs in, behind a veil over the window while they are converted;
// the originals stay where they are. The option is cleared only once
// nothing is left to convert, so that a collection that failed is tried
// again at the next start.
void TMainUserLibs::UpgradeOldLibraries()
{
    TAppOption& options = *AppOption();
    const QString& email = GetUserLibManager().CurrentEmail();
    if (!options.IsUserLibMakeOldLibsCompatible || email.isEmpty())
        return;
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    TUserAssetsCompatible upgrade(QDir(home).filePath(QStringLiteral("Plotvane/libs")),
                                  QDir(home).filePath(QStringLiteral("Plotvane2/libs")), GetUserLibManager().Group());
    if (upgrade.CanUpdateAsset()) {
        auto* veil = new TUserLibImportOverlay(&FWindow);
        veil->setObjectName(QStringLiteral("UserLibUpgradeOverlay"));
        veil->SetTexts(MessageText(TVellMessageID::msgUserLibMakeDataCompatibleTitle),
                       MessageText(TVellMessageID::msgUserLibMakeDataCompatibleHint));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        upgrade.ExecUpdateAsset();
        delete veil;
        TToast::ShowToast(MessageText(TVellMessageID::msgUserLibMakeDateCompatibleCompleteHint));
    }
    options.IsUserLibMakeOldLibsCompatible = upgrade.CanUpdateAsset();
}

void TMainUserLibs::AddSelectionToLibrary()
{
    TVellPageWorker* worker = FCanvas.PageWorker();
    if (!worker || !worker->ActiveGroup() || worker->ActiveGroup()->SelItems().isEmpty())
        return;
    // A library belongs to an account: the user signs in first.
    if (GetUserManager().CurrentUser() == nullptr && !GetUserManager().CheckLogin(true))
        return;
    SyncAccount();
    if (GetUserLibManager().CurrentEmail().isEmpty())
        return;
    const TVellComponent* first = worker->ActiveGroup()->SelItems().first();
    const QString name = first->Caption().isEmpty() ? first->TypeID() : first->Caption();
    TUserLibAddFlow::ShowAddComToMyLibDlg(GetUserLibManager(), &FWindow, name.left(50));
}

void TMainUserLibs::AddToLibrary(TVellUserLib& lib, const QString& name)
{
    TVellPageWorker* worker = FCanvas.PageWorker();
    TUserLibAddTarget target(lib);
    if (worker && worker->Clipboard().AddComToUserLib(target, name))
        GetUserLibManager().BuildLibrary(true, lib.Info.ID);
}

QList<TVellComponent*> TMainUserLibs::InsertAsset(TVellUserLibComAsset& asset, std::optional<QPoint> viewportPoint)
{
    QList<TVellComponent*> made;
    TVellPageWorker* worker = FCanvas.PageWorker();
    if (!worker || !worker->CurrentPage() || !worker->ActiveGroup() || worker->IsEditLocked())
        return made;
    QString sheet;
    try {
        // Components of converted old collections and older packages keep
        // their properties in the layout of their version: brought up to
        // date here, or they would come out with their kind's defaults.
        const TComDataSource source = viewportPoint ? TComDataSource::csUserLibraryDrop : TComDataSource::csUserLibraryMain;
        sheet = AsPasteSheet(DocumentUpgrade::UpdateComDataXml(asset.Data(), int(source)));
    } catch (const EPlainError& e) {
        TAlert::Ok(e.Message());
        return made;
    }
    TVellGroup& group = *worker->ActiveGroup();
    QPointF content;
    if (viewportPoint) {
        worker->HideTopLayer();
        TVellPageWorkContainer* container = FCanvas.WorkContainer();
        content = container->ContainerToContent(FCanvas.WorkScrollArea()->viewport()->mapTo(container, *viewportPoint));
    } else {
        const QRectF visible = worker->GetActualVisualWorkContentRect();
        content = QPointF(qMax(0.0, visible.left()), qMax(0.0, visible.top())) + QPointF(PlaceInset, PlaceInset);
    }
    const QPointF at = group.AbsoluteToLocal(worker->Content()->LocalToAbsolute(content));
    try {
        worker->Clipboard().PasteComSheet(sheet, &made, false, QPointF(std::round(at.x()), std::round(at.y())));
        // An item whose sheet holds nothing placeable must not look like a
        // drop that silently failed.
        if (made.isEmpty())
            TAlert::Ok(MessageText(TVellMessageID::msgUserLibNothingToPlace));
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Placing a library component failed: %1").arg(QString::fromUtf8(e.what())));
        TAlert::Ok(MessageText(TVellMessageID::msgAssetAddFavError));
    }
    FDocument.UpdateCaption();
    return made;
}

bool TMainUserLibs::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drag = static_cast<QDropEvent*>(event);
    QListWidgetItem* cell = DraggedCell(drag->mimeData());
    TVellUserLibComAsset* asset = TFrame_UserLibs::ItemAsset(GetUserLibManager(), cell);
    if (!asset)
        return QObject::eventFilter(watched, event);
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop)
        InsertAsset(*asset, drag->position().toPoint());
    return true;
}
