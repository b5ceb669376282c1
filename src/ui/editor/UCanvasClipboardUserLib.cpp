// The page worker's side of the user component libraries: the selection, or
// a picture file, becomes one library entry with a thumbnail. The page is
// left as it was; a library that refuses the entry is told to the user.
#include "ui/editor/UCanvasClipboard.h"

#include "ui/editor/UVellPageWorker.h"

#include "base/core/Error.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UComSheetPacker.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellPageWorkerCopyPaste.h"
#include "ui/editor/UVellUserLibAsset.h"

#include <QFileInfo>
#include <QMetaEnum>
#include <QPainter>

#include <pugixml.hpp>
#include <sstream>

namespace {

constexpr int UserLibThumbSide = 100;

// The picture shrunk to fit the thumbnail square and centred on it; a
// smaller picture keeps its size (enlarging would only blur it).
QImage UserLibThumbnail(const QImage& picture)
{
    QImage thumb(UserLibThumbSide, UserLibThumbSide, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    if (picture.isNull())
        return thumb;
    QSize size = picture.size();
    if (size.width() > UserLibThumbSide || size.height() > UserLibThumbSide)
        size = size.scaled(UserLibThumbSide, UserLibThumbSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QPainter painter(&thumb);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((UserLibThumbSide - size.width()) / 2, (UserLibThumbSide - size.height()) / 2), size),
                      picture);
    return thumb;
}

// The group's selection as one picture; the selection survives the shot
// (taking it clears the selection so that its marks stay out).
QImage UserLibSnapKeepingSelection(TVellGroup& group)
{
    const QList<TVellComponent*> selection = group.SelItems();
    const QImage picture = group.MakeScreenShotForSelComs();
    for (TVellComponent* com : selection)
        group.AddComToSelItems(com);
    group.SelCurrentItems();
    return picture;
}

void TellUserLibFailure(TVellMessageID id)
{
    TAlert::Ok(MessageText(id));
}

bool AddUserLibEntry(TVellUserLibAsset& library, const TVellUserLibComAssetEntry& entry)
{
    try {
        library.Add(entry);
        return true;
    } catch (const EFileNotFoundError&) {
        TellUserLibFailure(TVellMessageID::msgAssetErrorByImageMissing);
    } catch (const std::exception&) {
        TellUserLibFailure(TVellMessageID::msgAssetAddFavError);
    }
    return false;
}

QString UserLibComXml(TVellComponent& com)
{
    std::ostringstream out;
    com.XmlNode().print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// A single component as library data of the project's platform.
QString UserLibSheetOf(TVellComponent& com, TVellPlatform platform)
{
    const QString platformName =
        QString::fromLatin1(QMetaEnum::fromType<TVellPlatform>().valueToKey(int(platform)));
    return QStringLiteral("<%1 version=\"%2\" minAllowVersion=\"%3\" platform=\"%4\">%5</%6>")
        .arg(ComponentLibElementName, QStringLiteral("5.0"), QStringLiteral("5.0"), platformName,
             UserLibComXml(com), ComponentLibElementName);
}

} // namespace

bool TCanvasClipboard::AddComToUserLib(TVellUserLibAsset& assetComLib, const QString& comName)
{
    if (!FW.FCurrentPage || !FW.FSelection.ActiveGroup() || FW.FSelection.ActiveGroup()->SelItems().isEmpty())
        return false;
    FW.Session().SavePageComsData(false);
    TVellPageWorkerCopyPaste face(FW);
    TVellUserLibComAssetEntry entry;
    entry.Name = comName;
    // The masters and images the components use travel with them, so that
    // the entry still works in another project.
    entry.Source = WithCarriedData(ComSheetPacker().PackLibraryData(face, FW.FSelection.ActiveGroup()->SelItems()));
    entry.Thumb = UserLibThumbnail(UserLibSnapKeepingSelection(*FW.FSelection.ActiveGroup()));
    FW.RefreshSelectFrame();
    if (entry.Source.isEmpty()) {
        TellUserLibFailure(TVellMessageID::msgAssetAddFavError);
        return false;
    }
    return AddUserLibEntry(assetComLib, entry);
}

bool TCanvasClipboard::AddImageToUserLib(TVellUserLibAsset& assetComLib, const QString& fileName)
{
    if (!FW.FCurrentPage || !FW.FSelection.ActiveGroup())
        return false;
    const QFileInfo file(fileName);
    if (!file.isFile()) {
        TellUserLibFailure(TVellMessageID::msgAssetErrorByImageMissing);
        return false;
    }
    FW.Session().SavePageComsData(false);
    const QList<TVellComponent*> selection = FW.FSelection.ActiveGroup()->SelItems();
    FW.FSelection.ActiveGroup()->SelNone(false);
    // The entry is made from a short-lived picture component, never recorded.
    TVellComponent* image = nullptr;
    try {
        image = FW.FSelection.ActiveGroup()->CreateNewCom(QStringLiteral("Image"), QPointF(0, 0), false, QString());
    } catch (const std::exception&) {
        image = nullptr;
    }
    auto* picture = dynamic_cast<IImageFit*>(image);
    bool added = false;
    if (picture && image->TrySetComponentPropValue(QStringLiteral("URL"), fileName)) {
        picture->ActualSize();
        if (picture->IsLoadImage()) {
            image->SetCaption(file.completeBaseName());
            FW.FSelection.ActiveGroup()->SelOneItem(image);
            TVellUserLibComAssetEntry entry;
            entry.Name = file.completeBaseName();
            entry.Source = UserLibSheetOf(*image, FW.FProjectParams.VellPlatform);
            entry.Thumb = UserLibThumbnail(FW.FSelection.ActiveGroup()->MakeScreenShotForSelComs());
            added = AddUserLibEntry(assetComLib, entry);
        } else {
            TellUserLibFailure(TVellMessageID::msgAssetAddFavError);
        }
    } else {
        TellUserLibFailure(TVellMessageID::msgAssetAddFavError);
    }
    if (image) {
        FW.FSelection.ActiveGroup()->SelNone(false);
        FW.FSelection.ActiveGroup()->DeleteCom2(image, false, false, false);
    }
    for (TVellComponent* com : selection)
        FW.FSelection.ActiveGroup()->AddComToSelItems(com);
    FW.FSelection.ActiveGroup()->SelCurrentItems();
    // The short-lived picture was never recorded, so the page's mark is
    // untouched.
    FW.RefreshSelectFrame();
    return added;
}
