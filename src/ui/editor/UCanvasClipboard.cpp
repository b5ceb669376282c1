// The page worker's clipboard: copying, cutting and pasting components (also
// between pages and projects), copying the selection as a picture, and the
// format painter.
//
// A sheet travels as clipboard text. Besides the components it carries the
// master documents and the image files they use, so that a project that has
// never seen them can take them in: masters as "carriedMaster" elements with
// the master's control element, images as "carriedImage" elements holding the
// file's bytes in base 64 under its key. Paste takes both in and strips them
// before the components are built.
#include "ui/editor/UCanvasClipboard.h"
#include "ui/editor/UWholeComponentNotes.h"

#include "ui/editor/UVellPageWorker.h"

#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TPublished.h"
#include "platform/rtl/TSafeFile.h"
#include "model/components/core/UComSheetPacker.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UVellPageWorkerCopyPaste.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

const char* const CarriedMaster = "carriedMaster";
const char* const CarriedImage = "carriedImage";
// Larger images stay out of the sheet; on this computer they are still found
// in the shared image cache.
constexpr qint64 MaxCarriedImageBytes = 16 * 1024 * 1024;

QString RawText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

std::vector<pugi::xml_node> Descendants(pugi::xml_node root, const char* name)
{
    std::vector<pugi::xml_node> found;
    for (const pugi::xpath_node& node : root.select_nodes((QStringLiteral(".//") + QLatin1String(name)).toUtf8().constData()))
        found.push_back(node.node());
    return found;
}

bool IsMasterControl(pugi::xml_node control)
{
    return QLatin1String(control.attribute("controlTypeID").value()) == QLatin1String("Master");
}

// Keys carry the digest in upper case; a name with a lower-case digest (as
// older versions named library pictures and carried images) is the same key.
QString NormalImageKey(const QString& name)
{
    if (!TVellDocument::IsValidImageKey(name))
        return {};
    constexpr int DigestLength = 32;
    return name.left(DigestLength).toUpper() + name.mid(DigestLength);
}

// The image key a "URL" text names: its file name when that is a key.
QString ImageKeyOfUrl(const QString& text)
{
    if (text.isEmpty() || text.contains(QLatin1String("://")))
        return {};
    return NormalImageKey(QFileInfo(text).fileName());
}

QByteArray ReadImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxCarriedImageBytes)
        return {};
    return file.readAll();
}

// A carried image is taken only when its bytes are what its key says.
bool MatchesKey(const QString& key, const QByteArray& bytes)
{
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    return key.left(32).compare(QString::fromLatin1(md5), Qt::CaseInsensitive) == 0;
}

void CarryMasters(pugi::xml_node sheet, TVellAbstractDocument& document)
{
    QSet<QString> carried;
    // Masters may hold instances of other masters: those travel too.
    for (std::size_t i = 0;; ++i) {
        const std::vector<pugi::xml_node> controls = Descendants(sheet, "control");
        if (i >= controls.size())
            break;
        if (!IsMasterControl(controls[i]))
            continue;
        const QString id = QString::fromUtf8(controls[i].attribute("masterID").value());
        TVellMasterPage* master = id.isEmpty() || carried.contains(id) ? nullptr : document.FindMasterByID(id);
        TVellMasterDocument* content = master ? master->MasterDocument() : nullptr;
        pugi::xml_node element = content ? content->MasterCtrlData() : pugi::xml_node();
        if (!element)
            continue;
        carried.insert(id);
        pugi::xml_node entry = sheet.append_child(CarriedMaster);
        entry.append_attribute("id").set_value(id.toUtf8().constData());
        entry.append_attribute("title").set_value(master->Title().toUtf8().constData());
        entry.append_copy(element);
    }
}

void CarryImages(pugi::xml_node sheet)
{
    QSet<QString> carried;
    for (pugi::xml_node url : Descendants(sheet, "URL")) {
        const QString text = QString::fromUtf8(url.text().get());
        const QString key = ImageKeyOfUrl(text);
        if (key.isEmpty() || carried.contains(key))
            continue;
        QByteArray bytes = ReadImage(text);
        if (bytes.isEmpty())
            bytes = ReadImage(TVellDocument::ImageCachePath(key));
        if (bytes.isEmpty())
            continue;
        carried.insert(key);
        pugi::xml_node entry = sheet.append_child(CarriedImage);
        entry.append_attribute("key").set_value(key.toUtf8().constData());
        entry.text().set(bytes.toBase64().constData());
    }
}

} // namespace

// ---- Copy and cut.

QString TCanvasClipboard::WithCarriedData(const QString& sheet)
{
    pugi::xml_document doc;
    TVellAbstractDocument* document = FW.CurrentProjectDocument();
    if (!document || !LoadXmlText(doc, sheet))
        return sheet;
    CarryMasters(doc.document_element(), *document);
    CarryImages(doc.document_element());
    return RawText(doc.document_element());
}

bool TCanvasClipboard::CopyComToClipboard()
{
    if (!FW.FCurrentPage || !FW.FSelection.ActiveGroup())
        return false;
    const QList<TVellComponent*> selection = FW.FSelection.ActiveGroup()->SelItems();
    FStyleSource = selection.size() == 1 ? selection.first() : nullptr;
    FStyleSourceLife = FStyleSource ? FStyleSource->LifeToken() : std::weak_ptr<const void>();
    if (selection.isEmpty())
        return false;
    TVellPageWorkerCopyPaste face(FW);
    const QString sheet = ComSheetPacker().PackCopyData(face, selection);
    if (sheet.isEmpty())
        return false;
    CopyHelper().Copy(WithCarriedData(sheet), FW.FSelection.ActiveGroup()->GetAvailableComsRect(selection));
    return true;
}

bool TCanvasClipboard::CutComToClipboard()
{
    if (FW.IsEditLocked() || !CopyComToClipboard())
        return false;
    FW.FSelection.ActiveGroup()->DeleteSelComs(true);
    FW.UpdateSelection();
    FW.ContentChanged(TPageContentChangedType::CcContentPropChanged);
    return true;
}

// ---- Paste.

// Masters the target project lacks are added (once per source master), and
// the sheet's instances are pointed at them; carried images go into the
// image cache, and every image reference is pointed at the cached file.
QString TCanvasClipboard::TakeInCarriedData(const QString& sheet)
{
    pugi::xml_document doc;
    if (!LoadXmlText(doc, sheet))
        return sheet;
    pugi::xml_node root = doc.document_element();
    TVellAbstractDocument* document = FW.CurrentProjectDocument();
    const QString sourceProject = QString::fromUtf8(root.attribute("projectID").value());

    QHash<QString, QString> newIDs;
    QList<QPair<TVellMasterPage*, pugi::xml_node>> added;
    for (pugi::xml_node entry : Descendants(root, CarriedMaster)) {
        const QString id = QString::fromUtf8(entry.attribute("id").value());
        pugi::xml_node element = entry.child("control");
        if (!document || id.isEmpty() || !element || document->FindMasterByID(id))
            continue;
        const QString key = sourceProject + QLatin1Char('/') + id;
        if (TVellMasterPage* earlier = document->FindMasterByID(FCarriedMasters.value(key))) {
            newIDs.insert(id, earlier->ID());
            continue;
        }
        TVellMasterPage* master = document->AddMaster(QString::fromUtf8(entry.attribute("title").value()));
        if (!master)
            continue;
        FCarriedMasters.insert(key, master->ID());
        newIDs.insert(id, master->ID());
        added.append({master, element});
    }
    for (pugi::xml_node control : Descendants(root, "control"))
        if (IsMasterControl(control) && newIDs.contains(QString::fromUtf8(control.attribute("masterID").value())))
            control.attribute("masterID").set_value(
                newIDs.value(QString::fromUtf8(control.attribute("masterID").value())).toUtf8().constData());

    for (pugi::xml_node entry : Descendants(root, CarriedImage)) {
        const QString key = NormalImageKey(QString::fromUtf8(entry.attribute("key").value()));
        const QString target = TVellDocument::ImageCachePath(key);
        const QByteArray bytes = QByteArray::fromBase64(QByteArray(entry.text().get()));
        if (!target.isEmpty() && !QFile::exists(target) && MatchesKey(key, bytes))
            Rtl::WriteFileSafely(target, bytes);
    }
    for (pugi::xml_node url : Descendants(root, "URL")) {
        const QString key = ImageKeyOfUrl(QString::fromUtf8(url.text().get()));
        const QString cached = key.isEmpty() ? QString() : TVellDocument::ImageCachePath(key);
        if (!cached.isEmpty() && QFile::exists(cached))
            url.text().set(cached.toUtf8().constData());
    }

    // A master the paste brought along: no page history takes it back.
    for (const auto& [master, element] : added) {
        element.attribute("masterID").set_value(master->ID().toUtf8().constData());
        document->StoreMasterContent(master, RawText(element), false);
    }
    for (pugi::xml_node entry : Descendants(root, CarriedMaster))
        entry.parent().remove_child(entry);
    for (pugi::xml_node entry : Descendants(root, CarriedImage))
        entry.parent().remove_child(entry);
    return RawText(root);
}

void TCanvasClipboard::PasteComFromClipboard(QList<TVellComponent*>* list, bool isAutoLocalPoint,
                                            const QPointF& offsetPos)
{
    PasteComSheet(CopyHelper().GetClipboartValidXML(), list, isAutoLocalPoint, offsetPos);
}

void TCanvasClipboard::PasteComSheet(const QString& sheet, QList<TVellComponent*>* list, bool isAutoLocalPoint,
                                    const QPointF& offsetPos)
{
    if (!FW.FCurrentPage || !FW.FSelection.ActiveGroup() || FW.IsEditLocked() || !TCopyHelper::IsWellFormedSheet(sheet))
        return;
    if (FW.FSelection.ActiveGroup()->EditMode() == TModeGroupEditMode::emCreateDeleteChildDeny && !FW.FSelection.ActiveGroup()->IsForceCreateChild())
        return;
    TVellPageWorkerCopyPaste face(FW);
    QList<TVellComponent*> pasted;
    try {
        CopyHelper().PasteSheet(face, TakeInCarriedData(sheet), pasted, isAutoLocalPoint, offsetPos);
    } catch (...) {
        // What was built before the failure stays, as one step.
        RecordPasted(pasted);
        throw;
    }
    RecordPasted(pasted);
    if (list)
        list->append(pasted);
}

void TCanvasClipboard::RecordPasted(const QList<TVellComponent*>& coms)
{
    if (coms.isEmpty())
        return;
    TGroupUndoCommand add;
    add.Kind = TGroupUndoCommand::TKind::Add;
    add.GroupPath = FW.FSelection.ActiveGroup()->ChildGroupPath();
    for (TVellComponent* com : coms) {
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_child("control");
        com->ComPropertyToXML(element);
        add.Coms.append({com->ID(), RawText(element)});
    }
    FW.AddUndoCommand(add);
    FW.UpdateSelection();
    FW.ContentChanged(TPageContentChangedType::CcComCreated);
}

// ---- Copy as picture.

QImage TCanvasClipboard::SelectionPicture()
{
    if (!FW.FSelection.ActiveGroup())
        return {};
    const QList<TVellComponent*> selection = FW.FSelection.ActiveGroup()->SelItems();
    QList<TVellComponent*> shown;
    for (TVellComponent* com : selection)
        if (com->IsShow())
            shown.append(com);
    if (shown.isEmpty())
        return {};
    // Selected components paint their selection marks: the picture is taken
    // without them.
    FW.FSelection.ActiveGroup()->SelNone(false);
    // The picture takes in the shadows the components cast beside them, on
    // whole pixels so that the components keep their sharp edges.
    QRectF area = FW.FSelection.ActiveGroup()->GetAvailableComsRect(shown);
    for (const TVellComponent* com : shown)
        area |= com->GetBoundWithShadow();
    area = QRectF(area.toAlignedRect());
    QImage image(std::max(1, int(std::ceil(area.width()))), std::max(1, int(std::ceil(area.height()))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    for (TVellComponent* com : shown)
        com->PaintTo(image, 1, com->Position() - area.topLeft());
    for (TVellComponent* com : selection)
        FW.FSelection.ActiveGroup()->AddComToSelItems(com);
    FW.FSelection.ActiveGroup()->SelCurrentItems();
    FW.RefreshSelectFrame();
    return image;
}

bool TCanvasClipboard::CopyComBitmapToClipoard(bool isCopyContent)
{
    Q_UNUSED(isCopyContent);
    const QImage picture = SelectionPicture();
    if (picture.isNull())
        return false;
    if (QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr)
        clipboard->setImage(picture);
    return true;
}

// ---- Format painter.

TVellComponent* TCanvasClipboard::CurrentSourceStyleCom() const
{
    return FStyleSourceLife.expired() ? nullptr : FStyleSource;
}

void TCanvasClipboard::CopyComStyle(TVellComponent* sourceCom, const QList<TVellComponent*>& destComList,
                                   bool isNotifyPropertiesChange)
{
    if (!sourceCom || !FW.FCurrentPage || FW.IsEditLocked())
        return;
    QList<TVellComponent*> targets;
    for (TVellComponent* com : destComList)
        if (com && com != sourceCom)
            targets.append(com);
    if (targets.isEmpty())
        return;
    QStringList style;
    for (const QString& name : PublishedPropertyNames(*sourceCom))
        if (PropertyTraits::IsStyleCopied(*sourceCom, name))
            style.append(name);
    // The step is made up first and the gate makes it: a refused copy
    // changes nothing.
    auto command = std::make_unique<TPropertyCmd>();
    command->IsAutoSelected = false;
    TWholeComponentNotes whole;
    for (TVellComponent* target : targets) {
        const QStringList own = PublishedPropertyNames(*target);
        for (const QString& name : style)
            if (own.contains(name))
                command->AddPropValue(target, name, target->GetComponentPropValue(name),
                                      sourceCom->GetComponentPropValue(name), false, true);
        whole.Note(*target, style);
    }
    if (command->Count() == 0 || !ApplyStyleStep(std::move(command), whole))
        return;
    for (TVellComponent* target : targets)
        target->Repaint();
    if (isNotifyPropertiesChange)
        FW.UpdateSelection();
}

// A style that lays a repeater out anew drops or makes cells: the step keeps
// the whole repeater, so that taking it back brings every cell back as it
// was, its own content included.
bool TCanvasClipboard::ApplyStyleStep(std::unique_ptr<TPropertyCmd> command, const TWholeComponentNotes& whole)
{
    if (whole.IsEmpty())
        return FW.ApplyEdit(std::move(command), TPageContentChangedType::CcContentPropChanged);
    if (FW.IsEditLocked())
        return false;
    command->BindWorker(&FW);
    command->UnExecute();
    return FW.RecordEdit(whole.Wrap(std::move(command)), TPageContentChangedType::CcContentPropChanged);
}

void TCanvasClipboard::PasteComStyleFromCurrent()
{
    if (FW.FSelection.ActiveGroup())
        CopyComStyle(CurrentSourceStyleCom(), FW.FSelection.ActiveGroup()->SelItems(), true);
}

// ---- Library icons.

void TCanvasClipboard::SetComsIconAsset(const IIconAssetData* icon, const ISvgAssetData* svg,
                                       const QList<TVellComponent*>& coms, const std::function<void()>& onApplied)
{
    static const QStringList olderIconKinds = {QStringLiteral("IconLabel"), QStringLiteral("IconButton"),
                                               QStringLiteral("AlarmIcon")};
    if ((!icon && !svg) || !FW.FCurrentPage || FW.IsEditLocked())
        return;
    auto command = std::make_unique<TPropertyCmd>();
    for (TVellComponent* com : coms) {
        auto* carrier = dynamic_cast<IComIconAsset*>(com);
        if (!carrier || com->Locked())
            continue;
        if (svg && olderIconKinds.contains(com->TypeID())) {
            TAlert::Ok(MessageText(TVellMessageID::msgOldVersionIcon) + QStringLiteral("\r\n\r\n") +
                       QString(MessageText(TVellMessageID::msgReplaceOldVersionIcon))
                           .replace(QStringLiteral("%s"), com->DisplayName()));
            continue;
        }
        const QVariant oldIcon = com->GetComponentPropValue(QStringLiteral("IconData"));
        const QVariant oldSvg = com->GetComponentPropValue(QStringLiteral("SvgData"));
        if (svg)
            carrier->SetSvgData(svg);
        else
            carrier->SetIconData(icon);
        command->AddPropValue(com, QStringLiteral("SvgData"), oldSvg, com->GetComponentPropValue(QStringLiteral("SvgData")),
                              false, true);
        command->AddPropValue(com, QStringLiteral("IconData"), oldIcon,
                              com->GetComponentPropValue(QStringLiteral("IconData")), false, true);
        com->Repaint();
    }
    if (command->Count() == 0)
        return;
    FW.RecordEdit(std::move(command), TPageContentChangedType::CcContentPropChanged);
    if (onApplied)
        onApplied();
}
