/*
 * Keeps the recent projects as a list in memory and mirrors it to a JSON file that other instances
 * also write. Construction copies an old list file if needed, loads the option and filters its
 * paths. Each change then edits the list, writes it out and notifies the observers. Adding merges
 * in what the file holds by then, while removing overwrites it.
 */
#include "model/document/UHistoryProjectManager.h"

#include "base/core/Logger.h"
#include "base/options/UAppFolders.h"
#include "model/components/core/UVellTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const HistoryKey = "history";

// Existing files of the array, in array order, each once.
QStringList ExistingPaths(const rapidjson::Value& array)
{
    QStringList paths;
    if (!array.IsArray())
        return paths;
    for (const auto& item : array.GetArray()) {
        if (!item.IsString())
            continue;
        const QString path = QString::fromUtf8(item.GetString(), int(item.GetStringLength()));
        // The duplicate test comes first, which spares a disk lookup for repeated paths.
        if (!paths.contains(path) && QFileInfo(path).isFile())
            paths << path;
    }
    return paths;
}

void DropBeyondCap(QStringList& list)
{
    // The list is newest first, so the oldest entries go.
    while (list.size() > THistoryProjectManager::MaxCount)
        list.removeLast();
}

} // namespace

THistoryOption::THistoryOption(QString configFolder) : FConfigFolder(std::move(configFolder)) {}

QString THistoryOption::GetFileName() const
{
    return QDir(FConfigFolder).filePath(THistoryProjectManager::FileName());
}

// Parses only to validate: the bytes are returned unchanged, and the exception marks a wrong
// "history" as unreadable content.
QByteArray THistoryOption::DecodeFileContent(const QByteArray& bytes) const
{
    const rapidjson::Document document = ParseSettingsObject(SettingsTextToUtf8(bytes));
    if (document.HasMember(HistoryKey) && !document[HistoryKey].IsArray())
        throw EJsonError(QStringLiteral("\"history\" is not an array"));
    return bytes;
}

rapidjson::Value& THistoryOption::HistoryData()
{
    // StringRef stores the key without copying it, which is fine for a literal that lives as long
    // as the program.
    if (!FData.HasMember(HistoryKey))
        FData.AddMember(rapidjson::StringRef(HistoryKey), rapidjson::Value(rapidjson::kArrayType), FData.GetAllocator());
    return FData[HistoryKey];
}

THistoryProjectManager::THistoryProjectManager(const QString& configFolder)
    : FConfigFolder(configFolder.isEmpty() ? GetConfigFolder() : configFolder)
{
    // Must come before the option is created, so that the copied file is there to be loaded.
    MigrateOldFile();
    FOption = TAppOptionBase::Create<THistoryOption>(FConfigFolder);
    FHistoryList = ExistingPaths(FOption->HistoryData());
    DropBeyondCap(FHistoryList);
}

void THistoryProjectManager::MigrateOldFile() const
{
    const QDir folder(FConfigFolder);
    const QString newFile = folder.filePath(FileName());
    const QString oldFile = folder.filePath(OldFileName());
    // An existing new file is never overwritten, and the old one stays because it is copied, not
    // moved.
    if (!QFile::exists(newFile) && QFile::exists(oldFile))
        QFile::copy(oldFile, newFile);
}

// Reads the file afresh rather than the option's data, which does not show what other instances
// wrote since. Failure gives an empty list, so a merge then adds nothing.
QStringList THistoryProjectManager::LoadFile() const
{
    try {
        QFile file(FOption->GetFileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const rapidjson::Document document = ParseSettingsObject(SettingsTextToUtf8(file.readAll()));
        return document.HasMember(HistoryKey) ? ExistingPaths(document[HistoryKey]) : QStringList();
    } catch (const std::exception&) {
        return {};
    }
}

void THistoryProjectManager::AddProject(const QString& fileName)
{
    // Repeated calls for the current project neither write the file nor notify.
    if (fileName == FCurrentProjectFileName)
        return;
    FCurrentProjectFileName = fileName;
    // The demo project becomes the current one but is not listed.
    if (fileName.compare(DemoProjectFileName(), Qt::CaseInsensitive) == 0)
        return;
    if (!QFileInfo(fileName).isFile())
        return;
    // Removing first moves a known project to the front instead of listing it twice.
    FHistoryList.removeAll(fileName);
    FHistoryList.prepend(fileName);
    DropBeyondCap(FHistoryList);
    Write(true);
    Notify();
}

void THistoryProjectManager::Clean(const QString& fileName)
{
    FHistoryList.removeAll(fileName);
    // No merge here: it would read the removed path back from the file.
    Write(false);
    Notify();
}

void THistoryProjectManager::CleanAll()
{
    FHistoryList.clear();
    Write(false);
    Notify();
}

void THistoryProjectManager::SetCurrentProjectFileName(const QString& fileName)
{
    FCurrentProjectFileName = fileName;
    Notify();
}

void THistoryProjectManager::Write(bool merge)
{
    try {
        // Another running instance may have added projects since; they stay,
        // behind this instance's own.
        if (merge)
            for (const QString& path : LoadFile())
                if (!FHistoryList.contains(path))
                    FHistoryList << path;
        // The merge can exceed the cap again. With 20 entries and a new one, AddProject drops the
        // oldest, the merge brings it back from the file as the 21st, and this cuts it once more.
        DropBeyondCap(FHistoryList);
        rapidjson::Value& array = FOption->HistoryData();
        auto& allocator = FOption->Data().GetAllocator();
        array.SetArray();
        for (const QString& path : FHistoryList) {
            const QByteArray utf8 = path.toUtf8();
            // Passing the allocator copies the text into the document; utf8 is gone after each
            // turn of the loop.
            array.PushBack(rapidjson::Value(utf8.constData(), rapidjson::SizeType(utf8.size()), allocator), allocator);
        }
        // A failed save is only logged, so the list in memory stays changed and observers are
        // still notified.
        FOption->Save();
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Cannot write the recent projects: %1").arg(QString::fromUtf8(e.what())));
    }
}

void THistoryProjectManager::Notify()
{
    THistoryProjectChangeMessage message;
    FObservable.NotifyObservers(message);
}

THistoryProjectManager& HistoryProjectManager()
{
    static THistoryProjectManager manager;
    return manager;
}
