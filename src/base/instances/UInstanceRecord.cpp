/*
 * Turns the shared record into XML text and back, and answers or edits it by server name. The
 * server string is the one link between the three lists: a project or port counts as held while a
 * process entry with the same server is listed. FromXml and ToXml have to agree on each element
 * and attribute name, since one reads what the other wrote. Nothing here locks or touches the
 * disk; TInstanceRecordFile does both around these calls.
 */
#include "base/instances/UInstanceRecord.h"

#include "base/core/TextCoding.h"

#include <pugixml.hpp>

#include <sstream>

namespace {

// A missing node or attribute gives an empty string, because pugixml's null handles can be
// queried, so callers test for empty and not for presence.
QString Attr(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).as_string());
}

// The node is a light handle, so the copy still changes the caller's document. An attribute is
// appended without looking for an existing one: call it once per name on a new node.
void SetAttr(pugi::xml_node node, const char* name, const QString& value)
{
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

} // namespace

TInstanceRecord TInstanceRecord::FromXml(const QByteArray& text)
{
    TInstanceRecord record;
    pugi::xml_document document;
    if (text.isEmpty() || !document.load_buffer(text.constData(), size_t(text.size())))
        return record;
    const pugi::xml_node root = document.child("Plotvane");
    for (const pugi::xml_node& node : root.child("multiProcess").children("process")) {
        TProcessEntry entry{node.attribute("pid").as_llong(), node.attribute("start").as_llong(), Attr(node, "server")};
        // A missing or non-numeric pid reads as 0, so one damaged entry is skipped while the rest
        // still load.
        if (entry.Pid > 0 && !entry.Server.isEmpty())
            record.Processes << entry;
    }
    const pugi::xml_node user = root.child("user");
    // The match is exact: "true" or "1" reads as logged out.
    record.HasLogin = QString::fromUtf8(user.attribute("hasLogin").as_string()) == QStringLiteral("True");
    record.Rand = Attr(user, "rand");
    for (const pugi::xml_node& node : root.child("projects").children("project")) {
        // Undoes the encoding made in ToXml. Changing one side alone would leave ProjectOwner
        // comparing encoded paths with plain ones.
        TProjectEntry entry{URLDecodeSafe(Attr(node, "path")), Attr(node, "server")};
        if (!entry.Path.isEmpty() && !entry.Server.isEmpty())
            record.Projects << entry;
    }
    for (const pugi::xml_node& node : root.child("webs").children("web")) {
        TWebEntry entry{node.attribute("port").as_int(), Attr(node, "server")};
        if (entry.Port > 0 && !entry.Server.isEmpty())
            record.Webs << entry;
    }
    return record;
}

QByteArray TInstanceRecord::ToXml() const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Plotvane");
    pugi::xml_node processes = root.append_child("multiProcess");
    // Written for information: FromXml goes by the process elements and does not read the count.
    processes.append_attribute("count").set_value(int(Processes.size()));
    for (const TProcessEntry& entry : Processes) {
        pugi::xml_node node = processes.append_child("process");
        node.append_attribute("pid").set_value(static_cast<long long>(entry.Pid));
        node.append_attribute("start").set_value(static_cast<long long>(entry.StartTime));
        SetAttr(node, "server", entry.Server);
    }
    pugi::xml_node user = root.append_child("user");
    user.append_attribute("hasLogin").set_value(HasLogin ? "True" : "False");
    SetAttr(user, "rand", Rand);
    pugi::xml_node projects = root.append_child("projects");
    for (const TProjectEntry& entry : Projects) {
        pugi::xml_node node = projects.append_child("project");
        SetAttr(node, "path", URLEncodeSafe(entry.Path));
        SetAttr(node, "server", entry.Server);
    }
    pugi::xml_node webs = root.append_child("webs");
    for (const TWebEntry& entry : Webs) {
        pugi::xml_node node = webs.append_child("web");
        node.append_attribute("port").set_value(entry.Port);
        SetAttr(node, "server", entry.Server);
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
    return QByteArray::fromStdString(out.str());
}

void TInstanceRecord::DropDeadEntries(const std::function<bool(const TProcessEntry&)>& isAlive)
{
    // Runs backwards so that a removal shifts only entries already checked: dropping index 1 of
    // three moves the old index 2, which has been seen.
    for (qsizetype i = Processes.size() - 1; i >= 0; --i)
        if (!isAlive(Processes.at(i)))
            Processes.removeAt(i);
    // Has to follow the loop above, as HasProcess must see the surviving processes only.
    Projects.removeIf([this](const TProjectEntry& entry) { return !HasProcess(entry.Server); });
    Webs.removeIf([this](const TWebEntry& entry) { return !HasProcess(entry.Server); });
}

bool TInstanceRecord::HasProcess(const QString& server) const
{
    for (const TProcessEntry& entry : Processes)
        if (entry.Server == server)
            return true;
    return false;
}

// Compares the text exactly, so the path must have the same normal form as the stored one.
QString TInstanceRecord::ProjectOwner(const QString& path) const
{
    for (const TProjectEntry& entry : Projects)
        if (entry.Path == path)
            return entry.Server;
    return {};
}

void TInstanceRecord::RemoveProjectsOf(const QString& server)
{
    Projects.removeIf([&server](const TProjectEntry& entry) { return entry.Server == server; });
}

void TInstanceRecord::RemovePortsOf(const QString& server)
{
    Webs.removeIf([&server](const TWebEntry& entry) { return entry.Server == server; });
}
