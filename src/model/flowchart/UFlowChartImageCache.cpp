/*
 * Keeps rendered page pictures as PNG files in one folder, with a map of entries by page id that
 * is mirrored to an XML index. QueryOf turns a page into a key by walking its controls for the
 * masters and pages it shows; Put stores a picture and its entry under that key, and Query and
 * QueryBitmap hand them back only while the key still matches. Load replaces whatever the map
 * held, so it belongs before Put, and Save refuses to write until Load has run. Put touches only
 * the PNG and the map, so an entry outlasts the process only after a Save.
 */
#include "model/flowchart/UFlowChartImageCache.h"

#include "base/core/GeometryText.h"
#include "base/core/Logger.h"
#include "base/core/NestingLimits.h"
#include "base/utils/UXmlHelpers.h"
#include "base/options/UAppFolders.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TSafeFile.h"

#include <pugixml.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <sstream>
#include <vector>

namespace {

const QString IndexName = QStringLiteral("Index.xml");

void Log(const QString& message)
{
    TLogger::GetInstance()->Warn(QStringLiteral("Flow-chart cache: ") + message);
}

// Deletes what lies in the folder, the folder staying: a link is removed as
// a link, its target untouched.
void RemoveContent(const QString& folder)
{
    // Hidden and system entries must be listed too: one left behind would keep its folder from
    // being empty, and rmdir removes only empty folders.
    const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // The link test comes first because isDir() follows links: a link to a folder would
        // otherwise count as a folder and the recursion would empty its target.
        if (entry.isSymLink() || !entry.isDir()) {
            QFile::remove(entry.absoluteFilePath());
            continue;
        }
        RemoveContent(entry.absoluteFilePath());
        QDir().rmdir(entry.absoluteFilePath());
    }
}

// Edges in the order left, top, right, bottom, for example "(10,20,110,60)"; LoadIndex reads the
// text back through TextToRect, so the two formats must stay in step.
QString RectText(const TPixRect& r)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// Compares ids and change tokens regardless of order, so [A, B] equals [B, A]. The lists are taken
// by value because sorting must not reorder the caller's entries. IsPage takes no part in the
// comparison.
bool SameMasters(QList<TPageItem> a, QList<TPageItem> b)
{
    const auto byID = [](const TPageItem& x, const TPageItem& y) { return x.PageID < y.PageID; };
    std::sort(a.begin(), a.end(), byID);
    std::sort(b.begin(), b.end(), byID);
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].PageID != b[i].PageID || a[i].RandomCode != b[i].RandomCode)
            return false;
    return true;
}

// Everything a page's picture shows besides the page itself: the masters it
// places and the pages its content panels show, and in turn theirs, to any
// depth. Each node is listed once, so pages that show each other end.
class TShownNodes {
public:
    // The starting page counts as seen from the outset, so it is never listed among its own shown
    // nodes, even when a page it shows leads back to it.
    TShownNodes(TVellAbstractDocument* document, const QString& pageID) : FDocument(document) { FSeen.insert(pageID); }

    // Recursion runs from Walk through WalkControls, Visit and Add back to Walk, one round for
    // each newly found master or page. A node without a content document adds nothing.
    void Walk(TVellAbstractPage& node)
    {
        TVellAbstractPageDocument* content = node.AbstractPageDocument();
        if (content)
            WalkControls(content->ControlsData());
    }
    const QList<TPageItem>& Items() const { return FItems; }

private:
    void WalkControls(pugi::xml_node controls)
    {
        // An explicit stack keeps deeply nested controls off the call stack. Siblings come out
        // last first, which does no harm because SameMasters sorts before it compares.
        std::vector<pugi::xml_node> pending{controls};
        while (!pending.empty()) {
            const pugi::xml_node node = pending.back();
            pending.pop_back();
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
                if (child.type() == pugi::node_element)
                    pending.push_back(child);
            if (std::strcmp(node.name(), "control") == 0)
                Visit(node);
        }
    }
    void Visit(pugi::xml_node control)
    {
        // A master or page the document does not have is left out of the list. Once it turns up
        // the list grows, so the stored entry stops matching and the picture is rendered anew.
        if (GetXmlAttrText(control, QStringLiteral("controlTypeID"), QString()) == QLatin1String("Master"))
            Add(FDocument ? FDocument->FindMasterByID(GetXmlAttrText(control, QStringLiteral("masterID"), QString()))
                          : nullptr,
                false);
        const QString shownPage = IncludedPageIDOf(control);
        if (!shownPage.isEmpty())
            Add(FDocument ? FDocument->FindPageByID(shownPage) : nullptr, true);
    }
    void Add(TVellAbstractPage* node, bool isPage)
    {
        if (!node || FSeen.contains(node->ID()))
            return;
        // Marked before the walk, not after: if page P shows B, and B shows C and P, the walk
        // lists B and C and stops at P. Marking later would let two nodes that show each other
        // recurse without end.
        FSeen.insert(node->ID());
        FItems.append({node->ID(), node->RandomCode(), isPage});
        Walk(*node);
    }

    TVellAbstractDocument* FDocument;
    QSet<QString> FSeen;
    QList<TPageItem> FItems;
};

} // namespace

// ------------------------------------------------------------------- item

bool TFlowChartImageItem::IsEqual(const TCacheQuery& query) const
{
    // The scale tolerance is relative above 1 and absolute below: at scale 1 a difference of
    // 0.00001 still passes, at scale 4 one of 0.00004 does. The cheap comparisons run first, so
    // the lists are copied and sorted only when id, token and scale agree.
    return Query.PageID == query.PageID && Query.RandomCode == query.RandomCode &&
           std::abs(Query.Scale - query.Scale) <= 1e-5f * std::max(1.0f, std::abs(query.Scale)) &&
           SameMasters(Query.Masters, query.Masters);
}

// ------------------------------------------------------------------ cache

TFlowChartImageCache::TFlowChartImageCache(const QString& folder) : FFolder(folder) {}

QString TFlowChartImageCache::DefaultFolder()
{
    return GetUIFlowCacheFolder();
}

TCacheQuery TFlowChartImageCache::QueryOf(TVellPage& page)
{
    TCacheQuery query{page.ID(), page.RandomCode(), 1, {}};
    // A document of another type casts to null; the walk then still runs but resolves no masters
    // or pages, and the key rests on the page's own id and token.
    TShownNodes shown(dynamic_cast<TVellAbstractDocument*>(page.Document()), page.ID());
    shown.Walk(page);
    query.Masters = shown.Items();
    return query;
}

bool TFlowChartImageCache::IsWellFormedID(const QString& id)
{
    // Neither a dot nor a path separator is in the set, so "..", "a/b" and "a.png" fail, as do an
    // empty id and one of 129 letters.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_{}-]{1,128}$"));
    return pattern.match(id).hasMatch();
}

QString TFlowChartImageCache::PictureFile(const QString& pageID) const
{
    return QDir(FFolder).filePath(pageID + QStringLiteral(".png"));
}

// A cache folder that is itself a link is left alone, contents included, since emptying it would
// delete files somewhere else.
void TFlowChartImageCache::EmptyFolder()
{
    const QFileInfo folder(FFolder);
    if (folder.isDir() && !folder.isSymLink())
        RemoveContent(FFolder);
}

void TFlowChartImageCache::Load()
{
    FEntries.clear();
    // Set before the index is looked at, so a missing, damaged or oversized index still counts as
    // loaded and a later Save may write a new one.
    FIsLoaded = true;
    const QFileInfo index(QDir(FFolder).filePath(IndexName));
    if (!index.exists())
        return;
    // Tested before the size, because for a link size() would report the size of the target.
    if (index.isSymLink() || !index.isFile()) {
        Log(QStringLiteral("the index is no plain file; it is rebuilt"));
        return;
    }
    if (index.size() > MaxIndexBytes) {
        Log(QStringLiteral("the index is too large; the folder is emptied"));
        EmptyFolder();
        return;
    }
    try {
        LoadIndex();
    } catch (const std::exception& error) {
        // A damaged index costs the pictures, not the chart: it starts
        // empty and the next save writes a sound one.
        Log(QStringLiteral("the index cannot be read (%1); it is rebuilt").arg(QString::fromUtf8(error.what())));
        FEntries.clear();
    }
}

void TFlowChartImageCache::LoadIndex()
{
    QFile file(QDir(FFolder).filePath(IndexName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open the index");
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        throw std::runtime_error("the index is not well-formed XML");
    CheckXmlNesting(doc, QStringLiteral("The flow-chart cache index"));
    const pugi::xml_node root = doc.document_element();
    // An index of another version, or one with no version (read as 0), is passed over without an
    // error: the map stays empty and the pictures stay on disk until Put replaces them.
    if (GetXmlAttrInt(root, QStringLiteral("version"), 0) != IndexVersion)
        return;
    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element)
            continue;
        TFlowChartImageItem item;
        item.Query.PageID = GetXmlAttrText(element, QStringLiteral("ID"), QString());
        item.Query.RandomCode = GetXmlAttrText(element, QStringLiteral("randomCode"), QString());
        item.Query.Scale = GetXmlAttrFloat(element, QStringLiteral("scale"), 0);
        // The id becomes a map key and a file name, so a bad one drops just this item and reading
        // goes on. A missing scale reads as 0, which is finite and kept, but never matches a query
        // at scale 1.
        if (!IsWellFormedID(item.Query.PageID) || !std::isfinite(item.Query.Scale))
            continue;
        // Without a "pages" element child() gives a null node, whose first_child() is null as
        // well, so the loop does not run and the list stays empty. The link areas below work the
        // same way.
        for (pugi::xml_node page = element.child("pages").first_child(); page; page = page.next_sibling())
            item.Query.Masters.append({GetXmlAttrText(page, QStringLiteral("ID"), QString()),
                                       GetXmlAttrText(page, QStringLiteral("randomCode"), QString()),
                                       GetXmlAttrBool(page, QStringLiteral("isPage"), false)});
        for (pugi::xml_node area = element.child("linkAreas").first_child(); area; area = area.next_sibling())
            item.LinkAreaList.append({ToPixRect(TextToRect(GetXmlAttrText(area, QStringLiteral("rect"), QString()))),
                                      GetXmlAttrText(area, QStringLiteral("pageID"), QString())});
        // emplace does not overwrite, so a second item with the same id is detected here. The
        // exception makes Load discard every entry, including those read before it.
        if (!FEntries.emplace(item.Query.PageID, std::move(item)).second)
            throw std::runtime_error("a page is listed twice");
    }
}

bool TFlowChartImageCache::Save()
{
    if (!FIsLoaded)
        return false;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("plotvane");
    root.append_attribute("version").set_value(IndexVersion);
    for (const auto& [id, item] : FEntries) {
        // Skips the entry in the file only; it stays in the map and is written again once its
        // picture is back.
        if (!QFileInfo::exists(PictureFile(id)))
            continue;
        pugi::xml_node element = root.append_child("item");
        SetXmlAttrText(element, QStringLiteral("ID"), id);
        SetXmlAttrText(element, QStringLiteral("randomCode"), item.Query.RandomCode);
        // Nine significant digits are enough for a float to survive the trip through text
        // unchanged.
        SetXmlAttrText(element, QStringLiteral("scale"), QString::number(double(item.Query.Scale), 'g', 9));
        if (!item.Query.Masters.isEmpty()) {
            pugi::xml_node pages = element.append_child("pages");
            for (const TPageItem& master : item.Query.Masters) {
                pugi::xml_node page = pages.append_child("page");
                SetXmlAttrText(page, QStringLiteral("ID"), master.PageID);
                SetXmlAttrText(page, QStringLiteral("randomCode"), master.RandomCode);
                SetXmlAttrText(page, QStringLiteral("isPage"),
                               master.IsPage ? QStringLiteral("True") : QStringLiteral("False"));
            }
        }
        if (!item.LinkAreaList.isEmpty()) {
            pugi::xml_node areas = element.append_child("linkAreas");
            for (const TLinkArea& area : item.LinkAreaList) {
                pugi::xml_node node = areas.append_child("linkArea");
                SetXmlAttrText(node, QStringLiteral("pageID"), area.PageID);
                SetXmlAttrText(node, QStringLiteral("rect"), RectText(area.Rect));
            }
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    QString error;
    if (!QDir().mkpath(FFolder) ||
        !Rtl::WriteFileSafely(QDir(FFolder).filePath(IndexName), QByteArray::fromStdString(out.str()), &error)) {
        Log(QStringLiteral("the index cannot be written: ") + error);
        return false;
    }
    return true;
}

bool TFlowChartImageCache::Put(const TCacheQuery& query, const QImage& picture, const QList<TLinkArea>& linkAreas)
{
    if (!IsWellFormedID(query.PageID) || picture.isNull())
        return false;
    // The PNG is encoded in memory first, so a failed encoding leaves the picture already on disk
    // untouched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!picture.save(&buffer, "PNG") || !QDir().mkpath(FFolder) ||
        !Rtl::WriteFileSafely(PictureFile(query.PageID), png, &error)) {
        Log(QStringLiteral("the picture of %1 cannot be written: %2").arg(query.PageID, error));
        return false;
    }
    TFlowChartImageItem item;
    item.Query = query;
    // Entries are always stored at scale 1, whatever the query said, so only queries at that
    // scale, such as those from QueryOf, find them again.
    item.Query.Scale = 1;
    item.LinkAreaList = linkAreas;
    FEntries.insert_or_assign(query.PageID, std::move(item));
    return true;
}

const TFlowChartImageItem* TFlowChartImageCache::Query(const TCacheQuery& query) const
{
    // A stale entry is reported as absent but not removed; the next Put for the page overwrites
    // it. The returned pointer refers into the map, so it must not be used after Load, Clear or a
    // Put for the same page.
    const auto found = FEntries.find(query.PageID);
    if (found == FEntries.end() || !found->second.IsEqual(query))
        return nullptr;
    return &found->second;
}

QImage TFlowChartImageCache::QueryBitmap(const TCacheQuery& query) const
{
    if (!Query(query))
        return QImage();
    const QString fileName = PictureFile(query.PageID);
    const QFileInfo info(fileName);
    if (!info.exists() || info.isSymLink())
        return QImage();
    // The size is checked before read() so that an oversized picture is never decoded into memory.
    // An unreadable header gives an invalid size of -1 by -1, which passes this check and fails at
    // read() instead.
    QImageReader reader(fileName, "PNG");
    // A picture larger than any page picture is no picture of ours.
    if (reader.size().width() > 6000 || reader.size().height() > 6000) {
        QFile::remove(fileName);
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull()) {
        Log(QStringLiteral("the picture of %1 cannot be read; it is rendered again").arg(query.PageID));
        QFile::remove(fileName);
    }
    return image;
}
