#include "base/instances/UProcessTools.h"

#include <QFile>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

// The fields of /proc/<pid>/stat after the command name, which may itself
// hold blanks and parentheses: field 3 is the state, field 22 the start time.
QList<QByteArray> StatFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    const qsizetype end = text.lastIndexOf(')');
    if (end < 0)
        return {};
    return text.mid(end + 2).split(' ');
}

} // namespace

qint64 TProcessTools::CurrentPid()
{
    return qint64(::getpid());
}

qint64 TProcessTools::StartTime(qint64 pid)
{
    const QList<QByteArray> fields = StatFields(pid);
    return fields.size() > 19 ? fields.at(19).toLongLong() : 0;
}

bool TProcessTools::IsAlive(qint64 pid, qint64 startTime)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    const QList<QByteArray> fields = StatFields(pid);
    if (fields.isEmpty())
        return true;
    if (fields.at(0) == "Z" || fields.at(0) == "X")
        return false;
    return startTime == 0 || (fields.size() > 19 && fields.at(19).toLongLong() == startTime);
}
