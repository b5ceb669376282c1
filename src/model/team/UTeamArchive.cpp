/*
 * Builds and reads the archives and XML indexes exchanged with the team service, all in memory:
 * methods take bytes and return new bytes, so a failure leaves the caller's project as it was. On
 * the way out, UploadIndex and ExtractPages fold the separate deletes lists back into pages and
 * masters. On the way in, ApplyUpdate has ReadPatch check the update, splits deleted nodes off
 * again with ExtractDeleteData, lets MergeLocalTrash settle the trash, and writes a new archive
 * from old and new entries. The order counts there: the index is merged before the other entries
 * are inflated.
 */
#include "model/team/UTeamArchive.h"

#include "base/core/NestingLimits.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UZipFileEx.h"
#include "model/document/UZipPatchLimits.h"

#include <QBuffer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

#include <pugixml.hpp>

#include <functional>
#include <sstream>
#include <vector>

namespace {

const char* const KImageFolder = "0EDCD3EB-42DB-412B-9411-E5DD751EB4BA";
const char* const KThumbFolder = "9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E";

// An index nested deeper than a page may be is refused here, as the project
// reader would refuse it after the merge: nothing below then has to cope with
// a tree deeper than that.
bool Parse(pugi::xml_document& doc, const QByteArray& bytes)
{
    return !bytes.isEmpty() && doc.load_buffer(bytes.constData(), size_t(bytes.size())) && doc.document_element()
        && XmlNestingDepth(doc, MaxXmlNesting) <= MaxXmlNesting;
}

QByteArray Text(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, XmlIndentFor(doc), pugi::format_indent, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

bool IsNamed(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && XmlNameEquals(node.name(), QString::fromLatin1(name));
}

QString IDOf(const pugi::xml_node& node)
{
    return GetXmlAttrText(node, QStringLiteral("ID"), QString());
}

// The node after `at` in document order that still lies below `top`, or
// none: walks by links, so the depth of the tree costs no stack.
pugi::xml_node NextBelow(const pugi::xml_node& at, const pugi::xml_node& top)
{
    // Down first, then across, else up to the nearest ancestor with a next sibling. With B inside
    // A, and C after A, the walk goes A, B, C: B has nothing after it, so the climb to A finds C.
    // The climb stops at top, so top's own siblings are never reached.
    if (at.first_child())
        return at.first_child();
    for (pugi::xml_node up = at; up && up != top; up = up.parent())
        if (up.next_sibling())
            return up.next_sibling();
    return {};
}

// Every element named `name` below node, at any depth, in document order.
std::vector<pugi::xml_node> ElementsBelow(const pugi::xml_node& node, const char* name)
{
    std::vector<pugi::xml_node> out;
    if (!node)
        return out;
    for (pugi::xml_node at = NextBelow(node, node); at; at = NextBelow(at, node))
        if (IsNamed(at, name))
            out.push_back(at);
    return out;
}

// The same elements with every element's descendants before the element
// itself, so that removing or moving one never touches one still to come.
std::vector<pugi::xml_node> ElementsBelowChildrenFirst(const pugi::xml_node& node, const char* name)
{
    std::vector<pugi::xml_node> out;
    if (!node || !node.first_child())
        return out;
    // Starts at the first leaf and reports a parent once its last child is done. For A holding B
    // and D, with C inside B, the order is C, B, D, A.
    pugi::xml_node at = node.first_child();
    while (at.first_child())
        at = at.first_child();
    while (at && at != node) {
        if (IsNamed(at, name))
            out.push_back(at);
        if (pugi::xml_node next = at.next_sibling()) {
            at = next;
            while (at.first_child())
                at = at.first_child();
        } else {
            at = at.parent();
        }
    }
    return out;
}

QSet<QString> IDsBelow(const pugi::xml_node& node)
{
    QSet<QString> ids;
    for (const char* kind : {"page", "master"})
        for (const pugi::xml_node& element : ElementsBelow(node, kind))
            ids.insert(IDOf(element));
    return ids;
}

QByteArray ReadEntry(TZipFileEx& zip, const QString& name)
{
    return zip.IndexOf(name) < 0 ? QByteArray() : zip.Read(name);
}

// The project archive opened for reading from bytes.
struct TReadArchive {
    // Buffer points at the member Bytes and Zip reads through Buffer, so the three must stay
    // declared in this order: each is built after what it uses and destroyed before it.
    explicit TReadArchive(const QByteArray& bytes) : Bytes(bytes), Buffer(&Bytes)
    {
        Buffer.open(QIODevice::ReadOnly);
        Zip.Open(&Buffer, TZipMode::zmRead);
    }
    ~TReadArchive() { Zip.Close(); }
    QByteArray Bytes;
    QBuffer Buffer;
    TZipFileEx Zip;
};

// A page or master the service lists twice would be two nodes of one ID in
// the project, and its data, thumbnail and pictures owned twice.
void RefuseRepeatedNodes(const pugi::xml_node& root)
{
    // One set serves both lists and both kinds, so a page and a master sharing an ID are refused
    // as well. IDs are compared in lower case, elements without an ID are passed over, and nodes
    // under trash or deletes are not looked at.
    QSet<QString> seen;
    for (const char* list : {"pages", "masters"})
        for (const char* kind : {"page", "master"})
            for (const pugi::xml_node& element : ElementsBelow(FindXmlChild(root, list), kind)) {
                const QString id = IDOf(element);
                if (id.isEmpty())
                    continue;
                if (seen.contains(id.toLower()))
                    throw ETeamArchiveError(QStringLiteral("The index from the team service lists the node %1 twice.").arg(id.left(80)));
                seen.insert(id.toLower());
            }
}

bool IsSafeName(const QString& name)
{
    // Of names with dots, only those with a whole path part of two dots are refused: a/../b fails
    // while a..b passes. Ruling out a leading slash, backslashes and colons keeps out absolute
    // paths and drive letters.
    return !name.isEmpty() && !name.startsWith(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

} // namespace

const QString TTeamArchive::IndexEntryName = QStringLiteral("Main.vdk");

bool TTeamArchive::IsNodeID(const QString& id)
{
    static const QRegularExpression guid(QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return guid.match(id).hasMatch();
}

QString TTeamArchive::PageEntry(const QString& id)
{
    return QStringLiteral("VBX/") + id + QStringLiteral(".vbx");
}

QString TTeamArchive::MasterEntry(const QString& id)
{
    return QStringLiteral("Master/") + id + QStringLiteral(".vbx");
}

QString TTeamArchive::ThumbEntry(const QString& id)
{
    return QLatin1String(KThumbFolder) + QLatin1Char('/') + id + QStringLiteral(".png");
}

QSet<QString> TTeamArchive::DeclaredEntries(const QByteArray& index)
{
    QSet<QString> names;
    pugi::xml_document doc;
    if (!Parse(doc, index))
        return names;
    static const QRegularExpression imageKey(QStringLiteral("^[0-9A-Fa-f]{32}\\.[A-Za-z0-9]{1,8}$"));
    // The search covers the whole index, so nodes under deletes and trash declare their entries
    // too. An ID or picture key of the wrong form is passed over without an error; the entry it
    // would name stays undeclared, and ReadPatch refuses an update that holds it.
    for (const pugi::xml_node& page : ElementsBelow(doc, "page"))
        if (IsNodeID(IDOf(page)))
            names << PageEntry(IDOf(page)) << ThumbEntry(IDOf(page));
    for (const pugi::xml_node& master : ElementsBelow(doc, "master"))
        if (IsNodeID(IDOf(master)))
            names << MasterEntry(IDOf(master)) << ThumbEntry(IDOf(master));
    for (const pugi::xml_node& image : ElementsBelow(doc, "image")) {
        const QString key = GetXmlAttrText(image, QStringLiteral("key"), QString());
        if (imageKey.match(key).hasMatch())
            names << QLatin1String(KImageFolder) + QLatin1Char('/') + key;
    }
    return names;
}

QByteArray TTeamArchive::MergeDeletesIntoIndex(const QByteArray& index)
{
    pugi::xml_document doc;
    if (!Parse(doc, index))
        return index;
    pugi::xml_node root = doc.document_element();
    pugi::xml_node pages = FindXmlChild(root, "pages");
    if (!pages)
        return index;
    pugi::xml_node masters = FindXmlChild(root, "masters");
    if (!masters)
        masters = root.append_child("masters");
    const pugi::xml_node deletes = FindXmlChild(root, "deletes");
    const pugi::xml_node deletedPages = deletes ? FindXmlChild(deletes, "pages") : pugi::xml_node();
    const pugi::xml_node deletedMasters = deletes ? FindXmlChild(deletes, "masters") : pugi::xml_node();
    // Nothing to fold in: the original bytes go back, not a re-serialised copy, and a masters
    // element added above is discarded with doc.
    if (!deletedPages && !deletedMasters)
        return index;
    // Taking the last child each time empties the list from its end, so P1 and P2 arrive behind
    // the existing pages as P2, P1. The moved nodes keep their attributes, among them isdeleted,
    // by which ExtractDeleteData can find them again.
    for (auto [from, to] : {std::pair{deletedPages, pages}, std::pair{deletedMasters, masters}})
        if (from)
            while (pugi::xml_node last = from.last_child())
                to.append_move(last);
    return Text(doc);
}

// A failure to open or read the archive ends as an empty result, so the caller has to test for it.
// An index that was read but cannot be parsed is returned as it is.
QByteArray TTeamArchive::UploadIndex(const QByteArray& projectArchive)
{
    try {
        TReadArchive archive(projectArchive);
        const QByteArray index = ReadEntry(archive.Zip, IndexEntryName);
        return index.isEmpty() ? QByteArray() : MergeDeletesIntoIndex(index);
    } catch (const std::exception&) {
        return {};
    }
}

QByteArray TTeamArchive::ExtractPages(const QByteArray& projectArchive, const QStringList& pageIDs, const QStringList& masterIDs)
{
    TReadArchive archive(projectArchive);
    const QByteArray index = ReadEntry(archive.Zip, IndexEntryName);
    pugi::xml_document doc;
    if (!Parse(doc, index))
        throw ETeamArchiveError(QStringLiteral("The project's index cannot be read."));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx target;
    target.Open(&buffer, TZipMode::zmWrite);
    QSet<QString> written;
    // Names the archive lacks are skipped, so a page without a thumbnail is no error. The written
    // set keeps a picture used by two pages from being added twice.
    const auto copy = [&](const QString& name) {
        const int at = archive.Zip.IndexOf(name);
        if (at >= 0 && !written.contains(name)) {
            written.insert(name);
            target.CopyEntry(archive.Zip, at);
        }
    };
    for (const auto& [ids, kind] : {std::pair{pageIDs, "page"}, std::pair{masterIDs, "master"}}) {
        for (const pugi::xml_node& element : ElementsBelow(doc, kind)) {
            const QString id = IDOf(element);
            // IDs are compared exactly, letter case included. The loop runs over the index, so a
            // requested ID it does not list is left out without an error.
            if (!ids.contains(id))
                continue;
            copy(ThumbEntry(id));
            // Only the images element directly in this node is read; pictures of pages nested
            // inside it come along only when those pages are requested too or share them.
            for (const pugi::xml_node& image : ElementsBelow(element.child("images"), "image"))
                copy(QLatin1String(KImageFolder) + QLatin1Char('/') + GetXmlAttrText(image, QStringLiteral("key"), QString()));
            copy(QLatin1String(kind) == QLatin1String("page") ? PageEntry(id) : MasterEntry(id));
        }
    }
    target.Add(MergeDeletesIntoIndex(index), IndexEntryName);
    target.Close();
    return out;
}

QByteArray TTeamArchive::ExtractDeleteData(const QByteArray& index)
{
    pugi::xml_document doc;
    if (!Parse(doc, index) || !FindXmlChild(doc.document_element(), "pages"))
        throw ETeamArchiveError(QStringLiteral("The index from the team service cannot be read: it is damaged or nested too deeply."));
    pugi::xml_node root = doc.document_element();
    RefuseRepeatedNodes(root);
    for (const char* list : {"pages", "masters"}) {
        const char* kind = QLatin1String(list) == QLatin1String("pages") ? "page" : "master";
        // Children first: a deleted folder never synchronised is dropped
        // only after its synchronised descendants have moved to "deletes",
        // and no element is visited after an ancestor took it away.
        for (pugi::xml_node element : ElementsBelowChildrenFirst(FindXmlChild(root, list), kind)) {
            // A missing flag means not deleted, and a missing syncversion counts as 0. Take a
            // deleted folder at 0 with a deleted page at 3 inside: the page is visited first and
            // moved to deletes, then the folder is removed.
            if (!GetXmlAttrBool(element, QStringLiteral("isdeleted"), false))
                continue;
            if (GetXmlAttrInt64(element, QStringLiteral("syncversion"), 0) == 0) {
                element.parent().remove_child(element);
                continue;
            }
            // Created on first need, so an index without deleted nodes gets no deletes element.
            // Moving nodes one by one, children first, makes a deleted folder and its deleted
            // pages lie side by side there rather than nested.
            pugi::xml_node deletes = FindXmlChild(root, "deletes");
            if (!deletes)
                deletes = root.append_child("deletes");
            pugi::xml_node into = FindXmlChild(deletes, list);
            if (!into)
                into = deletes.append_child(list);
            into.append_move(element);
        }
    }
    return Text(doc);
}

QByteArray TTeamArchive::MergeLocalTrash(const QByteArray& localIndex, const QByteArray& serviceIndex)
{
    pugi::xml_document local, service;
    if (!Parse(service, serviceIndex))
        throw ETeamArchiveError(QStringLiteral("The index from the team service cannot be read: it is damaged or nested too deeply."));
    // The service's index must be readable, but the local one need not be: if it cannot be parsed,
    // it counts as having no trash.
    const pugi::xml_node localTrash = Parse(local, localIndex) ? FindXmlChild(local.document_element(), "trash") : pugi::xml_node();
    pugi::xml_node root = service.document_element();
    std::vector<pugi::xml_node> trashes;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
        if (IsNamed(child, "trash"))
            trashes.push_back(child);
    if (!localTrash && trashes.size() <= 1)
        return serviceIndex;
    pugi::xml_node trash = trashes.empty() ? root.append_child("trash") : trashes.front();
    // Further trash elements join the first.
    for (size_t i = 1; i < trashes.size(); ++i) {
        while (pugi::xml_node child = trashes[i].first_child())
            trash.append_move(child);
        root.remove_child(trashes[i]);
    }
    for (pugi::xml_node entry = localTrash.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element)
            continue;
        // The local entry wins. A service entry goes if it has the same ID or holds that node at
        // any depth, since otherwise the node would lie in the trash twice.
        const QString id = IDOf(entry);
        for (pugi::xml_node existing = trash.first_child(); existing;) {
            const pugi::xml_node next = existing.next_sibling();
            if (IDOf(existing) == id || IDsBelow(existing).contains(id))
                trash.remove_child(existing);
            existing = next;
        }
        // A copy, because pugixml moves nodes only within one document and this entry belongs to
        // local.
        trash.append_copy(entry);
    }
    return Text(service);
}

QByteArray TTeamArchive::IndexOfUpdate(const QByteArray& update, bool isIndex)
{
    if (isIndex)
        return update;
    TReadArchive patch(update);
    const QString problem = TZipPatchLimits::Problem(patch.Zip, update.size());
    if (!problem.isEmpty())
        throw ETeamArchiveError(QStringLiteral("The update from the team service was refused unread: ") + problem);
    return ReadEntry(patch.Zip, IndexEntryName);
}

namespace {

// The merge's archive: its index and its other entries, read only once the
// directory showed it within a patch's limits, every name safe, and each
// entry one the indexes declare.
struct TPatchEntries {
    QByteArray ServiceIndex;
    QList<QPair<QString, QByteArray>> Entries;
};

TPatchEntries ReadPatch(const QByteArray& update, const std::function<QSet<QString>(const QByteArray&)>& declaredFor)
{
    TReadArchive patch(update);
    const QString problem = TZipPatchLimits::Problem(patch.Zip, update.size());
    if (!problem.isEmpty())
        throw ETeamArchiveError(QStringLiteral("The update from the team service was refused unread: ") + problem);
    TPatchEntries out;
    QStringList names;
    // Two passes: this one looks at names and inflates the index alone. The other entries are read
    // only after every name has passed, so a single bad name refuses the update before their
    // contents take any memory.
    for (const QString& name : patch.Zip.FileNames()) {
        if (name.endsWith(QLatin1Char('/')))
            continue;
        if (!IsSafeName(name))
            throw ETeamArchiveError(QStringLiteral("The update names an entry outside the project: %1").arg(name.left(200)));
        if (TZipFileEx::NameKey(name) == TZipFileEx::NameKey(TTeamArchive::IndexEntryName))
            out.ServiceIndex = patch.Zip.Read(name);
        else
            names << name;
    }
    const QSet<QString> declared = declaredFor(out.ServiceIndex);
    for (const QString& name : names)
        if (!declared.contains(name))
            throw ETeamArchiveError(QStringLiteral("The update holds an entry its index does not declare: %1").arg(name.left(200)));
    for (const QString& name : names)
        out.Entries.append({name, patch.Zip.Read(name)});
    return out;
}

QSet<QString> NameKeys(const QSet<QString>& names)
{
    QSet<QString> keys;
    for (const QString& name : names)
        keys.insert(TZipFileEx::NameKey(name));
    return keys;
}

} // namespace

QByteArray TTeamArchive::ApplyUpdate(const QByteArray& projectArchive, const QByteArray& update, bool isIndex,
                                     const QStringList& removedIDs, const QByteArray& listingIndex)
{
    TReadArchive project(projectArchive);
    const QByteArray localIndex = ReadEntry(project.Zip, IndexEntryName);
    if (localIndex.isEmpty())
        throw ETeamArchiveError(QStringLiteral("The project has no index."));
    // An update without an index keeps the local one. Otherwise deleted nodes are split off first,
    // and the trash is settled on the result.
    const auto merged = [&](const QByteArray& serviceIndex) {
        return serviceIndex.isEmpty() ? localIndex : MergeLocalTrash(localIndex, ExtractDeleteData(serviceIndex));
    };
    QByteArray index;
    TPatchEntries patch;
    if (isIndex) {
        index = merged(update);
    } else {
        // The index is merged first: an entry it does not declare refuses
        // the update before anything else is inflated.
        patch = ReadPatch(update, [&](const QByteArray& serviceIndex) {
            index = merged(serviceIndex);
            // An entry may be declared by any of three indexes: the merged one, which brings new
            // nodes, the project's own, or the caller's listing. An empty listingIndex adds
            // nothing.
            return DeclaredEntries(index) + DeclaredEntries(localIndex) + DeclaredEntries(listingIndex);
        });
    }
    // Names compare as the archive compares them, so that an entry the
    // update spells in other letter cases replaces the project's own.
    QSet<QString> replaced{TZipFileEx::NameKey(IndexEntryName)};
    for (const auto& [name, bytes] : patch.Entries)
        replaced.insert(TZipFileEx::NameKey(name));
    pugi::xml_document doc;
    Parse(doc, index);
    const QSet<QString> inTrash = IDsBelow(FindXmlChild(doc.document_element(), "trash"));
    QSet<QString> dropped;
    // An ID does not say whether it is a page or a master, so the names for both are dropped along
    // with the thumbnail. An ID found in the trash keeps its entries, since the new index still
    // lists the node there.
    for (const QString& id : removedIDs)
        if (!inTrash.contains(id))
            dropped << PageEntry(id) << MasterEntry(id) << ThumbEntry(id);
    dropped = NameKeys(dropped);

    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx target;
    target.Open(&buffer, TZipMode::zmWrite);
    QSet<QString> written;
    for (int i = 0; i < project.Zip.FileCount(); ++i) {
        const QString key = TZipFileEx::NameKey(project.Zip.GetFileName(i));
        // Copies what the update neither replaces nor drops. If the project's archive holds two
        // entries with one key, only the first gets through.
        if (!replaced.contains(key) && !dropped.contains(key) && !written.contains(key)) {
            target.CopyEntry(project.Zip, i);
            written.insert(key);
        }
    }
    target.Add(index, IndexEntryName);
    // A removal wins over new data: if the update brings a page that is in removedIDs and not in
    // the trash, its entry is left out here too.
    for (const auto& [name, bytes] : patch.Entries)
        if (!dropped.contains(TZipFileEx::NameKey(name)))
            target.Add(bytes, name);
    target.Close();
    return out;
}
