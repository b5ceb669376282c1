/*
 * Parses the XML index of an icon package into library parameters and a flat list of items. Groups
 * are read first, because each item copies its priority and titles from the group it names.
 * Malformed XML, a missing required element, a repeated group or an unknown one raises
 * EKarvexError. IsSafeIconEntryName is a separate test that LoadFromBytes does not apply;
 * TIconAssetLib does when it builds icons.
 */
#include "model/icons/UIconLibDocument.h"

#include "base/core/Error.h"
#include "base/core/TextCoding.h"

#include <QHash>

#include <pugixml.hpp>

namespace {

QString Text(const pugi::xml_node& node)
{
    // pugixml answers an empty string for a missing node, and likewise for a missing attribute in
    // Attr, so optional texts need no test.
    return QString::fromUtf8(node.text().get());
}

QString Attr(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

pugi::xml_node RequireChild(const pugi::xml_node& node, const char* name)
{
    pugi::xml_node child = node.child(name);
    if (!child)
        throw EKarvexError(QStringLiteral("Icon index lacks \"%1\".").arg(QLatin1String(name)));
    return child;
}

struct TGroup {
    int Priority = 0;
    QString Zn;
    QString En;
};

} // namespace

void TIconLibDocument::LoadFromBytes(const QByteArray& bytes)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!parsed)
        throw EKarvexError(QStringLiteral("Icon index is not well formed: %1").arg(QString::fromUtf8(parsed.description())));
    const pugi::xml_node root = doc.document_element();

    const pugi::xml_node params = RequireChild(root, "params");
    FLibParams.OwnerType = IconOwnerTypeFromName(Attr(params, "OwnerType"));
    FLibParams.SortType = IconSortTypeFromName(Attr(params, "SortType"));
    FLibParams.LibName = Attr(params, "Name");

    QHash<QString, TGroup> groups;
    for (const pugi::xml_node& node : RequireChild(root, "groups").children()) {
        if (node.type() != pugi::node_element)
            continue;
        const QString key = Attr(node, "name");
        // Refusing repeats gives each item's lookup a single answer. A group without a name counts
        // as the empty key.
        if (groups.contains(key))
            throw EKarvexError(QStringLiteral("Duplicates not allowed"));
        bool ok = false;
        const int priority = Attr(node, "priority").toInt(&ok);
        // "12" gives priority 12, while "high" or no priority at all gives 0.
        groups.insert(key, {ok ? priority : 0, Text(node.child("zhCN")), Text(node.child("enUS"))});
    }

    std::vector<TIconLibItem> items;
    for (const pugi::xml_node& node : RequireChild(root, "items").children()) {
        if (node.type() != pugi::node_element)
            continue;
        TIconLibItem item;
        item.ID = TrimControls(Attr(node, "id"));
        // Unlike the id, this key is not trimmed, so it must equal the group's name exactly.
        const QString groupKey = Text(node.child("group"));
        const auto group = groups.constFind(groupKey);
        if (group == groups.constEnd())
            throw EKarvexError(groupKey + QStringLiteral(" missing."));
        item.Priority = group->Priority;
        item.GroupZn = group->Zn;
        item.GroupEn = group->En;
        // The element is required, but a language missing inside it just gives an empty text.
        const pugi::xml_node keys = RequireChild(node, "searchKey");
        item.SearchZn = TrimControls(Text(keys.child("zhCN")));
        item.SearchEn = TrimControls(Text(keys.child("enUS")));
        item.SearchSpell = TrimControls(Text(keys.child("zhSpell")));
        items.push_back(std::move(item));
    }
    FLibItemList = std::move(items);
}

bool IsSafeIconEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // Refuses a drive prefix such as "C:icon.svg", which has no leading slash to catch.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    // Whole parts are compared: "a/../b" is refused, "a..b/c" is accepted.
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}
