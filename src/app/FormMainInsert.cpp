// Putting components from the library onto the page being edited: a double
// click on a library list, a single-letter key, or an item dragged onto the
// editing area. Each insertion is one undo step and selects what it made.
#include "app/FormMain.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/components/kinds/devices/UDeviceBarPlacement.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UNewComPageFit.h"
#include "model/components/core/UWorkerTypes.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellLockLayer.h"
#include "ui/editor/TAddCmd.h"
#include "ui/editor/UVellPageWorkLockOverlay.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "model/icons/UIconAssetAdapters.h"
#include "model/icons/UVellIconAsset.h"
#include "model/icons/UVellSvgAsset.h"
#include "ui/iconpanel/UIconPickerBase.h"
#include "app/UMainEditingTools.h"
#include "app/UMainLibraryDrop.h"
#include "app/UMainManager.h"

#include <QListWidget>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace {

// How far into the part in view a component from the library lands.
constexpr double LibraryPlaceInset = 24;

QPointF ContentToGroupPoint(TVellPageWorker& worker, TVellGroup& group, const QPointF& contentPoint)
{
    return group.AbsoluteToLocal(worker.Content()->LocalToAbsolute(contentPoint));
}

// Truncation toward zero onto the grid, as the grid lines are drawn.
double SnapToGridValue(double value, int gridSize)
{
    return gridSize > 0 ? std::trunc(value / gridSize) * gridSize : value;
}

// A drop on a page the user may not edit (a team page another member holds
// or nobody gave the user) is refused where it lands: the canvas's cover
// says why, naming the member who holds the page.
bool RefusedDrop(const TVellPageWorker& worker, const TVellPageWorkScrollArea* area)
{
    if (!worker.IsEditLocked())
        return false;
    if (TVellPageWorkLockOverlay* cover = area ? area->LockOverlay() : nullptr)
        cover->LockLayer().Explain();
    return true;
}

// An add the page refused for a reason meant for the user (a repeater
// whose cells cannot all take the component) is told; other failures are
// only logged.
const EPlainError* UserRefusal(const std::exception& error)
{
    return dynamic_cast<const EPlainError*>(&error);
}

// A master instance shows one master of the project, so only a row of the
// masters list, which names its master, places one: the kind's name alone
// would make an instance of a master no project has.
bool IsMasterKind(const QString& typeID)
{
    return typeID == QLatin1String("Master");
}

} // namespace

TVellComponent* TFrm_Main::CreateComponentAt(const QString& typeID, const QPointF& point, bool recordUndo)
{
    TVellPageWorker* worker = FPageWorker.get();
    if (!worker || !worker->CurrentPage() || worker->IsEditLocked())
        return nullptr;
    TVellGroup* group = worker->ActiveGroup();
    if (!group || IsMasterKind(typeID))
        return nullptr;
    TVellComponent* com = group->CreateNewCom(typeID, point, false, QString());
    if (!com)
        return nullptr;
    NewComPageFit::FitToMobilePage(*com);
    const TVellSnapOptions& snap = worker->Snapping().SnapOptions();
    if (snap.IsSnapToGrid) {
        com->SetPoisition(float(SnapToGridValue(com->Position().x(), snap.SnapGridSize)),
                          float(SnapToGridValue(com->Position().y(), snap.SnapGridSize)));
        // Copies made of it (in a repeater's other cells) follow.
        com->DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
    }
    DeviceBarPlacement::PlaceNewStatusBar(*com);
    if (recordUndo)
        RecordComponentAdd(com);
    ComModelManager().AddHistory(typeID);
    return com;
}

TVellComponent* TFrm_Main::AddComponentFromLibrary(const QString& typeID, bool atDefaultPlace, const QPointF& point)
{
    // The crop tool works on the picture it holds selected: the library
    // adds nothing until the tool closes.
    if (FEditingTools && FEditingTools->IsCropToolRunning())
        return nullptr;
    TVellPageWorker* worker = FPageWorker.get();
    if (!worker || !worker->CurrentPage()) {
        FMainManager->ShowPageErrorHint();
        return nullptr;
    }
    QPointF at(std::round(point.x()), std::round(point.y()));
    if (atDefaultPlace && worker->ActiveGroup()) {
        const QRectF visible = worker->GetActualVisualWorkContentRect();
        const QPointF corner(qMax(0.0, visible.left()), qMax(0.0, visible.top()));
        at = ContentToGroupPoint(*worker, *worker->ActiveGroup(), corner + QPointF(LibraryPlaceInset, LibraryPlaceInset));
        at = QPointF(std::round(at.x()), std::round(at.y()));
    }
    // Rows of the masters list carry their master's id.
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (document && document->FindMasterByID(typeID))
        return InsertMasterAt(typeID, at);
    if (IsMasterKind(typeID))
        return nullptr;
    TVellComponent* com = nullptr;
    try {
        com = CreateComponentAt(typeID, at, true);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Adding %1 failed: %2").arg(typeID, QString::fromUtf8(e.what())));
        if (const EPlainError* refusal = UserRefusal(e))
            Alert(refusal->Message());
    }
    ComModelManager().AddHistory(typeID);
    if (!com)
        return nullptr;
    worker->HideTopLayer();
    worker->ActiveGroup()->SelOneItem(com);
    UpdateCaption();
    return com;
}

TVellComponent* TFrm_Main::InsertComAtContentPoint(const QString& typeID, const QPointF& contentPoint)
{
    TVellPageWorker* worker = FPageWorker.get();
    TVellGroup* group = worker && worker->CurrentPage() ? worker->ActiveGroup() : nullptr;
    if (!group)
        return AddComponentFromLibrary(typeID, true);
    return AddComponentFromLibrary(typeID, false, ContentToGroupPoint(*worker, *group, contentPoint));
}

TVellComponent* TFrm_Main::DropLibraryItem(const QString& typeID, const QPointF& containerPoint)
{
    const QWidget* view = Sc_Work->viewport();
    if (!QRect(view->mapTo(Lay_WorkContainer, QPoint(0, 0)), view->size()).contains(containerPoint.toPoint()))
        return nullptr;
    TVellPageWorker* worker = FPageWorker.get();
    if (!worker || !worker->CurrentPage()) {
        FMainManager->ShowPageErrorHint();
        return nullptr;
    }
    if (RefusedDrop(*worker, Sc_Work) || !worker->ActiveGroup())
        return nullptr;
    worker->HideTopLayer();
    TVellGroup& group = *worker->ActiveGroup();
    QPointF at = ContentToGroupPoint(*worker, group, Lay_WorkContainer->ContainerToContent(containerPoint));
    at = QPointF(std::round(at.x()), std::round(at.y()));
    // A row of the masters list carries its master's id.
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (document && document->FindMasterByID(typeID))
        return InsertMasterAt(typeID, at);
    TVellComponent* com = nullptr;
    try {
        com = CreateComponentAt(typeID, at, true);
    } catch (const std::exception& e) {
        // A drop that fails leaves the page as it was.
        TLogger::GetInstance()->Error(QStringLiteral("Dropping %1 failed: %2").arg(typeID, QString::fromUtf8(e.what())));
        if (const EPlainError* refusal = UserRefusal(e))
            Alert(refusal->Message());
    }
    if (!com)
        return nullptr;
    group.SelOneItem(com);
    UpdateCaption();
    return com;
}

// The library lists of the component panel insert on a double click; the
// editing area takes their items when they are dragged onto it.
void TFrm_Main::ConnectLibraryInsertion()
{
    for (QListWidget* list : Pnl_Coms->findChildren<QListWidget*>()) {
        connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            const QString typeID = item->data(Qt::UserRole).toString();
            if (!typeID.isEmpty())
                AddComponentFromLibrary(typeID, true);
        });
    }
    new TMainLibraryDrop(
        *Sc_Work->viewport(),
        [this](const QString& typeID, const QPointF& point) {
            return DropLibraryItem(typeID, Sc_Work->viewport()->mapTo(Lay_WorkContainer, point)) != nullptr;
        },
        // The icon lists of the icon panel and the masters list hand over
        // their items.
        [this](QListWidgetItem& item, const QPointF& point) {
            const QPointF containerPoint = Sc_Work->viewport()->mapTo(Lay_WorkContainer, point);
            if (TVellBaseIconAsset* asset = TIconPickerBase::ItemAsset(&item))
                return InsertLibraryIcon(asset, containerPoint) != nullptr;
            // The masters' rows.
            return DropLibraryItem(item.data(Qt::UserRole).toString(), containerPoint) != nullptr;
        });
}

// An icon chosen in the icon library's search: it goes to the selection when
// every selected component carries an icon, else onto the page as a new icon.
// A dropped icon is always a new icon where it was let go.
TVellComponent* TFrm_Main::InsertLibraryIcon(TVellBaseIconAsset* asset, std::optional<QPointF> containerPoint)
{
    TVellPageWorker* worker = FPageWorker.get();
    if (!worker || !asset || !worker->CurrentPage() || !worker->ActiveGroup())
        return nullptr;
    if (containerPoint && RefusedDrop(*worker, Sc_Work))
        return nullptr;
    TVellGroup& group = *worker->ActiveGroup();
    QPointF contentPoint;
    if (containerPoint) {
        worker->HideTopLayer();
        contentPoint = Lay_WorkContainer->ContainerToContent(*containerPoint);
    } else {
        const QList<TVellComponent*> selection = group.SelItems();
        const bool allIcons = !selection.isEmpty() && std::all_of(selection.begin(), selection.end(), [](TVellComponent* com) {
            return dynamic_cast<IComIconAsset*>(com) != nullptr;
        });
        if (allIcons) {
            ApplyLibraryIcon(asset);
            return nullptr;
        }
        const QRectF visible = worker->GetActualVisualWorkContentRect();
        contentPoint = QPointF(qMax(0.0, visible.left()), qMax(0.0, visible.top())) + QPointF(LibraryPlaceInset, LibraryPlaceInset);
    }
    const QPointF at = ContentToGroupPoint(*worker, group, contentPoint);
    TVellComponent* com = CreateComponentAt(QStringLiteral("Icon"), QPointF(std::round(at.x()), std::round(at.y())), false);
    auto* icon = dynamic_cast<IComIconAsset*>(com);
    if (!icon)
        return nullptr;
    if (auto* bitmap = dynamic_cast<TVellIconAsset*>(asset)) {
        const TIconAssetAdapter adapter(*bitmap);
        icon->SetIconData(&adapter);
    } else if (auto* glyph = dynamic_cast<TVellSvgAsset*>(asset)) {
        const TSvgAssetAdapter adapter(*glyph);
        icon->SetSvgData(&adapter);
    }
    asset->AddRecent();
    RecordComponentAdd(com);
    group.SelOneItem(com);
    UpdateCaption();
    return com;
}
