#pragma once
// The record that every running instance of the program shares: which
// instances run (each by process id, start time and the local socket it
// listens on), whether a user is logged in with the change code that tells
// the others to reload the account, which project file each instance holds,
// and the preview ports in use. Plain data with its XML form.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

struct TInstanceRecord {
    struct TProcessEntry {
        qint64 Pid = 0;
        qint64 StartTime = 0;
        QString Server;
    };
    struct TProjectEntry {
        QString Path;
        QString Server;
    };
    struct TWebEntry {
        int Port = 0;
        QString Server;
    };

    QList<TProcessEntry> Processes;
    bool HasLogin = false;
    QString Rand;
    QList<TProjectEntry> Projects;
    QList<TWebEntry> Webs;

    // An unreadable text gives an empty record: the next save writes a good one.
    static TInstanceRecord FromXml(const QByteArray& text);
    QByteArray ToXml() const;

    // Drops the processes that no longer run, and with them every project
    // and port that they held, so that a crashed instance holds nothing.
    void DropDeadEntries(const std::function<bool(const TProcessEntry&)>& isAlive);
    bool HasProcess(const QString& server) const;
    // The server of the instance holding the path; empty when none does.
    QString ProjectOwner(const QString& path) const;
    void RemoveProjectsOf(const QString& server);
    void RemovePortsOf(const QString& server);
};
