#pragma once
// A team project's archive as a personal project's: a new project ID, no
// team data, and none of the deleted nodes a team project keeps for
// synchronising. The backups of team projects and the exports of team
// projects to personal files both go through here.
#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;
class TZipFileEx;

class TPersonalArchive {
public:
    // Rewrites the archive's index in place; errors raise.
    static void StripTeamProjectInfo(TZipFileEx& zip);
    static void StripTeamProjectInfo(QIODevice& stream);
    // A team archive becomes a personal one, any other bytes stay as they
    // are; errors raise. Only the index is written anew: every other entry
    // keeps the bytes it is stored with.
    static void ExportAsPersonalProject(QByteArray& bytes);
    // The same without raising: the personal archive, checked to hold what
    // opening it as a project needs (an index, at least one page, the content
    // of every page and master the index names), or nothing for anything else.
    static std::optional<QByteArray> PersonalCopy(const QByteArray& bytes);
    // A team project file written as a personal project file: converted and
    // checked in memory, then written through a temporary file, so that a
    // failure leaves any file of the target's name as it was. False on any
    // failure.
    static bool WritePersonalFile(const QString& teamFile, const QString& target);
};
