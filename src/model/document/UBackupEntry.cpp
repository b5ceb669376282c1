/*
 * Describes one project backup and converts that description to and from its two stored forms.
 * PropertyText produces the text that ReadFromArchive parses from the entry inside the archive,
 * and MakeFileName produces the name that ReadFromFileName takes apart, so each pair must change
 * together. The pages themselves are loaded separately by LoadProject, which opens the backup as a
 * document and fills the thumbnail and name lists.
 */
#include "model/document/UBackupEntry.h"

#include "base/core/Logger.h"
#include "base/options/UAppFolders.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"

#include <QFileInfo>
#include <QMap>
#include <QPainter>

const QString TBackupEntry::PropertyEntryName = QStringLiteral("Vell.property");
const QString TBackupEntry::FileExtension = QStringLiteral(".vbxbak");

namespace {

const QString PropertyTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString FileTimeFormat = QStringLiteral("yyyyMMddhhmmss");
constexpr int BackupThumbSize = 160;
constexpr int MaxNameLength = 80;

// Indexed by the enum's value, so the order must follow TBackupMode, and the loop in
// BackupModeFromName must cover the same four names.
const char* const ModeNames[] = {"bmNormal", "bmProjectCovert", "bmAdjustment", "bmSynchronize"};

QString ProjectTypeName(TVellProjectType type)
{
    return type == TVellProjectType::ptTeamProject ? QStringLiteral("ptTeamProject")
                                                   : QStringLiteral("ptPersonalProject");
}

// Anything but the team name, including a missing value, reads as a personal project.
TVellProjectType ProjectTypeFromName(const QString& name)
{
    return name == QLatin1String("ptTeamProject") ? TVellProjectType::ptTeamProject
                                                  : TVellProjectType::ptPersonalProject;
}

// A title or ID is only a part of a file name: nothing in it may lead out
// of the backup folder or break the name's "{ID}-name-time" form.
QString SafeNamePart(const QString& text, bool isID)
{
    // In an ID only letters, digits and hyphens survive, so it can't contain the "}-" that ends
    // it: "a}b" becomes "a_b". A name loses control characters and those listed below: "a/b:c"
    // becomes "a_b_c". It may keep hyphens, because the reader takes the last one as the start of
    // the time.
    QString safe;
    for (const QChar c : text) {
        const bool bad = isID ? !(c.isLetterOrNumber() || c == u'-')
                              : (c < QChar(32) || QStringLiteral("/\\:*?\"<>|").contains(c));
        safe += bad ? QChar(u'_') : c;
    }
    return safe.left(MaxNameLength);
}

QMap<QString, QString> ParseProperties(const QByteArray& text)
{
    QMap<QString, QString> values;
    for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int equal = line.indexOf(QLatin1Char('='));
        // Splits at the first equals sign, so "ProjectName=a=b" yields "a=b". Lines without a key
        // are skipped, and the first of repeated keys wins.
        if (equal > 0 && !values.contains(line.left(equal)))
            values.insert(line.left(equal), line.mid(equal + 1));
    }
    return values;
}

// The page's thumbnail; web and blank pages, and pages without one, get a
// white tile with a frame so that the list shows them all alike.
QImage PageTile(TVellPage* page, TVellPlatform platform)
{
    const QImage thumb = page->Thumb();
    if (!thumb.isNull() && platform != TVellPlatform::MtWeb && platform != TVellPlatform::MtBlank)
        return thumb;
    QImage tile(BackupThumbSize, BackupThumbSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    if (!thumb.isNull())
        painter.drawImage(0, 0, thumb);
    painter.setPen(QPen(QColor::fromRgba(0xFFE0E0E0), 2));
    // The 2-wide pen is centred on the rectangle, so insetting by 1 puts the frame on the tile's
    // outermost two pixels, 0 to 2 and 158 to 160.
    painter.drawRect(QRectF(1, 1, BackupThumbSize - 2, BackupThumbSize - 2));
    return tile;
}

} // namespace

QString BackupModeName(TBackupMode mode)
{
    return QString::fromLatin1(ModeNames[int(mode)]);
}

TBackupMode BackupModeFromName(const QString& name)
{
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(ModeNames[i]))
            return TBackupMode(i);
    return TBackupMode::bmNormal;
}

TBackupEntry::TBackupEntry(TBackupManager* projectBackup, const QString& projectID, const QString& projectName,
                           const QDateTime& backupTime, const QString& backupFilename)
    : FProjectBackup(projectBackup), FProjectID(projectID), FProjectName(projectName), FBackupTime(backupTime),
      FBackupFilename(backupFilename)
{
}

// The path can turn a stored personal type into a team one, never the reverse. The stored value
// stays as it was, and that is what PropertyText writes.
TVellProjectType TBackupEntry::ProjectType() const
{
    if (FProjectType == TVellProjectType::ptPersonalProject && !FProjectPath.isEmpty() &&
        FProjectPath.contains(TeamProjectFolder()))
        return TVellProjectType::ptTeamProject;
    return FProjectType;
}

// Refills both lists from scratch, one thumbnail and one tree path per page, so equal indexes
// belong to the same page. A failure midway clears both, leaving no partial list behind a false
// result.
bool TBackupEntry::LoadProject()
{
    Clear();
    if (!Validate())
        return false;
    try {
        TVellDocument document;
        document.SetDocumentType(TDocumentType::dtBackup);
        document.Open(FBackupFilename);
        const TVellPlatform platform = document.ProjectParam().Params.VellPlatform;
        for (TVellPage* page : document.GetAllPages()) {
            FThumbList << PageTile(page, platform);
            FNameList << page->GetTreePath(QStringLiteral("/"));
        }
        return true;
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error("Backup load project error. " + QString::fromUtf8(e.what()));
        Clear();
        return false;
    }
}

// Copies the description only; the copy starts without thumbnails and page names until its own
// LoadProject runs.
std::unique_ptr<TBackupEntry> TBackupEntry::Clone() const
{
    auto copy = std::make_unique<TBackupEntry>(FProjectBackup, FProjectID, FProjectName, FBackupTime, FBackupFilename);
    copy->FProjectPath = FProjectPath;
    copy->FBackupMode = FBackupMode;
    copy->FProjectType = FProjectType;
    return copy;
}

void TBackupEntry::Clear()
{
    FThumbList.clear();
    FNameList.clear();
}

bool TBackupEntry::Validate() const
{
    return QFileInfo(FBackupFilename).isFile();
}

// ---- Stored forms.

QByteArray TBackupEntry::PropertyText() const
{
    // The odd blank after a time with a time of day is what older readers
    // of this entry expect.
    QString time = FBackupTime.toString(PropertyTimeFormat);
    if (FBackupTime.time() != QTime(0, 0))
        time += QLatin1Char(' ');
    const QList<QPair<QString, QString>> lines = {{QStringLiteral("ProjectName"), FProjectName},
                                                  {QStringLiteral("ProjectID"), FProjectID},
                                                  {QStringLiteral("BackupMode"), BackupModeName(FBackupMode)},
                                                  {QStringLiteral("BackupTime"), time},
                                                  {QStringLiteral("ProjectPath"), FProjectPath},
                                                  {QStringLiteral("ProjectType"), ProjectTypeName(FProjectType)}};
    QByteArray text;
    for (const auto& [name, value] : lines)
        text += (name + QLatin1Char('=') + value).toUtf8() + "\r\n";
    return text;
}

// Returns null if the archive can't be read, fails the format check or has no property entry.
// Missing keys are tolerated: they give empty strings, normal mode and a personal project.
std::unique_ptr<TBackupEntry> TBackupEntry::ReadFromArchive(const QString& fileName, TBackupManager* owner)
{
    QByteArray text;
    try {
        TZipFileEx zip;
        zip.Open(fileName, TZipMode::zmRead);
        if (!TProjectManager::ValidateFileFormat(zip) || zip.IndexOf(PropertyEntryName) < 0)
            return nullptr;
        text = zip.Read(PropertyEntryName);
    } catch (const std::exception&) {
        return nullptr;
    }
    const QMap<QString, QString> values = ParseProperties(text);
    // Trimming drops the blank PropertyText may append, which the exact format would reject.
    QDateTime time = QDateTime::fromString(values.value(QStringLiteral("BackupTime")).trimmed(), PropertyTimeFormat);
    if (!time.isValid())
        time = QDateTime::currentDateTime();
    auto entry = std::make_unique<TBackupEntry>(owner, values.value(QStringLiteral("ProjectID")),
                                                values.value(QStringLiteral("ProjectName")), time, fileName);
    entry->FProjectPath = values.value(QStringLiteral("ProjectPath"));
    entry->FBackupMode = BackupModeFromName(values.value(QStringLiteral("BackupMode")));
    entry->FProjectType = ProjectTypeFromName(values.value(QStringLiteral("ProjectType")));
    return entry;
}

// "{12-3}-My-App-20240501093000.vbxbak" gives ID "12-3", name "My-App" and 1 May 2024 at midnight:
// only the first 8 digits of the time are used. An unreadable date becomes the current time, and a
// name without the "{ID}-" start returns null. Path, mode and type aren't in the name, so they
// keep their defaults.
std::unique_ptr<TBackupEntry> TBackupEntry::ReadFromFileName(const QString& fileName, TBackupManager* owner)
{
    const QString name = QFileInfo(fileName).fileName();
    const QString base = name.left(name.lastIndexOf(QLatin1Char('.')));
    const int idEnd = base.indexOf(QLatin1String("}-"));
    if (!base.startsWith(QLatin1Char('{')) || idEnd < 0)
        return nullptr;
    const QString id = base.left(idEnd).remove(QLatin1Char('{'));
    const QString rest = base.mid(idEnd + 2);
    // With no hyphen this is -1, so the whole rest is tried as a date and also kept as the name.
    const int timeStart = rest.lastIndexOf(QLatin1Char('-'));
    const QDate date = QDate::fromString(rest.mid(timeStart + 1).left(8), QStringLiteral("yyyyMMdd"));
    const QDateTime time = date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime::currentDateTime();
    return std::make_unique<TBackupEntry>(owner, id, timeStart < 0 ? rest : rest.left(timeStart), time, fileName);
}

QString TBackupEntry::MakeFileName(const QString& projectID, const QString& projectName, const QDateTime& time)
{
    return "{" + SafeNamePart(projectID, true) + "}-" + SafeNamePart(projectName, false) + "-" +
           time.toString(FileTimeFormat) + FileExtension;
}

QString TBackupEntry::TeamProjectFolder()
{
    return GetDataFolder() + QStringLiteral("/enterprise");
}
