// Masters placed from the masters list and the selection saved as a picture.
// A master comes onto the page as one instance in the root group, one undo
// step; the picture is written through a temporary file, so a failed write
// leaves an existing file as it was.
#include "app/FormMain.h"

#include "base/core/Logger.h"
#include "base/utils/UXmlHelpers.h"
#include "base/utils/UDialogTypes.h"
#include "base/utils/UFileDialogService.h"
#include "base/texts/UFileReplace.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "app/UMainManager.h"

#include <QBuffer>
#include <QSaveFile>
#include <QUuid>

#include <pugixml.hpp>

#include <cmath>

namespace {

// How far into the part in view a master from the list lands.
constexpr double MasterPlaceInset = 24;

} // namespace

TVellComponent* TFrm_Main::InsertMasterAt(const QString& masterID, const QPointF& point)
{
    TVellPageWorker* worker = FPageWorker.get();
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    // Masters go only into the page itself, never into an edited group.
    if (!worker || !document || !worker->CurrentPage() || worker->IsEditLocked() ||
        worker->ActiveGroup() != worker->RootGroup())
        return nullptr;
    TVellMasterPage* master = document->FindMasterByID(masterID);
    TVellMasterDocument* content = master ? master->MasterDocument() : nullptr;
    const pugi::xml_node element = content ? content->MasterCtrlData() : pugi::xml_node();
    if (!element)
        return nullptr;
    // The instance stands where it is asked for, not where the master's
    // content stood when it was made.
    pugi::xml_document placed;
    pugi::xml_node control = placed.append_copy(element);
    SetXmlAttrText(control, "x", QString::number(std::round(point.x())));
    SetXmlAttrText(control, "y", QString::number(std::round(point.y())));
    const QString sheet = QStringLiteral("<masteradd>") + XmlDocumentText(control) + QStringLiteral("</masteradd>");
    QList<TVellComponent*> added;
    try {
        worker->RootGroup()->ImportCom(sheet, added, QPointF(std::round(point.x()), std::round(point.y())));
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Placing master %1 failed: %2").arg(masterID, QString::fromUtf8(e.what())));
    }
    UpdateCaption();
    return added.size() == 1 ? added.first() : nullptr;
}

// The masters list's double click and its search: 24 units into the part
// of the page in view.
void TFrm_Main::DoProjectCreateMasterEvent(TVellMasterPage* masterPage)
{
    TVellPageWorker* worker = FPageWorker.get();
    if (!masterPage || !worker || !worker->CurrentPage() || !worker->RootGroup()) {
        if (masterPage)
            FMainManager->ShowPageErrorHint();
        return;
    }
    const QRectF visible = worker->GetActualVisualWorkContentRect();
    const QPointF corner(qMax(0.0, visible.left()) + MasterPlaceInset, qMax(0.0, visible.top()) + MasterPlaceInset);
    TVellRootGroup& root = *worker->RootGroup();
    InsertMasterAt(masterPage->ID(), root.AbsoluteToLocal(worker->Content()->LocalToAbsolute(corner)));
}

void TFrm_Main::SaveSelectionAsImage()
{
    TVellPageWorker* worker = FPageWorker.get();
    TVellGroup* group = worker && worker->CurrentPage() ? worker->ActiveGroup() : nullptr;
    if (!group || group->SelItems().isEmpty())
        return;
    const QList<TVellComponent*> selection = group->SelItems();
    QImage picture = TExportBitmapUtil::SnapBitmap(selection, false, 1);
    if (picture.isNull()) {
        // Nothing drew: an empty picture of the selection's place.
        const QRectF area = group->GetAvailableComsRect(selection);
        const int w = int(area.width());
        const int h = int(area.height());
        if (w <= 0 || h <= 0)
            return;
        picture = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
    }
    QString fileName = FileDialogService().GetSaveFileName(
            QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png"), QStringLiteral("PNG (*.png)"));
    if (fileName.trimmed().isEmpty())
        return;
    if (!fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".png");
    if (!MayReplaceFile(fileName))
        return;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        Alert(MessageText(TVellMessageID::msgExportPictureError));
}
