#pragma once
// Named events of a listed team project, with the views that follow them.
// A view subscribes under a key of its own (itself, usually), once per
// event name whatever it asks, and unsubscribes before it goes; a trigger
// calls the subscribers from the last to the first with the project that
// changed. Names compare without regard to case.
#include <QList>
#include <QString>

#include <functional>

struct TProjectInfo;

class TTeamProjectEvents {
public:
    using THandler = std::function<void(const TProjectInfo& sender)>;

    // The publication (key, password, address, published) changed.
    static const QString Change;

    void AddEvent(const QString& type, const void* subscriber, THandler handler);
    void RemoveEvent(const QString& type, const void* subscriber);
    // Every subscriber of that name; one that unsubscribes another while
    // called keeps it from being called after it.
    void Trigger(const QString& type, const TProjectInfo& sender);

private:
    struct TEntry {
        QString Type;
        const void* Subscriber = nullptr;
        THandler Handler;
    };
    QList<TEntry> FEntries;
};
