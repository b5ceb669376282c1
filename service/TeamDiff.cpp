/*
 * Sorts nodes into sync lists by a three-way comparison. Compute gathers the IDs of all the
 * indexes and picks the page or master result by the node's kind; CompareNode then asks which
 * sides differ from the base. ListFor turns a giving and a receiving side into add, update or
 * remove, and ToJson copies the finished lists into the reply.
 */
#include "TeamDiff.h"

#include "ServiceReply.h"

#include <QSet>

namespace PlvService {

namespace {

bool Exists(const TTeamNode* node)
{
    return node && node->Exists();
}

// A node an index lacks counts as deleted there.
QString StateOf(const TTeamNode* node)
{
    return node ? node->State() : QStringLiteral("deleted");
}

// The list that carries a node from a side where it is (or is not) to the
// other side, where `there` is the node's state.
QStringList* ListFor(TTeamSyncLists& lists, const TTeamNode* from, const TTeamNode* there)
{
    // Absent at the source but live at the other end means Remove; absent at both means there is
    // nothing to carry, hence the null that Append skips.
    if (!Exists(from))
        return Exists(there) ? &lists.Remove : nullptr;
    return Exists(there) ? &lists.Update : &lists.Add;
}

void Append(QStringList* list, const QString& id)
{
    if (list)
        list->append(id);
}

QString ConflictLine(const TTeamNode* mine, const TTeamNode* theirs)
{
    // One of the two must exist, or theirs may be null here; CompareNode calls this only after
    // checking that.
    const TTeamNode* named = Exists(mine) ? mine : theirs;
    const QString kind = named->Kind == TTeamNodeKind::Page ? QStringLiteral("Page") : QStringLiteral("Master");
    QString how = QStringLiteral("changed here and by another member");
    if (!Exists(mine))
        how = QStringLiteral("deleted here, changed by another member");
    else if (!Exists(theirs))
        how = QStringLiteral("changed here, deleted by another member");
    return QStringLiteral("%1 \"%2\": %3").arg(kind, named->Title, how);
}

void CompareNode(const QString& id, const TTeamIndex* base, const TTeamIndex& current, const TTeamIndex& client,
                 TTeamKindDiff& diff)
{
    const TTeamNode* b = base ? base->Find(id) : nullptr;
    const TTeamNode* s = current.Find(id);
    const TTeamNode* l = client.Find(id);
    // A node the client never had is the service's alone, unless the base had it.
    const bool clientKnows = l || b;
    // The state joins stamp, title and parent, so a rename or a move counts as a change even with
    // the same stamp. Without a base, each live node counts as changed on its side.
    const bool localChanged = StateOf(l) != StateOf(b);
    const bool serverChanged = StateOf(s) != StateOf(b);
    if (!clientKnows) {
        // A node already deleted on the service before the client saw it needs no action.
        if (Exists(s))
            diff.Local.Add << id;
        return;
    }
    if (localChanged && !serverChanged) {
        Append(ListFor(diff.Remote, l, s), id);
    } else if (serverChanged && !localChanged) {
        // With base and client at state A and the service at B, the ID goes to Local.Update; if
        // the service deleted it, to Local.Remove.
        Append(ListFor(diff.Local, s, l), id);
    } else if (localChanged && serverChanged && StateOf(l) != StateOf(s) && (Exists(l) || Exists(s))) {
        // Both sides changed to the same state is no conflict and lists nothing. If the client
        // deleted a node that the service changed, keeping mine gives MineRemote.Remove and taking
        // theirs gives TheirsLocal.Add.
        Append(ListFor(diff.Conflict.MineRemote, l, s), id);
        Append(ListFor(diff.Conflict.TheirsLocal, s, l), id);
        diff.Conflict.Messages << ConflictLine(l, s);
    }
}

rapidjson::Value ListJson(const QStringList& ids, rapidjson::Document::AllocatorType& a)
{
    rapidjson::Value list(rapidjson::kArrayType);
    for (const QString& id : ids)
        list.PushBack(JsonText(id, a), a);
    return list;
}

rapidjson::Value ListsJson(const TTeamSyncLists& lists, rapidjson::Document::AllocatorType& a)
{
    rapidjson::Value value(rapidjson::kObjectType);
    value.AddMember("add", ListJson(lists.Add, a), a);
    value.AddMember("update", ListJson(lists.Update, a), a);
    value.AddMember("remove", ListJson(lists.Remove, a), a);
    return value;
}

rapidjson::Value SideJson(const TTeamSyncLists& local, const TTeamSyncLists& remote, rapidjson::Document::AllocatorType& a)
{
    rapidjson::Value value(rapidjson::kObjectType);
    value.AddMember("local", ListsJson(local, a), a);
    value.AddMember("remote", ListsJson(remote, a), a);
    return value;
}

rapidjson::Value KindJson(const TTeamKindDiff& diff, rapidjson::Document::AllocatorType& a)
{
    rapidjson::Value conflict(rapidjson::kObjectType);
    conflict.AddMember("mine", SideJson(diff.Conflict.MineLocal, diff.Conflict.MineRemote, a), a);
    conflict.AddMember("theirs", SideJson(diff.Conflict.TheirsLocal, diff.Conflict.TheirsRemote, a), a);
    conflict.AddMember("messages", ListJson(diff.Conflict.Messages, a), a);
    rapidjson::Value value(rapidjson::kObjectType);
    // AddMember moves the value, so conflict is null afterwards and must be complete before this
    // call.
    value.AddMember("conflict", conflict, a);
    value.AddMember("local", ListsJson(diff.Local, a), a);
    value.AddMember("remote", ListsJson(diff.Remote, a), a);
    return value;
}

} // namespace

TTeamDiff TTeamDiff::Compute(const TTeamIndex* base, const TTeamIndex& current, const TTeamIndex& client)
{
    TTeamDiff diff;
    // Every node any of the three knows, in a stable order.
    QStringList ids;
    QSet<QString> seen;
    for (const TTeamIndex* index : {&client, &current, base})
        if (index)
            for (const TTeamNode& node : index->Nodes())
                if (!seen.contains(node.ID)) {
                    seen.insert(node.ID);
                    ids << node.ID;
                }
    for (const QString& id : ids) {
        // The last fallback may dereference base: an ID found in neither client nor current can
        // only have come from it.
        const TTeamNode* any = client.Find(id) ? client.Find(id) : current.Find(id) ? current.Find(id) : base->Find(id);
        TTeamKindDiff& kind = any->Kind == TTeamNodeKind::Page ? diff.Pages : diff.Masters;
        CompareNode(id, base, current, client, kind);
    }
    return diff;
}

// The allocator must be that of the document taking the result, as the values built here live in
// its memory.
rapidjson::Value TTeamDiff::ToJson(rapidjson::Document::AllocatorType& allocator) const
{
    rapidjson::Value value(rapidjson::kObjectType);
    value.AddMember("page", KindJson(Pages, allocator), allocator);
    value.AddMember("master", KindJson(Masters, allocator), allocator);
    return value;
}

} // namespace PlvService
