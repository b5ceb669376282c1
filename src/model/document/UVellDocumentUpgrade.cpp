/*
 * Upgrades a project by running ordered version steps over its index tree and by converting the
 * page XML stored in ".vbx" entries. UpgradeProjectIndex picks steps from a table by project
 * version, and the steps share one TIndexContext, so later steps see what earlier ones renamed or
 * filled in. Page bytes pass through ParseXml, ConvertToCurrent and WriteXml. The loops that
 * convert page entries gather their results first and store them afterwards, so a page that fails
 * to parse stops them before their first write. TVellDocumentUpgrader forwards the document's
 * calls here once RegisterDocumentUpgrader has run.
 */
#include "model/document/UVellDocumentUpgrade.h"
#include "base/core/NestingLimits.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/options/UPlotvaneOptionsTypes.h"
#include "model/document/UVellDocumentReader.h"
#include "model/document/UVellPageUpgrade.h"
#include "model/document/UVellPageUpgradeXml.h"

#include <QFileInfo>
#include <QMetaEnum>

#include <sstream>

using namespace PageUpgradeXml;
using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

const QString UpgradedPageVersion = QStringLiteral("5.0");
const QString UpgradedIndexVersion = QStringLiteral("2.9");

// ---- XML in and out.

std::unique_ptr<pugi::xml_document> ParseXml(const QByteArray& bytes, const QString& what)
{
    // Nodes are handles into this document, so callers must hold the returned pointer for as long
    // as they use any node from it.
    auto doc = std::make_unique<pugi::xml_document>();
    // pugixml copies the buffer, so the bytes may go away afterwards. Its default options drop
    // comments, so those do not come back when the tree is written.
    const pugi::xml_parse_result parsed = doc->load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!parsed || !doc->document_element())
        throw EKarvexError(QStringLiteral("%1 cannot be read (%2 at byte %3); nothing was changed.")
                               .arg(what, parsed ? QStringLiteral("no root element") : Str(parsed.description()))
                               .arg(parsed.offset));
    CheckXmlNesting(*doc, what);
    return doc;
}

QByteArray WriteXml(const pugi::xml_document& doc, bool bom)
{
    std::ostringstream out;
    // Trees from ParseXml hold no declaration node, and format_no_declaration keeps pugixml from
    // adding one of its own.
    unsigned flags = pugi::format_indent | pugi::format_no_declaration;
    if (bom)
        flags |= pugi::format_write_bom;
    doc.save(out, XmlIndentFor(doc), flags, pugi::encoding_utf8);
    const std::string text = out.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Keys match by exact spelling and case. An empty or unknown name gives -1, which IndexStep18
// replaces by MtMobile and page conversion passes on as it is.
int PlatformByName(const QString& name)
{
    const QMetaEnum meta = QMetaEnum::fromType<TVellPlatform>();
    bool ok = false;
    const int value = meta.keyToValue(Utf8(name).constData(), &ok);
    return ok && !name.isEmpty() ? value : -1;
}

// Ignores case and covers "Master..." entries too, while IndexStep16 and IndexStep17 select by a
// case-sensitive prefix and extension.
bool IsPageEntry(const QString& name) { return name.endsWith(QLatin1String(".vbx"), Qt::CaseInsensitive); }

QString EntryLabel(const QString& name) { return QStringLiteral("The page entry \"%1\"").arg(name); }

// ---- Index steps.

struct TIndexContext {
    pugi::xml_document& Index;
    pugi::xml_node Root;
    pugi::xml_node ProjectParam;
    pugi::xml_node PageParam;
    TDocumentType DocumentType;
    TDocumentOpenMode OpenMode;
    QString FileName;
    IDocumentStrategy& Strategy;
};

void IndexStep13(TIndexContext& c)
{
    if (pugi::xml_node images = c.Root.child("_images_"))
        images.set_name("images");
    const QString prefix = QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA");
    for (pugi::xml_node image : c.Root.child("images").children()) {
        const QString key = Attr(image, "key");
        // Drops the prefix and the one character after it: the prefix has 36 characters, so the
        // key continues from position 37.
        if (key.startsWith(prefix))
            SetAttr(image, "key", key.mid(prefix.size() + 1));
    }
    const pugi::xml_attribute platform = c.Root.attribute("platform");
    const pugi::xml_attribute scale = c.Root.attribute("mobileScreenScale");
    // The scale moves to projectParam only together with a platform; the root attributes are
    // removed in either case.
    if (platform) {
        SetAttr(c.ProjectParam, "platform", Str(platform.value()));
        if (scale)
            SetAttr(c.ProjectParam, "mobileScreenScale", Str(scale.value()));
    }
    for (const char* name : {"platform", "mobileScreenScale", "addTime"})
        c.Root.remove_attribute(name);
}

void IndexStep15(TIndexContext& c)
{
    pugi::xml_node images = Child(c.Root, "images");
    // The keys are copied out first because remove_children destroys the nodes they are read from.
    // The rebuilt elements carry nothing but "key".
    QStringList keys;
    for (pugi::xml_node image : images.children())
        if (image.type() == pugi::node_element)
            keys << Attr(image, "key");
    images.remove_children();
    images.remove_attributes();
    for (const QString& key : keys)
        SetAttr(images.append_child("image"), "key", key);
    const QString linkSource = QStringLiteral("Config/ComLinkSource.xml");
    // Removing a stored entry changes the archive, so it is left alone unless the document was
    // opened for writing.
    if (c.OpenMode == TDocumentOpenMode::omReadWrite && c.Strategy.IsExist(linkSource))
        c.Strategy.RemoveResource(linkSource);
}

pugi::xml_node FindIndexMaster(pugi::xml_node root, const QString& id)
{
    for (pugi::xml_node master : root.child("masters").children("master"))
        if (Attr(master, "ID") == id)
            return master;
    return {};
}

// Copies the page references kept in each master's own file to the master of the same ID in the
// index. This applies to page versions from "3.1" to "3.4", both included.
void IndexStep16(TIndexContext& c)
{
    const QString q = Attr(c.PageParam, "version");
    if (CompareVersionText(q, "3.1") < 0 || CompareVersionText(q, "3.4") > 0)
        return;
    for (const QString& name : c.Strategy.GetFileNames()) {
        if (!name.startsWith(QLatin1String("Master")) || !name.endsWith(QLatin1String(".vbx")))
            continue;
        auto doc = ParseXml(c.Strategy.LoadResource(name), EntryLabel(name));
        const pugi::xml_node root = doc->document_element();
        pugi::xml_node target = FindIndexMaster(c.Root, Attr(root, "ID"));
        pugi::xml_node refPages = AllNamed(*doc, "refPages").empty() ? pugi::xml_node() : AllNamed(*doc, "refPages").front();
        if (!target || !refPages)
            continue;
        pugi::xml_node into = Child(target, "refPages");
        // A copy is needed because the source tree is freed at the end of this loop pass.
        for (pugi::xml_node ref : refPages.children())
            into.append_copy(ref);
    }
}

// Takes "(320,568)" as w = 320 and h = 568. Text without exactly one comma returns false and
// leaves w and h untouched, so callers that ignore the result must set them beforehand.
bool ParseSize(const QString& text, qint64& w, qint64& h)
{
    QString t = text.trimmed();
    t.remove('(').remove(')');
    const QStringList parts = t.split(',');
    if (parts.size() != 2)
        return false;
    w = ToInt(parts[0], 0);
    h = ToInt(parts[1], 0);
    return true;
}

// Fills in a missing page size from the first "VBX" entry whose default width or height is not
// zero. It has to come before IndexStep18, which derives the device type from that size.
void IndexStep17(TIndexContext& c)
{
    qint64 w = 0, h = 0;
    const QString size = Attr(c.ProjectParam, "pageSize");
    ParseSize(size.isEmpty() ? QStringLiteral("(0,0)") : size, w, h);
    // One side other than zero is enough to keep the stored size: "(320,0)" stays as it is.
    if (w != 0 || h != 0)
        return;
    for (const QString& name : c.Strategy.GetFileNames()) {
        if (!name.startsWith(QLatin1String("VBX")) || !name.endsWith(QLatin1String(".vbx")))
            continue;
        auto doc = ParseXml(c.Strategy.LoadResource(name), EntryLabel(name));
        const pugi::xml_node root = doc->document_element();
        const qint64 dw = ToInt(Attr(root, "defaultW"), 0), dh = ToInt(Attr(root, "defaultH"), 0);
        if (dw != 0 || dh != 0) {
            SetAttr(c.ProjectParam, "pageSize", QStringLiteral("(%1,%2)").arg(dw).arg(dh));
            return;
        }
    }
}

// Derives mobileType from platform and page size: a mobile project of 375 by 667 becomes mmtIOS,
// one of 360 by 640 mmtAndroid. The sizes match in this orientation only, so 667 by 375 also gives
// mmtAndroid. Other platforms get no mobileType.
void IndexStep18(TIndexContext& c)
{
    int platform = PlatformByName(Attr(c.ProjectParam, "platform"));
    if (platform < 0)
        platform = int(TVellPlatform::MtMobile);
    if (platform == int(TVellPlatform::MtMobile) || platform == int(TVellPlatform::MtPad)) {
        qint64 w = 0, h = 0;
        ParseSize(Attr(c.ProjectParam, "pageSize"), w, h);
        QString type;
        if (platform == int(TVellPlatform::MtMobile)) {
            const bool ios = (w == 320 && h == 568) || (w == 375 && h == 667) || (w == 414 && h == 736);
            type = ios ? QStringLiteral("mmtIOS") : QStringLiteral("mmtAndroid");
        } else {
            type = (w == 768 && h == 1024) ? QStringLiteral("mmtPad") : QStringLiteral("mmtTablet");
        }
        SetAttr(c.ProjectParam, "mobileType", type);
    }
    // Still looks under "modules", the name the tree has until IndexStep22 renames it. A status
    // already present is kept, unlike in IndexStep21, which overwrites it.
    for (pugi::xml_node page : AllNamed(c.Root.child("modules"), "page"))
        if (!page.attribute("status"))
            SetAttr(page, "status", QStringLiteral("psWhite"));
}

void IndexStep20(TIndexContext& c)
{
    SetAttr(c.PageParam, "minAllowVersion", QStringLiteral("4.1"));
    SetAttr(c.ProjectParam, "minAllowVersion", QStringLiteral("2.1"));
}

void IndexStep21(TIndexContext& c)
{
    for (pugi::xml_node module : AllNamed(c.Root.child("modules"), "module"))
        SetAttr(module, "status", QStringLiteral("psWhite"));
    for (pugi::xml_node master : c.Root.child("masters").children())
        if (master.type() == pugi::node_element)
            SetAttr(master, "status", QStringLiteral("psWhite"));
    pugi::xml_node others = c.Root.child("others");
    if (pugi::xml_node favorites = others.child("favoriteColors")) {
        pugi::xml_document colors;
        pugi::xml_node root = colors.append_child("colors");
        SetAttr(root, "version", QStringLiteral("1.0"));
        for (pugi::xml_node color : favorites.children())
            root.append_copy(color);
        // The colors are copied and stored before "others" is removed, since removing it destroys
        // the favorites along with its remaining children. Without favoriteColors the element
        // stays.
        c.Strategy.AddResource(QStringLiteral("Config/Colors.xml"), WriteXml(colors, true));
        c.Root.remove_child(others);
    }
    if (Attr(c.Root, "name") != c.FileName)
        SetAttr(c.ProjectParam, "filename_2_2_8", c.FileName);
}

// Turns the two element kinds into one: a "module" becomes a "page" with isfolder "True", and a
// former "page" gets "False". Other elements keep their name, but their children are still
// visited.
void ModulesToPages(pugi::xml_node parent)
{
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element)
            continue;
        ModulesToPages(child);
        if (QLatin1String(child.name()) == QLatin1String("module")) {
            child.set_name("page");
            SetAttr(child, "isfolder", QStringLiteral("True"));
        } else if (QLatin1String(child.name()) == QLatin1String("page")) {
            SetAttr(child, "isfolder", QStringLiteral("False"));
        }
    }
}

// Must run before IndexStep29, because MoveDeletedNodes looks for the tree under its new name
// "pages" and returns at once without it.
void IndexStep22(TIndexContext& c)
{
    pugi::xml_node modules = c.Root.child("modules");
    if (!modules)
        return;
    // Depth first, so renamed modules are not taken for pages again.
    ModulesToPages(modules);
    modules.set_name("pages");
}

void IndexStep23(TIndexContext& c)
{
    SetAttr(c.ProjectParam, "projectType",
            c.Root.child("enterprise") ? QStringLiteral("ptTeamProject") : QStringLiteral("ptPersonalProject"));
}

// The null progress becomes an empty std::function, which UpgradeAllPageFiles tests before each
// call.
void IndexStep25(TIndexContext& c) { DocumentUpgrade::UpgradeAllPageFiles(c.Strategy, nullptr); }

// The loop calls Run without a null test, so a table row with nothing to do still needs a
// function.
void IndexStep28(TIndexContext&) {}

void IndexStep29(TIndexContext& c)
{
    pugi::xml_node deletes = Child(c.Root, "deletes");
    // Collected before "pages" is appended, so the new element is not moved into itself and moving
    // nodes does not disturb the iteration.
    std::vector<pugi::xml_node> old;
    for (pugi::xml_node child : deletes.children())
        old.push_back(child);
    pugi::xml_node pages = deletes.append_child("pages");
    for (pugi::xml_node child : old)
        pages.append_move(child);
    // Runs after the wrapping, so entries deleted earlier and pages moved now both end up below
    // "deletes" in the new layout.
    DocumentUpgrade::MoveDeletedNodes(c.Index);
}

struct TIndexStep {
    const char* Version;
    bool NotForBackups;
    void (*Run)(TIndexContext&);
};

// Rows run from top to bottom and must stay in ascending version order, as later steps rely on the
// names and values earlier ones leave. The flag marks steps that are skipped for backup documents.
const TIndexStep IndexSteps[] = {
    {"1.3", false, IndexStep13}, {"1.5", true, IndexStep15}, {"1.6", true, IndexStep16}, {"1.7", true, IndexStep17},
    {"1.8", true, IndexStep18},  {"2.0", true, IndexStep20}, {"2.1", true, IndexStep21}, {"2.2", false, IndexStep22},
    {"2.3", false, IndexStep23}, {"2.5", true, IndexStep25}, {"2.8", false, IndexStep28}, {"2.9", false, IndexStep29}};

// ---- Deleted nodes.

void MarkAndMove(pugi::xml_node node, pugi::xml_node into)
{
    SetAttr(node, "isdeleted", QStringLiteral("True"));
    pugi::xml_node moved = into.append_copy(node);
    // Nested nodes were handled on their own; the entry stands alone.
    for (pugi::xml_node child = moved.first_child(); child;) {
        // Taken before the removal, which would invalidate the child and its link to the next one.
        pugi::xml_node next = child.next_sibling();
        if (QLatin1String(child.name()) == QLatin1String(node.name()))
            moved.remove_child(child);
        child = next;
    }
}

// Flattens a deleted node into separate entries, keeping those whose syncversion is not 0. With a
// page of syncversion 7 holding pages of 4 and 0, the page with 4 gets its own entry, the one with
// 0 vanishes, and the outer page moves last, without children.
void HandleDeleted(pugi::xml_node node, pugi::xml_node into)
{
    const char* kind = node.name();
    for (pugi::xml_node inner : AllNamed(node, kind))
        if (ToInt(Attr(inner, "syncversion"), 0) != 0)
            MarkAndMove(inner, into);
    // The copies made above must exist by now, since this destroys the nested originals.
    node.remove_children();
    if (ToInt(Attr(node, "syncversion"), 0) != 0) {
        SetAttr(node, "isdeleted", QStringLiteral("True"));
        into.append_move(node);
    } else {
        node.parent().remove_child(node);
    }
}

// Handles children before their parent, so a nested node with its own deleted flag has already
// left the tree when the outer one is flattened. HandleDeleted then finds just the nested nodes
// that were not flagged themselves.
void WalkDeleted(pugi::xml_node parent, const char* kind, pugi::xml_node into)
{
    for (pugi::xml_node child = parent.last_child(); child;) {
        // Saved first, because HandleDeleted moves or destroys the child, and its sibling link can
        // no longer be followed within this parent.
        pugi::xml_node previous = child.previous_sibling();
        if (child.type() == pugi::node_element) {
            WalkDeleted(child, kind, into);
            if (QLatin1String(child.name()) == QLatin1String(kind) && ToBool(Attr(child, "isdeleted"), false))
                HandleDeleted(child, into);
        }
        child = previous;
    }
}

// ---- Page documents.

void ReadVersionAndPlatform(pugi::xml_node root, QString& version, int& platform)
{
    version = Attr(root, "version");
    platform = PlatformByName(Attr(root, "platform"));
}

// Reads the flag and strips it in one go, so it must be called after the conversion and before
// WriteXml, or the marker would be stored with the page.
bool TakeMarker(pugi::xml_node root)
{
    const bool marked = ToBool(Attr(root, PageUpdateFlagAttribute), false);
    root.remove_attribute(PageUpdateFlagAttribute);
    return marked;
}

} // namespace

TUpgradedPage DocumentUpgrade::UpgradePageStream(const QByteArray& xml, const QString& entryName)
{
    auto doc = ParseXml(xml, entryName.isEmpty() ? QStringLiteral("The page") : EntryLabel(entryName));
    pugi::xml_node root = doc->document_element();
    QString version;
    int platform = -1;
    // Read before the conversion, which needs the version the page was stored with; the same text
    // later decides whether the page may be stamped.
    ReadVersionAndPlatform(root, version, platform);
    TComDataUpdateManager::ConvertToCurrent(version, root, platform);
    // A page written by a newer program keeps its versions: stamping it
    // "5.0" would let older programs open what they cannot read.
    if (CompareVersionText(version, UpgradedPageVersion) <= 0) {
        SetAttr(root, "version", UpgradedPageVersion);
        SetAttr(root, "minAllowVersion", UpgradedPageVersion);
    }
    TUpgradedPage result;
    result.Marked = TakeMarker(root);
    result.Xml = WriteXml(*doc, true);
    return result;
}

QStringList DocumentUpgrade::UpgradeAllPageFiles(IDocumentStrategy& strategy, const TUpgradeProgress& progress)
{
    QStringList names;
    for (const QString& name : strategy.GetFileNames())
        if (IsPageEntry(name))
            names << name;
    // Keeps the total above zero for callers that divide by it: an archive without pages reports
    // (1, 1) once. Three pages report (3, 0), (3, 1), (3, 2) and finally (3, 3).
    const int total = qMax(1, int(names.size()));
    // Every page converts before any is written back: a damaged page leaves
    // the whole archive as it was.
    QList<TUpgradedPage> pages;
    QStringList marked;
    for (int k = 0; k < names.size(); ++k) {
        if (progress)
            progress(total, k);
        TLogger::GetInstance()->Debug(names[k]);
        pages << UpgradePageStream(strategy.LoadResource(names[k]), names[k]);
        // Only the last extension is cut, so "Pages/a.b.vbx" is listed as "a.b".
        if (pages.last().Marked)
            marked << QFileInfo(names[k]).completeBaseName();
    }
    // Both lists were filled in the same order, so index k pairs each name with its own result.
    for (int k = 0; k < names.size(); ++k)
        strategy.AddResource(names[k], pages[k].Xml);
    if (progress)
        progress(total, total);
    return marked;
}

void DocumentUpgrade::ConvertOldArchivePages(IDocumentStrategy& strategy)
{
    // Holds the converted pages until the loop ends, so an unreadable entry raises its error
    // before any is replaced.
    QList<QPair<QString, QByteArray>> converted;
    for (const QString& name : strategy.GetFileNames()) {
        if (!IsPageEntry(name))
            continue;
        auto doc = ParseXml(strategy.LoadResource(name), EntryLabel(name));
        for (pugi::xml_node icon : AllNamed(*doc, "icon")) {
            SetChildText(icon, "libName", QString());
            SetChildText(icon, "skin", QString());
        }
        // Rewrites the animation as its enum key: "0" becomes the name of the first value, a known
        // name stays the same, and anything unknown becomes AmNone.
        for (pugi::xml_node links : AllNamed(*doc, "links"))
            SetAttr(links, "animate", LinkAnimateTypeToStr(StrToLinkAnimateType(Attr(links, "animate"))));
        converted << qMakePair(name, WriteXml(*doc, true));
    }
    for (const auto& entry : converted)
        strategy.AddResource(entry.first, entry.second);
}

void DocumentUpgrade::UpgradeProjectIndex(pugi::xml_document& index, TDocumentType documentType,
                                          TDocumentOpenMode openMode, const QString& fileName,
                                          IDocumentStrategy& strategy)
{
    pugi::xml_node root = index.document_element();
    QString project = Attr(root.child("params").child("projectParam"), "version");
    // A missing version counts as older than the first row, so no step is skipped on account of
    // its version.
    if (project.isEmpty())
        project = QStringLiteral("1.0");
    if (CompareVersionText(project, UpgradedIndexVersion) >= 0)
        return;
    pugi::xml_node params = Child(root, "params");
    TIndexContext c{index, root, Child(params, "projectParam"), Child(params, "pageParam"), documentType, openMode,
                    fileName, strategy};
    const bool backup = documentType == TDocumentType::dtBackup;
    for (const TIndexStep& step : IndexSteps) {
        if (CompareVersionText(project, Str(step.Version)) > 0 || (step.NotForBackups && backup))
            continue;
        step.Run(c);
    }
}

// Converts only when the source's condition holds: the main library needs a version, a drop needs
// a version and a platform, and csOther and csFragment need neither. In the remaining cases the
// XML is still parsed, stripped of the marker and written again, and unreadable XML raises an
// error.
QString DocumentUpgrade::UpdateComDataXml(const QString& xml, int source)
{
    auto doc = ParseXml(Utf8(xml), QStringLiteral("The component data"));
    pugi::xml_node root = doc->document_element();
    QString version;
    int platform = -1;
    ReadVersionAndPlatform(root, version, platform);
    bool run = false;
    switch (source) {
    case int(TComDataSource::csUserLibraryMain): run = !version.isEmpty(); break;
    case int(TComDataSource::csUserLibraryDrop): run = !version.isEmpty() && root.attribute("platform"); break;
    case int(TComDataSource::csOther):
    case int(TComDataSource::csFragment): run = true; break;
    default: break;
    }
    if (run)
        TComDataUpdateManager::ConvertToCurrent(version, root, platform);
    root.remove_attribute(PageUpdateFlagAttribute);
    // Written without a byte-order mark, which would otherwise become the first character of the
    // returned string.
    return QString::fromUtf8(WriteXml(*doc, false));
}

// Masters are reached only when a "pages" tree exists. The lists lie under "deletes", outside the
// trees being walked, so moved nodes are not visited again.
void DocumentUpgrade::MoveDeletedNodes(pugi::xml_document& index)
{
    pugi::xml_node root = index.document_element();
    pugi::xml_node pages = root.child("pages");
    if (!pages)
        return;
    pugi::xml_node deletes = Child(root, "deletes");
    WalkDeleted(pages, "page", Child(deletes, "pages"));
    if (pugi::xml_node masters = root.child("masters"))
        WalkDeleted(masters, "master", Child(deletes, "masters"));
}

TVellLinkAnimateType DocumentUpgrade::StrToLinkAnimateType(const QString& text)
{
    const QMetaEnum meta = QMetaEnum::fromType<TVellLinkAnimateType>();
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // The number is a position in the enum, not its value, so the range runs from 0 to keyCount -
    // 1; a negative or larger number gives AmNone.
    if (ok)
        return number >= 0 && number < meta.keyCount() ? TVellLinkAnimateType(meta.value(number))
                                                        : TVellLinkAnimateType::AmNone;
    const int value = meta.keyToValue(Utf8(text.trimmed()).constData(), &ok);
    return ok ? TVellLinkAnimateType(value) : TVellLinkAnimateType::AmNone;
}

QString DocumentUpgrade::LinkAnimateTypeToStr(TVellLinkAnimateType value)
{
    return Str(QMetaEnum::fromType<TVellLinkAnimateType>().valueToKey(int(value)));
}

// ---- The document's hook.

void TVellDocumentUpgrader::UpgradeProjectIndex(pugi::xml_document& index, IDocumentStrategy& strategy,
                                                TDocumentType documentType, TDocumentOpenMode openMode,
                                                const QString& fileName)
{
    // The hook takes the strategy second, while the function takes it last.
    DocumentUpgrade::UpgradeProjectIndex(index, documentType, openMode, fileName, strategy);
}

void TVellDocumentUpgrader::ConvertOldArchivePages(IDocumentStrategy& strategy)
{
    DocumentUpgrade::ConvertOldArchivePages(strategy);
}

QStringList TVellDocumentUpgrader::UpgradeAllPageFiles(IDocumentStrategy& strategy,
                                                       const std::function<void(int total, int current)>& progress)
{
    return DocumentUpgrade::UpgradeAllPageFiles(strategy, progress);
}

void RegisterDocumentUpgrader()
{
    // The upgrader keeps no state between calls, so one shared instance can serve every document.
    TVellDocument::RegisterUpgrader(std::make_shared<TVellDocumentUpgrader>());
}
