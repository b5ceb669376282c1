// Save, Save As and reload of the project manager.
#include "model/document/UProjectManager.h"

#include "base/core/FileUtils.h"
#include "base/core/WholeFile.h"
#include "base/web/UURLHelper.h"
#include "base/web/UVellLoggers.h"
#include "base/core/Logger.h"
#include "base/utils/UFileDialogService.h"
#include "base/utils/UGlobalTypes.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UAlert.h"
#include "base/texts/UFileReplace.h"
#include "base/texts/UMessageID.h"
#include "model/document/UArchiveOverlayStrategy.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UWrittenProjectCheck.h"
#include "model/document/UZipFileEx.h"
#include "platform/rtl/TSafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void LogSaveInfo(const QString& text)
{
    TLogger::GetInstance()->Info(text);
}

void LogSaveError(const QString& text)
{
    TLogger::GetInstance()->Error(text);
}

// The image about to be written must open as the project does at once
// (WrittenProjectCheck), every page of the project found in it. Its pages
// are not parsed: each new one got its CRC from the bytes it was compressed
// from, each copied one was checked against its CRC on the way, and the
// untouched ones are the bytes the file already held.
void VerifyArchiveImage(const QByteArray& image, const QStringList& contentEntries)
{
    WrittenProjectCheck::CheckOpensAsProject(image, contentEntries);
}

uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes.at(at + i));
    return value;
}

// Where the central directory of an image we wrote starts: the end record
// is the one whose comment reaches the end of the image exactly and whose
// directory ends where it begins (a comment may hold the record's
// signature too).
qsizetype CentralDirectoryStart(const QByteArray& image)
{
    static const QByteArray signature("PK\x05\x06", 4);
    constexpr qsizetype endRecordSize = 22;
    for (qsizetype at = image.lastIndexOf(signature); at >= 0; at = at > 0 ? image.lastIndexOf(signature, at - 1) : -1) {
        if (at + endRecordSize > image.size() ||
            at + endRecordSize + qsizetype(LittleEndian(image, at + 20, 2)) != image.size())
            continue;
        const qsizetype start = qsizetype(LittleEndian(image, at + 16, 4));
        if (start + qsizetype(LittleEndian(image, at + 12, 4)) == at)
            return start;
    }
    throw EPlainError(QStringLiteral("The written project has no end record."));
}

// The file must hold the image that was checked. Only its tail is read
// back: the central directory and end record, which give every entry's
// place, size and CRC, must come back as the writer made them, in a file of
// the image's size. The entries' bytes need no second look: each copied one
// was checked against its CRC on the way and each new one got its CRC from
// the bytes it was compressed from.
void VerifyWrittenFile(QFileDevice& file, const QByteArray& image)
{
    const qsizetype directory = CentralDirectoryStart(image);
    const auto differs = [&file] {
        throw EProjectFileError(QStringLiteral("The written file differs from the project: ") + file.fileName(), EIO);
    };
    if (file.size() != image.size() || !file.seek(directory))
        differs();
    const QByteArray tail = file.read(image.size() - directory);
    if (tail.size() != image.size() - directory ||
        std::memcmp(tail.constData(), image.constData() + directory, size_t(tail.size())) != 0)
        differs();
}

const QString ProjectExtension = QStringLiteral(".vd");

// A save writes beside its target into a hidden file ".<name>.XXXXXX"
// (Rtl::TSafeFile), six letters or digits taking the place of the Xs.

// The file a save of target replaces: a link is followed to the file it names.
QFileInfo SaveTargetInfo(const QString& target)
{
    const QFileInfo info(target);
    return QFileInfo(info.isSymLink() ? info.symLinkTarget() : target);
}

bool IsFolderEntry(const QString& name)
{
    return name.endsWith(QLatin1Char('/'));
}

// Another zip tool may have stored names without the UTF-8 flag, entries
// for folders (as "zip -r" does), which a project has none of, or one name
// twice. Updated in place, such an archive would keep those names and take
// new ones in the old code page, keep the folders a written archive never
// holds, and replace only the first of two equal names, so that the second,
// never read before, would be the one read next time. It is written anew:
// every name in UTF-8, once, no folder entries.
bool IsWrittenAsOurs(const TZipFileEx& zip)
{
    if (!zip.UTF8Support())
        return false;
    QSet<QString> seen;
    seen.reserve(zip.FileCount());
    for (int i = 0; i < zip.FileCount(); ++i) {
        // A folder's name ends in a slash in UTF-8 and in the old code page alike.
        if (zip.GetFileInfo(i).FileName.endsWith('/'))
            return false;
        const QString key = TZipFileEx::NameKey(zip.GetFileName(i));
        if (seen.contains(key))
            return false;
        seen.insert(key);
    }
    return true;
}

bool IsWrittenAsOurs(QIODevice& stream)
{
    try {
        TZipFileEx zip;
        zip.Open(&stream, TZipMode::zmRead);
        const bool ours = IsWrittenAsOurs(zip);
        zip.Close();
        return ours;
    } catch (const std::exception&) {
        return false;
    }
}

// An image a save can merge into: a project archive written as ours. Its
// directory is read once for both answers; each reading is a pass over
// every entry of a large project.
bool IsMergeableImage(QIODevice& stream)
{
    try {
        if (!stream.seek(0))
            return false;
        TZipFileEx zip;
        zip.Open(&stream, TZipMode::zmRead);
        const bool mergeable = TProjectManager::ValidateFileFormat(zip) && IsWrittenAsOurs(zip);
        zip.Close();
        return mergeable;
    } catch (const std::exception&) {
        return false;
    }
}

// Only the names and headers change: every file entry keeps its compressed
// bytes, checked against its CRC on the way, so a damaged entry fails the
// save instead of being passed on. The pictures the document could not read
// and keeps as they are stored (unread) go on unchecked. Of equal names only
// the first, the one every open read, is kept.
QByteArray AsWrittenByUs(const QByteArray& image, const QStringList& unread)
{
    QBuffer in;
    in.setData(image);
    in.open(QIODevice::ReadOnly);
    TZipFileEx source;
    source.Open(&in, TZipMode::zmRead);
    QByteArray rewritten;
    rewritten.reserve(image.size() + image.size() / 8);
    QBuffer out(&rewritten);
    out.open(QIODevice::ReadWrite);
    TZipFileEx target;
    target.Open(&out, TZipMode::zmWrite);
    QSet<QString> written;
    for (int i = 0; i < source.FileCount(); ++i) {
        const QString name = source.GetFileName(i);
        if (IsFolderEntry(name) || written.contains(TZipFileEx::NameKey(name)))
            continue;
        written.insert(TZipFileEx::NameKey(name));
        if (unread.contains(name, Qt::CaseInsensitive))
            target.AddRaw(source.ReadRaw(i), name);
        else
            target.CopyEntry(source, i);
    }
    target.SetComment(source.Comment());
    target.Close();
    source.Close();
    return rewritten;
}

// The archive entries of the pictures the document could not read.
QStringList UnreadImageEntries(TVellDocument& document)
{
    QStringList entries;
    for (const QString& key : document.ImageList().Keys())
        if (const TImageCacheEntityPtr entity = document.ImageList().GetItems(key); entity && entity->Unread)
            entries << TVellDocument::ImageFolder + QLatin1Char('/') + key;
    return entries;
}

void CollectModified(TVellAbstractNode* node, TVellNodeList& modified)
{
    if (node->IsModified())
        modified << node;
    for (TVellAbstractNode* child : node->AllNodeItems())
        CollectModified(child, modified);
}

// Routes the document's archive access through another strategy for as long
// as it lives; the document's own comes back whatever a write throws.
class TStrategyRoute {
public:
    TStrategyRoute(TVellDocument& document, std::shared_ptr<IDocumentStrategy> through)
        : FDocument(document), FOwn(document.ReplaceDocumentStrategy(std::move(through)))
    {
    }
    ~TStrategyRoute() { FDocument.ReplaceDocumentStrategy(FOwn); }
    TStrategyRoute(const TStrategyRoute&) = delete;
    TStrategyRoute& operator=(const TStrategyRoute&) = delete;

private:
    TVellDocument& FDocument;
    std::shared_ptr<IDocumentStrategy> FOwn;
};

} // namespace

// What a save clears in the document, kept until the file is safely written:
// if it is not, the document gets it back and the next save redoes the work.
struct TProjectManager::TUnsavedState {
    TVellNodeList Modified;
    QStringList RemoveItems;

    explicit TUnsavedState(TVellDocument& document) : RemoveItems(document.RemoveItems())
    {
        for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(document.MainModule()),
                                        static_cast<TVellAbstractNode*>(document.TrashModule()),
                                        static_cast<TVellAbstractNode*>(document.MasterModule())})
            CollectModified(root, Modified);
    }

    void Restore(TVellDocument& document) const
    {
        document.RestoreBeforeSaveNodeModified();
        document.SuspendNotification();
        for (TVellAbstractNode* node : Modified) {
            node->SetIsModified(true);
            node->SetIsSpecialModified(true);
        }
        for (const QString& id : RemoveItems)
            if (!document.RemoveItems().contains(id))
                document.RemoveItems() << id;
        document.RestartNotification();
    }
};

// ---- Writing a file.

void TProjectManager::WriteFileSafely(const QString& target, const QByteArray& bytes, const TSaveStageHook& hook,
                                      const QStringList& contentEntries)
{
    const auto stage = [&hook](TProjectSaveStage s) {
        if (hook)
            hook(s);
    };
    Rtl::TSafeFile file(target);
    const auto fail = [&file] { throw EProjectFileError(file.ErrorString(), file.SystemError()); };
    VerifyArchiveImage(bytes, contentEntries);
    // Flushed once, by the commit before the rename: what is read back
    // below comes from the same pages either way.
    if (!file.Open() || !file.Write(bytes))
        fail();
    stage(TProjectSaveStage::ssTempFileWritten);
    VerifyWrittenFile(file.Device(), bytes);
    stage(TProjectSaveStage::ssTempFileVerified);
    stage(TProjectSaveStage::ssRenaming);
    if (!file.Commit())
        fail();
}

// Temporary files of saves that were cut short (a crash, a power cut) would
// stay beside the project for ever. Only regular files named as our own are
// removed; a link of such a name is left alone, never followed.
int TProjectManager::RemoveStaleSaveFiles(const QString& target)
{
    const QFileInfo targetInfo = SaveTargetInfo(target);
    const QRegularExpression ownName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape("." + targetInfo.fileName() + ".") + QStringLiteral("[A-Za-z0-9]{6}")));
    int removed = 0;
    const QFileInfoList entries =
        QDir(targetInfo.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!ownName.match(entry.fileName()).hasMatch())
            continue;
        struct stat status {};
        const QByteArray path = QFile::encodeName(entry.absoluteFilePath());
        if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
        else
            LogSaveError("Cannot remove the temporary file " + entry.absoluteFilePath() + ": " +
                     QString::fromLocal8Bit(strerror(errno)));
    }
    if (removed > 0)
        LogSaveInfo(QStringLiteral("Removed %1 temporary file(s) of an interrupted save beside %2").arg(removed).arg(target));
    return removed;
}

void TProjectManager::RestoreUnsaved(const TUnsavedState& unsaved)
{
    unsaved.Restore(*FDocument);
    // The flags came back quietly; the tree and the window still need to hear.
    if (Display())
        Display()->UpdatePageModified(FDocument->MainModule());
    FEventsAdapter->DoProjectModifiedChangeEvent();
}

void TProjectManager::StageReached(TProjectSaveStage stage) const
{
    if (FSaveStageHook)
        FSaveStageHook(stage);
}

// The target holds the project now, so the project is bound to it whatever
// follows: staying bound to the old file would call that file saved. The
// image just written stays what later saves start from; the file is only
// compared with it. When the file no longer holds it, every change counts
// as unsaved again, so that the next save writes it all to the new file.
void TProjectManager::BindToWrittenFile(const QString& target, const TUnsavedState& unsaved)
{
    try {
        StageReached(TProjectSaveStage::ssReplaced);
        QFile written(target);
        if (!FMemoryStream || !written.open(QIODevice::ReadOnly))
            throw EProjectFileError(QStringLiteral("Cannot read the written file ") + target, EIO);
        VerifyWrittenFile(written, *FMemoryStream);
        FFileName = target;
    } catch (...) {
        FFileName = target;
        FMemoryStream.reset();
        RestoreUnsaved(unsaved);
        FDocument->SetIsModified(true);
        throw;
    }
}

// The archive image of the document: the last image updated with what
// changed, or, when that is not possible, a new image of everything.
void TProjectManager::WriteDocumentToFile(const QString& target, bool incremental)
{
    const TUnsavedState unsaved(*FDocument);
    if (incremental && WriteChangesStreamed(target, unsaved)) {
        FDocument->KeepStoredArchive(*FMemoryStream);
        RemoveStaleSaveFiles(target);
        return;
    }
    FMemoryStream = std::make_unique<QByteArray>(WriteDocumentImage(incremental));
    try {
        StageReached(TProjectSaveStage::ssArchiveImageWritten);
        WriteFileSafely(target, *FMemoryStream, FSaveStageHook, FDocument->ContentEntryNames());
    } catch (...) {
        RestoreUnsaved(unsaved);
        throw;
    }
    FDocument->KeepStoredArchive(*FMemoryStream);
    RemoveStaleSaveFiles(target);
}

// A save after a few edits should cost about what copying the file costs:
// the document writes its changes aside, then the new image is merged from
// the last one (untouched entries copied still compressed) and the changed
// entries, and written once. The last image stays as it was until the new file has replaced
// the old one, so a failure at any point leaves both the file and the image
// of the last save, and the document's flags say what is still unsaved.
bool TProjectManager::WriteChangesStreamed(const QString& target, const TUnsavedState& unsaved)
{
    if (!FMemoryStream)
        return false;
    QBuffer last;
    last.setData(*FMemoryStream); // shares the bytes, which are only read
    last.open(QIODevice::ReadOnly);
    if (!IsMergeableImage(last))
        return false;
    const auto overlay = std::make_shared<TArchiveOverlayStrategy>();
    try {
        const TStrategyRoute route(*FDocument, overlay);
        FDocument->Write(last, false, true);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Warn("Streamed save failed, writing the image: " + QString::fromUtf8(e.what()));
        return false;
    }
    try {
        StageReached(TProjectSaveStage::ssArchiveImageWritten);
        FMemoryStream = std::make_unique<QByteArray>(StreamMerged(target, *overlay, last));
    } catch (...) {
        RestoreUnsaved(unsaved);
        throw;
    }
    return true;
}

// The merged archive, built in memory and checked, goes into a temporary
// file beside the target in one write, whose directory is read back and
// compared before the file is put in place; returns the bytes the file now
// holds, which are the image the next save starts from.
QByteArray TProjectManager::StreamMerged(const QString& target, const TArchiveOverlayStrategy& changes,
                                         QIODevice& last) const
{
    QByteArray image;
    // The copied entries keep their size; the changed ones rarely add more
    // than a little.
    image.reserve(qsizetype(last.size() + last.size() / 16 + 65536));
    {
        QBuffer out(&image);
        out.open(QIODevice::ReadWrite);
        changes.WriteMerged(last, out, [this] { StageReached(TProjectSaveStage::ssEntriesCopied); });
    }
    VerifyArchiveImage(image, FDocument->ContentEntryNames());
    Rtl::TSafeFile file(target);
    const auto fail = [&file] { throw EProjectFileError(file.ErrorString(), file.SystemError()); };
    // Flushed once, by the commit before the rename.
    if (!file.Open() || !file.Write(image))
        fail();
    StageReached(TProjectSaveStage::ssTempFileWritten);
    VerifyWrittenFile(file.Device(), image);
    StageReached(TProjectSaveStage::ssTempFileVerified);
    StageReached(TProjectSaveStage::ssRenaming);
    if (!file.Commit())
        fail();
    return image;
}

QByteArray TProjectManager::WriteDocumentImage(bool incremental)
{
    if (incremental && FMemoryStream) {
        QByteArray image = *FMemoryStream;
        QBuffer buffer(&image);
        buffer.open(QIODevice::ReadWrite);
        if (ValidateFileFormat(&buffer)) {
            // A file another tool wrote is rewritten entry by entry, each
            // checked on the way; one damaged page must not make every save
            // fail. Like Save As, the whole write below then keeps that page
            // as it was stored and writes the rest anew.
            try {
                if (!IsWrittenAsOurs(buffer)) {
                    buffer.close();
                    image = AsWrittenByUs(image, UnreadImageEntries(*FDocument));
                    buffer.open(QIODevice::ReadWrite);
                }
                FDocument->Write(buffer, false, true);
                return image;
            } catch (const std::exception& e) {
                TLogger::GetInstance()->Warn("Incremental save failed, writing everything: " +
                                             QString::fromUtf8(e.what()));
            }
        }
    }
    QByteArray image;
    QBuffer buffer(&image);
    buffer.open(QIODevice::ReadWrite);
    FDocument->Write(buffer, true, true);
    return image;
}

// ---- Save.

bool TProjectManager::Save()
{
    return DoSave(TProjectSaveStorageType::sstNormal);
}

bool TProjectManager::SaveAs()
{
    return DoSaveAs(TProjectSaveStorageType::sstNormal);
}

bool TProjectManager::DoSave(TProjectSaveStorageType storageType)
{
    LogSaveInfo("project Save. Filename: " + FFileName);
    if (CanSaveAs())
        return DoSaveAs(storageType);
    // A personal project whose file could not be written when it was opened
    // is saved elsewhere; a team project's file has its one place.
    if (FOpenedWriteProtected && IsFileWriteProtected() && !IsTeamProject()) {
        if (!DoSaveAs(storageType))
            return false;
        FOpenedWriteProtected = false;
        return true;
    }
    if (!CanSaveNow())
        return false;
    try {
        SaveInPlace(storageType);
        if (CurrentProjectType() == TVellProjectType::ptTeamProject)
            MoveTeamFileIfRenamed();
        return true;
    } catch (...) {
        ReportSaveError(std::current_exception(), QStringLiteral("TProjectManager.Save"));
        return false;
    }
}

void TProjectManager::SaveInPlace(TProjectSaveStorageType storageType)
{
    if (!CanSaveNow())
        return;
    SetWorkerStatus(TWorkerStatus::psSaving);
    FEventsAdapter->DoProjectSaveEvent(TProjectSaveEvent::evtBeforeSave, storageType);
    Display()->BeforeSave();
    const auto finish = [this, storageType] {
        if (Display())
            Display()->AfterSave();
        FEventsAdapter->DoProjectSaveEvent(TProjectSaveEvent::evtAfterSave, storageType);
        if (FWorkerStatus == TWorkerStatus::psSaving)
            SetWorkerStatus(TWorkerStatus::psNormal);
    };
    try {
        // The document now matches the new image, so the image is kept even
        // when the file cannot be written: the next save writes it whole.
        WriteDocumentToFile(FFileName, true);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TProjectManager::MoveFileTo(const QString& newFileName, const QByteArray& bytes)
{
    const QString oldFileName = FFileName;
    WriteFileSafely(newFileName, bytes);
    DeleteFileSafe(oldFileName, true);
    FFileName = newFileName;
    HistoryProjectManager().AddProject(FFileName);
    FEventsAdapter->DoProjectAfterSaveAs(oldFileName);
}

void TProjectManager::MoveTeamFileIfRenamed()
{
    const QString title = FDocument->ProjectParam().Title;
    if (FTeamService->GetFileTitleName(FFileName) == title || !FMemoryStream)
        return;
    const QString path = FTeamService->MakeFilePath(title, ID(), FDocument->EnterpriseParams().SyncID());
    if (!path.isEmpty() && path != FFileName)
        MoveFileTo(path, *FMemoryStream);
}

// ---- Save As.

bool TProjectManager::DoSaveAs(TProjectSaveStorageType storageType)
{
    LogSaveInfo("project SaveAs. Filename: " + FFileName);
    try {
        const bool isTeam = CurrentProjectType() == TVellProjectType::ptTeamProject;
        QString target;
        if (isTeam && FDocument)
            target = FTeamService->MakeFilePath(FDocument->ProjectParam().Title, ID(),
                                                FDocument->EnterpriseParams().SyncID());
        else if (!isTeam)
            target = AskSaveAsTarget();
        if (target.isEmpty())
            return false;
        if (!IsValidFileName(QFileInfo(target).completeBaseName(), false)) {
            FPromptAlert->Alert(MessageText(TVellMessageID::msgEnterpriseProjectTreeRenameInvalid));
            return false;
        }
        if (!CanWork())
            return false;
        if (!isTeam && !ConfirmReplace(target))
            return false;
        const QString oldFileName = FFileName;
        if (!FEventsAdapter->DoProjectBeforeSaveAs(target))
            return false;
        try {
            SaveProjectToFile(target, storageType);
        } catch (...) {
            FEventsAdapter->DoProjectAfterSaveAs(oldFileName);
            throw;
        }
        FEventsAdapter->DoProjectAfterSaveAs(oldFileName);
        return true;
    } catch (...) {
        ReportSaveError(std::current_exception(), QStringLiteral("TProjectManager.SaveAs"));
        return false;
    }
}

QString TProjectManager::AskSaveAsTarget()
{
    const QString title = Name().isEmpty() || !FDocument ? GetDefaultProjectName() : FDocument->MainModule()->Title();
    // A new project starts in the user's documents, a saved one beside its
    // file: never in whatever folder the program was started from.
    const QString folder = FFileName.isEmpty() ? DocumentsFolder() : QFileInfo(FFileName).absolutePath();
    QString name = FileDialogService().GetSaveFileName(QDir(folder).filePath(title + ProjectExtension),
                                                        MessageText(TVellMessageID::msgFileFilterProject) + QStringLiteral(" (*.vd)"));
    if (name.trimmed().isEmpty())
        return {};
    name = ExpandPathFromDocuments(name);
    if (!name.endsWith(ProjectExtension, Qt::CaseInsensitive))
        name += ProjectExtension;
    return name;
}

// Asked after the extension is added, so the question is about the file
// that would really be replaced.
bool TProjectManager::ConfirmReplace(const QString& target)
{
    return QFileInfo(target) == QFileInfo(FFileName) || MayReplaceFile(target);
}

void TProjectManager::SaveProjectToFile(const QString& target, TProjectSaveStorageType storageType)
{
    if (!CanWork() && FWorkerStatus != TWorkerStatus::psOpening)
        return;
    SetBackupTimerEnabled(false);
    SetWorkerStatus(TWorkerStatus::psSaving);
    FEventsAdapter->DoProjectSaveEvent(TProjectSaveEvent::evtBeforeSave, storageType);
    if (Display())
        Display()->BeforeSave();
    const bool isUpgrade = storageType == TProjectSaveStorageType::sstProjectUpgrade;
    const QString oldTitle = FDocument->MainModule()->Title();
    const QString old228 = FDocument->ProjectParam().Filename_2_2_8_version;
    std::unique_ptr<TUnsavedState> unsaved;
    const auto finish = [this, storageType] {
        if (Display())
            Display()->AfterSave();
        FEventsAdapter->DoProjectSaveEvent(TProjectSaveEvent::evtAfterSave, storageType);
        if (FWorkerStatus == TWorkerStatus::psSaving)
            SetWorkerStatus(TWorkerStatus::psNormal);
        SetBackupTimerEnabled(true);
    };
    try {
        ForceFileDirectory(target);
        if (!isUpgrade) {
            const bool isTeam = CurrentProjectType() == TVellProjectType::ptTeamProject;
            FDocument->MainModule()->SetTitle(isTeam ? FDocument->ProjectParam().Title.trimmed()
                                                     : QFileInfo(target.trimmed()).completeBaseName().trimmed());
            FDocument->ProjectParam().Filename_2_2_8_version.clear();
        }
        unsaved = std::make_unique<TUnsavedState>(*FDocument);
        WriteDocumentToFile(target, false);
    } catch (...) {
        // The project stays bound to its old file, so it keeps its old title.
        if (!isUpgrade && FDocument) {
            FDocument->MainModule()->SetTitle(oldTitle);
            FDocument->ProjectParam().Filename_2_2_8_version = old228;
        }
        finish();
        throw;
    }
    try {
        BindToWrittenFile(target, *unsaved);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (!isUpgrade)
        HistoryProjectManager().AddProject(FFileName);
}

// ---- Reporting.

void TProjectManager::ReportSaveError(const std::exception_ptr& error, const QString& module)
{
    QString text;
    const auto bySystemError = [&](int systemError, const QString& ownText) {
        switch (GetLastErrorType(systemError)) {
        case TLastErrorType::ertPermissionError:
            text = MessageText(TVellMessageID::msgProjectSaveErrorByPermission);
            break;
        case TLastErrorType::ertIsBeingUsed:
            text = MessageText(TVellMessageID::msgProjectSaveErrorByIsBeingUsed);
            break;
        case TLastErrorType::ertNotEnoughDiskSpace:
            text = MessageText(TVellMessageID::msgProjectSaveErrorByNotEnoughDiskSpace);
            break;
        case TLastErrorType::ertOutOfMemory:
            text = MessageText(TVellMessageID::msgProjectSaveErrorByOutOfMemory);
            break;
        case TLastErrorType::ertOther:
            TVellLogger::PostReport(ownText, module, FFileName);
            LogSaveError(module + " " + ownText);
            TAlert::Ok(MessageText(TVellMessageID::msgProjectSaveError), MessageText(TVellMessageID::msgScanViewHelp),
                       TURLHelper::SiteURL + QStringLiteral("/support/question/28"), QString());
            return;
        }
        TVellLogger::PostReport(text, module, FFileName);
    };
    try {
        std::rethrow_exception(error);
    } catch (const EIngoreInfoError& e) {
        text = e.Message();
    } catch (const EKarvexError& e) {
        text = e.Message();
        TVellLogger::PostReport(text, module, FFileName);
    } catch (const EProjectFileError& e) {
        bySystemError(e.SystemError(), e.Message());
    } catch (const std::bad_alloc&) {
        bySystemError(ENOMEM, QStringLiteral("out of memory"));
    } catch (const std::exception& e) {
        bySystemError(0, QString::fromUtf8(e.what()));
    } catch (...) {
        bySystemError(0, QStringLiteral("UnKnown Error."));
    }
    if (!text.isEmpty()) {
        LogSaveError(text);
        FPromptAlert->Alert(text);
    }
}

// ---- Reload.

bool TProjectManager::ReloadProject()
{
    try {
        ReloadProjectThrowException(true);
        return true;
    } catch (const std::exception& e) {
        TVellLogger::PostReport(QString::fromUtf8(e.what()), QStringLiteral("TProjectManager.ReloadProject"),
                                FFileName);
        FPromptAlert->Alert(MessageText(TVellMessageID::msgProjectReloadError));
        return false;
    }
}

void TProjectManager::ReloadProjectThrowException(bool forceBackup)
{
    if (CanSaveAs())
        return;
    FEventsAdapter->DoProjectPageChangeEvent(Display() ? Display()->GetCurrentOpenPage() : nullptr,
                                             TPageChangeMode::PmOnlySave);
    if (!forceBackup) {
        // Without a backup the file was replaced underneath the project (a
        // merge, a restored backup): the pages in memory are out of date and
        // must neither stay open nor be saved over the file when the reload
        // fails.
        try {
            DoReopenProject();
        } catch (...) {
            DropOutdatedProject();
            throw;
        }
        return;
    }
    if (!FBackupManager || !FBackupManager->BackupNow()) {
        FPromptAlert->Alert(MessageText(TVellMessageID::msgProjectReloadErrorByFailedBackup));
        return;
    }
    // The reopen replaces the backup manager; the one holding the safety
    // backup is kept aside until the reopen is known to have worked.
    std::unique_ptr<IProjectBackupManager> safety = std::move(FBackupManager);
    safety->SetTimerEnabled(false);
    try {
        DoReopenProject();
    } catch (...) {
        // Without a backup to go back to, the caller must hear of the failure.
        if (!safety->RestoreProject())
            throw;
    }
}

void TProjectManager::DropOutdatedProject()
{
    if (!FDocument)
        return;
    FEventsAdapter->DoProjectClearCurrentPageEvent();
    ClearProject();
}

void TProjectManager::DoReopenProject()
{
    FEventsAdapter->DoProjectReloadEvent(TProjectReloadEvent::evtBeforeReload);
    const auto after = [this] { FEventsAdapter->DoProjectReloadEvent(TProjectReloadEvent::evtAfterReload); };
    try {
        const bool isTeam = CurrentProjectType() == TVellProjectType::ptTeamProject;
        if (isTeam && FDocument && FMemoryStream) {
            // The name follows the title and the sync ID: after the first
            // upload the file takes the sync ID it was given.
            const QString path = FTeamService->MakeFilePath(FDocument->ProjectParam().Title, ID(),
                                                            FDocument->EnterpriseParams().SyncID());
            // The file on disk moves, not the image of the last save: a
            // synchronisation may have written the file since.
            if (!path.isEmpty() && !QFileInfo::exists(path))
                MoveFileTo(path, ReadWholeFile(FFileName, [](const QString& name, const QString& reason) {
                               throw EPlainError(QStringLiteral("Cannot read %1: %2").arg(name, reason));
                           }));
        }
        QObject* parent = Display() ? Display()->GetParent() : FPanelParent.data();
        QObject* masterParent = Masters() ? Masters()->GetParent() : FMasterPanelParent.data();
        std::unique_ptr<TTrashDisplayMemento> trashState =
            TrashDisplay() ? TrashDisplay()->SaveStateToMemento() : nullptr;
        if (Display())
            Display()->UpdateLastOpenPage();
        DoOpenProject(parent, masterParent, true, FFileName);
        if (TrashDisplay() && trashState)
            TrashDisplay()->RestoreStateByMemento(trashState.get());
    } catch (...) {
        after();
        throw;
    }
    after();
}
