/*
 * Keeps the subscriptions in the order they were made and calls them in reverse, working from a
 * snapshot so that handlers may subscribe and unsubscribe during a trigger.
 */
#include "model/team/UTeamProjectEvents.h"

#include <utility>

const QString TTeamProjectEvents::Change = QStringLiteral("Change");

void TTeamProjectEvents::AddEvent(const QString& type, const void* subscriber, THandler handler)
{
    // A repeated subscription keeps the first handler and drops the new one; to change a handler,
    // remove the event first.
    for (const TEntry& entry : std::as_const(FEntries))
        if (entry.Subscriber == subscriber && entry.Type.compare(type, Qt::CaseInsensitive) == 0)
            return;
    FEntries.append({type, subscriber, std::move(handler)});
}

void TTeamProjectEvents::RemoveEvent(const QString& type, const void* subscriber)
{
    for (qsizetype i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Subscriber == subscriber && FEntries[i].Type.compare(type, Qt::CaseInsensitive) == 0) {
            // AddEvent lets in one entry per name and subscriber, so the search can end here,
            // before the shifted indexes matter.
            FEntries.removeAt(i);
            return;
        }
}

void TTeamProjectEvents::Trigger(const QString& type, const TProjectInfo& sender)
{
    // A handler may change the list: each subscriber is looked up again
    // before it is called.
    QList<std::pair<QString, const void*>> due;
    for (const TEntry& entry : std::as_const(FEntries))
        if (entry.Type.compare(type, Qt::CaseInsensitive) == 0)
            due.prepend({entry.Type, entry.Subscriber});
    for (const auto& [name, subscriber] : due)
        for (const TEntry& entry : std::as_const(FEntries))
            if (entry.Subscriber == subscriber && entry.Type == name) {
                // Called through a copy: a handler that unsubscribes itself would otherwise
                // destroy the function while it runs. The break then leaves the loop before its
                // iterators, possibly stale by now, are used again.
                const THandler handler = entry.Handler;
                handler(sender);
                break;
            }
}

