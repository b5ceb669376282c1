#include "TeamIndex.h"

#include <QRegularExpression>
#include <QSet>

#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <vector>
#include <sstream>

namespace PlvService {

namespace {

const char* const KImageFolder = "0EDCD3EB-42DB-412B-9411-E5DD751EB4BA";
const char* const KThumbFolder = "9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E";

// The names compared are the program's own ASCII names; compared in place,
// since a commit compares every element and attribute of its index.
bool NameIs(const char* name, const char* expected)
{
    return qstricmp(name, expected) == 0;
}

// The program compares attribute names without regard to letter case.
pugi::xml_attribute Attr(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (NameIs(a.name(), name))
            return a;
    return {};
}

QString AttrText(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(Attr(node, name).value());
}

bool AttrBool(const pugi::xml_node& node, const char* name)
{
    const QString text = AttrText(node, name).trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

void SetAttr(pugi::xml_node node, const char* name, const QString& value)
{
    pugi::xml_attribute a = Attr(node, name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}

pugi::xml_node Child(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && NameIs(c.name(), name))
            return c;
    return {};
}

pugi::xml_node ChildOrNew(pugi::xml_node node, const char* name)
{
    pugi::xml_node c = Child(node, name);
    return c ? c : node.append_child(name);
}

QStringList ImageKeysOf(const pugi::xml_node& element)
{
    QStringList keys;
    for (pugi::xml_node image = Child(element, "images").first_child(); image; image = image.next_sibling())
        if (image.type() == pugi::node_element)
            keys << AttrText(image, "key");
    return keys;
}

bool IsNodeElement(const pugi::xml_node& n)
{
    return n.type() == pugi::node_element && (NameIs(n.name(), "page") || NameIs(n.name(), "master"));
}

// Visits every node below root in document order with its level (root
// itself is level 1), in a loop rather than a call per level: the nesting
// is the client's to choose.
void WalkBelow(const pugi::xml_node& root, const std::function<void(const pugi::xml_node& node, int level)>& visit)
{
    int level = 2;
    pugi::xml_node n = root.first_child();
    while (n) {
        visit(n, level);
        if (n.first_child()) {
            n = n.first_child();
            ++level;
            continue;
        }
        while (n && n != root && !n.next_sibling()) {
            n = n.parent();
            --level;
        }
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

// The page and master elements below root, at any depth, by ID; the first
// in document order wins. Made in one walk: a commit looks up every node it
// takes, and a walk per lookup made the first upload of a big project
// quadratic.
TElementsByID ElementsByID(const pugi::xml_node& root)
{
    TElementsByID elements;
    WalkBelow(root, [&elements](const pugi::xml_node& n, int) {
        if (!IsNodeElement(n))
            return;
        const QByteArray id(Attr(n, "ID").value());
        if (!elements.contains(id))
            elements.insert(id, n);
    });
    return elements;
}

// The deepest nesting of elements below root (root itself is level 1).
int ElementDepth(const pugi::xml_node& root)
{
    if (!root)
        return 0;
    int deepest = 1;
    WalkBelow(root, [&deepest](const pugi::xml_node&, int level) { deepest = std::max(deepest, level); });
    return deepest;
}

// A committed element takes the client's attributes and its own data
// children (images, master references), but keeps its subpages.
void CopyNodeContent(pugi::xml_node target, const pugi::xml_node& source)
{
    while (target.first_attribute())
        target.remove_attribute(target.first_attribute());
    for (pugi::xml_attribute a = source.first_attribute(); a; a = a.next_attribute())
        target.append_attribute(a.name()).set_value(a.value());
    for (pugi::xml_node c = target.first_child(); c;) {
        const pugi::xml_node next = c.next_sibling();
        if (!NameIs(c.name(), "page"))
            target.remove_child(c);
        c = next;
    }
    for (pugi::xml_node c = source.first_child(); c; c = c.next_sibling())
        if (!NameIs(c.name(), "page"))
            target.append_copy(c);
}

void ClearModifiedMarks(pugi::xml_node root)
{
    for (pugi::xpath_node hit : root.select_nodes(".//*[@ismodified]"))
        hit.node().attribute("ismodified").set_value("False");
}

bool IsPageElement(const pugi::xml_node& n)
{
    return n.type() == pugi::node_element && NameIs(n.name(), "page");
}

// The page elements below root in document order.
std::vector<pugi::xml_node> PagesInOrder(const pugi::xml_node& root)
{
    std::vector<pugi::xml_node> pages;
    WalkBelow(root, [&pages](const pugi::xml_node& n, int) {
        if (IsPageElement(n))
            pages.push_back(n);
    });
    return pages;
}

// A committed page stands among its siblings where the client put it: after
// the nearest page before it in the client's index that stands under the
// same parent here, else first. A page the client did not commit keeps its
// place.
void PlaceAsClient(const pugi::xml_node& source, pugi::xml_node target, const TElementsByID& targets)
{
    pugi::xml_node parent = target.parent();
    for (pugi::xml_node prev = source.previous_sibling(); prev; prev = prev.previous_sibling()) {
        if (!IsPageElement(prev))
            continue;
        const pugi::xml_node before = targets.value(QByteArray(Attr(prev, "ID").value()));
        if (before && before != target && before.parent() == parent) {
            if (target.previous_sibling() != before)
                parent.insert_move_after(target, before);
            return;
        }
    }
    pugi::xml_node first = parent.first_child();
    while (first && !IsPageElement(first))
        first = first.next_sibling();
    if (first && first != target)
        parent.insert_move_before(target, first);
}

} // namespace

QString TTeamNode::State() const
{
    if (Deleted)
        return QStringLiteral("deleted");
    return Stamp + QLatin1Char('|') + Title + QLatin1Char('|') + Parent;
}

TTeamIndex::TTeamIndex() : FXml(std::make_unique<pugi::xml_document>())
{
}

TTeamIndex::~TTeamIndex() = default;
TTeamIndex::TTeamIndex(TTeamIndex&&) noexcept = default;
TTeamIndex& TTeamIndex::operator=(TTeamIndex&&) noexcept = default;

bool TTeamIndex::IsNodeID(const QString& id)
{
    static const QRegularExpression guid(QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return guid.match(id).hasMatch();
}

QString TTeamIndex::DataEntry(const TTeamNode& node)
{
    return (node.Kind == TTeamNodeKind::Page ? QStringLiteral("VBX/") : QStringLiteral("Master/")) + node.ID + QStringLiteral(".vbx");
}

QString TTeamIndex::ThumbEntry(const QString& id)
{
    return QLatin1String(KThumbFolder) + QLatin1Char('/') + id + QStringLiteral(".png");
}

QString TTeamIndex::ImageEntry(const QString& key)
{
    return QLatin1String(KImageFolder) + QLatin1Char('/') + key;
}

std::optional<TTeamIndex> TTeamIndex::Parse(const std::string& xml, QString& error)
{
    TTeamIndex index;
    const pugi::xml_parse_result parsed = index.FXml->load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = QStringLiteral("The index is no XML document");
        return std::nullopt;
    }
    if (ElementDepth(index.FXml->document_element()) > MaxElementDepth) {
        error = QStringLiteral("The index nests its elements deeper than %1 levels").arg(MaxElementDepth);
        return std::nullopt;
    }
    if (!index.Read(error))
        return std::nullopt;
    return index;
}

bool TTeamIndex::Read(QString& error)
{
    FNodes.clear();
    const pugi::xml_node root = FXml->document_element();
    if (!root || !NameIs(root.name(), "project") || !Child(root, "pages")) {
        error = QStringLiteral("The index has no project or no pages");
        return false;
    }
    FTitle = AttrText(root, "name");
    FSyncVersion = -1;
    if (const pugi::xml_node enterprise = Child(root, "enterprise"); enterprise && Attr(enterprise, "syncversion")) {
        bool ok = false;
        FSyncVersion = AttrText(enterprise, "syncversion").trimmed().toLongLong(&ok);
        if (!ok || FSyncVersion < 0) {
            error = QStringLiteral("The index's sync version is no number");
            return false;
        }
    }
    const pugi::xml_node deletes = Child(root, "deletes");
    return ReadPages(Child(root, "pages"), false, error) && ReadMasters(Child(root, "masters"), false, error)
        && ReadPages(Child(deletes, "pages"), true, error) && ReadMasters(Child(deletes, "masters"), true, error);
}

bool TTeamIndex::ReadPages(const pugi::xml_node& pages, bool deleted, QString& error)
{
    // Walked with a list of its own rather than a call per level: the
    // nesting is the client's to choose.
    struct TLevel {
        pugi::xml_node Element;
        QString ParentID;
        bool Deleted;
    };
    std::vector<TLevel> pending;
    const auto pushChildren = [&pending](const pugi::xml_node& parent, const QString& parentID, bool parentDeleted) {
        const std::size_t first = pending.size();
        for (pugi::xml_node element = parent.first_child(); element; element = element.next_sibling())
            if (element.type() == pugi::node_element && NameIs(element.name(), "page"))
                pending.push_back({element, parentID, parentDeleted});
        // In document order: the first child is taken first.
        std::reverse(pending.begin() + std::ptrdiff_t(first), pending.end());
    };
    pushChildren(pages, QString(), deleted);
    while (!pending.empty()) {
        const TLevel level = pending.back();
        pending.pop_back();
        TTeamNode node;
        node.ID = AttrText(level.Element, "ID");
        node.Parent = level.ParentID;
        node.Title = AttrText(level.Element, "name");
        node.Stamp = AttrText(level.Element, "code");
        // A deleted parent takes its subpages with it.
        node.Deleted = level.Deleted || AttrBool(level.Element, "isdeleted");
        node.ImageKeys = ImageKeysOf(level.Element);
        const QString id = node.ID;
        const bool nodeDeleted = node.Deleted;
        if (!AddNode(std::move(node), error))
            return false;
        pushChildren(level.Element, id, nodeDeleted);
    }
    return true;
}

bool TTeamIndex::ReadMasters(const pugi::xml_node& masters, bool deleted, QString& error)
{
    for (pugi::xml_node element = masters.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element || !NameIs(element.name(), "master"))
            continue;
        TTeamNode node;
        node.ID = AttrText(element, "ID");
        node.Kind = TTeamNodeKind::Master;
        node.Title = AttrText(element, "name");
        node.Stamp = AttrText(element, "code");
        node.Deleted = deleted || AttrBool(element, "isdeleted");
        node.ImageKeys = ImageKeysOf(element);
        if (!AddNode(std::move(node), error))
            return false;
    }
    return true;
}

bool TTeamIndex::AddNode(TTeamNode node, QString& error)
{
    if (!IsNodeID(node.ID)) {
        error = QStringLiteral("The index names a node whose ID is no GUID");
        return false;
    }
    if (FNodes.contains(node.ID)) {
        error = QStringLiteral("The index lists the node %1 twice").arg(node.ID);
        return false;
    }
    for (const QString& key : node.ImageKeys) {
        static const QRegularExpression imageKey(QStringLiteral("^[0-9A-Fa-f]{32}\\.[A-Za-z0-9]{1,8}$"));
        if (!imageKey.match(key).hasMatch()) {
            error = QStringLiteral("The index names an image that is no image key");
            return false;
        }
    }
    FNodes.insert(node.ID, std::move(node));
    return true;
}

const TTeamNode* TTeamIndex::Find(const QString& id) const
{
    const auto it = FNodes.constFind(id);
    return it == FNodes.cend() ? nullptr : &it.value();
}

TTeamIndex TTeamIndex::Committed(const TTeamIndex& client, const QStringList& changed, const QStringList& removed,
                                 const QString& syncID, qint64 version) const
{
    TTeamIndex result;
    result.FXml->reset(*FXml);
    pugi::xml_node root = result.FXml->document_element();
    // Parents before children, so that a new subpage finds its new parent.
    const QSet<QString> changing(changed.cbegin(), changed.cend());
    QStringList ordered;
    QSet<QString> taken;
    // Each changed node after its changed ancestors, walked up by a loop:
    // the chain of parents is as long as the client's nesting.
    for (const QString& id : changed) {
        QStringList chain;
        for (const TTeamNode* node = client.Find(id); node && !taken.contains(node->ID);) {
            chain << node->ID;
            taken.insert(node->ID);
            node = !node->Parent.isEmpty() && changing.contains(node->Parent) ? client.Find(node->Parent) : nullptr;
        }
        std::reverse(chain.begin(), chain.end());
        ordered << chain;
    }
    const TElementsByID sources = ElementsByID(client.FXml->document_element());
    TElementsByID targets = ElementsByID(root);
    for (const QString& id : ordered)
        result.CommitNode(sources, targets, *client.Find(id), version);
    // In the client's order, so that pages the client reordered together
    // come out in that order.
    for (const pugi::xml_node& source : PagesInOrder(client.FXml->document_element())) {
        const QByteArray id(Attr(source, "ID").value());
        if (pugi::xml_node target = targets.value(id); target && changing.contains(QString::fromUtf8(id)))
            PlaceAsClient(source, target, targets);
    }
    for (const QString& id : removed) {
        pugi::xml_node element = targets.value(id.toUtf8());
        if (element) {
            SetAttr(element, "isdeleted", QStringLiteral("True"));
            SetAttr(element, "syncversion", QString::number(version));
        }
    }
    pugi::xml_node enterprise = ChildOrNew(root, "enterprise");
    SetAttr(enterprise, "syncid", syncID);
    SetAttr(enterprise, "syncversion", QString::number(version));
    SetAttr(enterprise, "ismodified", QStringLiteral("False"));
    ClearModifiedMarks(root);
    result.Reread();
    return result;
}

void TTeamIndex::CommitNode(const TElementsByID& sources, TElementsByID& targets, const TTeamNode& node, qint64 version)
{
    pugi::xml_node root = FXml->document_element();
    const QByteArray id = node.ID.toUtf8();
    const pugi::xml_node source = sources.value(id);
    pugi::xml_node target = targets.value(id);
    const bool isMaster = node.Kind == TTeamNodeKind::Master;
    pugi::xml_node parent = isMaster ? ChildOrNew(root, "masters") : ChildOrNew(root, "pages");
    if (!node.Parent.isEmpty())
        if (pugi::xml_node p = targets.value(node.Parent.toUtf8()))
            parent = p;
    if (!target) {
        target = parent.append_child(isMaster ? "master" : "page");
        // A new subpage committed later finds its new parent here.
        targets.insert(id, target);
    } else if (!isMaster && target.parent() != parent)
        target = parent.append_move(target);
    CopyNodeContent(target, source);
    SetAttr(target, "syncversion", QString::number(version));
}

void TTeamIndex::Reread()
{
    QString ignored;
    Read(ignored);
}

std::string TTeamIndex::Text() const
{
    std::ostringstream out;
    // Without indentation: indented, a deep index would grow with the square
    // of its depth.
    FXml->save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

} // namespace PlvService
