/*
 * Writes selected components with their pictures into a zip archive and reads such archives back
 * into the page. Export packs the selection as an XML sheet, moves each picture file into the
 * archive and replaces its path in the sheet by the entry's name; import checks the archive, keeps
 * the pictures in the image cache and turns the names back into paths before the components are
 * created. ExportFragment and ImportFragment are the outer layer with dialogs and messages, while
 * ExportToFile and ImportFromFile do the work and report failures by throwing.
 */
#include "ui/editor/UComFragment.h"
#include "ui/editor/UCanvasClipboard.h"

#include "base/web/UVellLoggers.h"
#include "base/core/Logger.h"
#include "base/utils/UFileDialogService.h"
#include "base/texts/UAlert.h"
#include "base/texts/UFileReplace.h"
#include "base/texts/UMessageID.h"
#include "model/document/UImageCacheStore.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellDocumentUpgrade.h"
#include "model/document/UZipFileEx.h"
#include "platform/rtl/TSafeFile.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"
#include "model/components/core/UComSheetPacker.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerCopyPaste.h"
#include "ui/editor/UVellPageWorkerContent.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>
#include <QVersionNumber>

#include <sstream>

// These names are part of the file format: import looks up the index and the pictures by them, so
// changing one makes existing fragments unreadable.
const QString TComFragment::PictureFolder = QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA");
const QString TComFragment::PreviewFolder = QStringLiteral("9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E");
const QString TComFragment::IndexEntry = QStringLiteral("index.xml");
// The highest version import accepts; a fragment with a higher one is refused.
const QString TComFragment::FragmentVersion = QStringLiteral("5.0");
const QString TComFragment::FragmentExtension = QStringLiteral(".cx");

namespace {

// Archives larger than this when unpacked are refused: a fragment holds a
// few components and their pictures.
constexpr qint64 FragmentMaxUnpackedBytes = qint64(512) * 1024 * 1024;

QString FragmentFilter()
{
    return QStringLiteral("(*.cx)");
}

QString FragmentXmlText(const pugi::xml_document& doc, bool indented)
{
    std::ostringstream out;
    // The bar binds tighter than the question mark, so the indented form keeps the XML declaration
    // and only the raw form drops it.
    doc.save(out, "  ", indented ? pugi::format_indent : pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

std::vector<pugi::xml_node> FragmentUrlElements(pugi::xml_node root)
{
    // The nodes are handles into the document, so setting their text changes the document itself;
    // they must not outlive it. URL elements without text name no picture and are left out.
    std::vector<pugi::xml_node> found;
    for (const pugi::xpath_node& node : root.select_nodes("//URL"))
        if (node.node().text().get()[0] != '\0')
            found.push_back(node.node());
    return found;
}

// The extension of a picture file name, dot included; empty without one.
QString FragmentExtensionOf(const QString& text)
{
    // The folders are cut off first, so a dot in a folder's name is not taken for an extension:
    // "a.b/photo" gives an empty text.
    const QString name = QFileInfo(text).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// A picture name as fragments carry it: a GUID, or a content key (MD5), each
// with a short extension. Nothing else may become a file name.
bool IsFragmentPictureName(const QString& name)
{
    static const QRegularExpression guidName(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}(\\.[A-Za-z0-9]{1,8})?$"));
    return guidName.match(name).hasMatch() || TVellDocument::IsValidImageKey(name);
}

bool MatchesContentKey(const QString& name, const QByteArray& bytes)
{
    // A GUID name says nothing about the content, so there is nothing to compare.
    if (!TVellDocument::IsValidImageKey(name))
        return true;
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    // An MD5 sum is 16 bytes, so its hex form is the first 32 characters; the extension after them
    // is left out.
    return name.left(32).compare(QString::fromLatin1(md5), Qt::CaseInsensitive) == 0;
}

// Reads the whole archive; a broken one is damaged input.
struct TFragmentArchive {
    // Declared before Zip, which reads from it: members are destroyed in reverse order, so the
    // buffer outlives its reader.
    QBuffer Buffer;
    TZipFileEx Zip;

    explicit TFragmentArchive(const QByteArray& bytes)
    {
        Buffer.setData(bytes);
        Buffer.open(QIODevice::ReadOnly);
        try {
            Zip.Open(&Buffer, TZipMode::zmRead);
        } catch (const std::exception&) {
            throw EComFragmentDamaged(QStringLiteral("The fragment is no zip archive"));
        }
        // Adds up the sizes the archive states for its entries, before any of them is unpacked.
        // Three entries of 200 MiB make 600 and are refused, though each alone would pass.
        qint64 total = 0;
        for (int i = 0; i < Zip.FileCount(); ++i)
            total += Zip.GetFileInfo(i).UncompressedSize;
        if (total > FragmentMaxUnpackedBytes)
            throw EComFragmentDamaged(QStringLiteral("The fragment is too large"));
    }

    QByteArray Entry(const QString& name)
    {
        try {
            return Zip.Read(name);
        } catch (const std::exception&) {
            throw EComFragmentDamaged(QStringLiteral("The fragment's entry cannot be read: ") + name);
        }
    }
};

} // namespace

TVellPageWorker& TComFragment::Worker() const
{
    // Debug builds stop here; in release builds the assertion is compiled out and the exception
    // below takes over.
    Q_ASSERT(FPageWorker);
    if (!FPageWorker)
        throw EPlainError(QStringLiteral("No page worker"));
    return *FPageWorker;
}

QString TComFragment::SafeFileName(const QString& title)
{
    QString name = title.trimmed();
    // Characters that file systems refuse or treat as separators become underscores: "a/b:c" gives
    // "a_b_c". Leading dots go afterwards, so a title of dots alone gives an empty name, which
    // callers must expect.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    name.replace(unsafe, QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name;
}

// ---- Export.

QByteArray TComFragment::BuildFragment(const QString& sheet, const QImage& preview)
{
    pugi::xml_document doc;
    if (sheet.isEmpty() || !LoadXmlText(doc, sheet))
        throw EPlainError(QStringLiteral("The component data does not parse"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    // A picture several components show is stored once.
    QHash<QString, QString> packed;
    // Maps each path to the name it got in the archive. Three components showing the same file
    // lead to one entry and three URL elements with the same name.
    for (pugi::xml_node url : FragmentUrlElements(doc.document_element())) {
        const QString path = QString::fromUtf8(url.text().get());
        QString name = packed.value(path);
        if (name.isEmpty()) {
            QFile file(path);
            // One unreadable picture stops the whole export, so no fragment with a missing picture
            // is built.
            if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
                throw EPlainError(QStringLiteral("A picture file cannot be read: ") + path);
            // A fresh GUID keeps files of the same name from different folders apart and leaves
            // the local path out of the fragment. It also is a form of name that import accepts.
            name = QUuid::createUuid().toString(QUuid::WithoutBraces) + FragmentExtensionOf(path);
            zip.Add(file.readAll(), PictureFolder + QLatin1Char('/') + name);
            packed.insert(path, name);
        }
        url.text().set(name.toUtf8().constData());
    }
    // Written after the loop, because only then do all URL elements hold entry names instead of
    // local paths.
    zip.Add(FragmentXmlText(doc, true).toUtf8(), IndexEntry);
    if (!preview.isNull()) {
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        // The preview is an extra: if it cannot be encoded, the fragment is completed without it.
        if (preview.save(&pngBuffer, "PNG"))
            zip.Add(png, PreviewFolder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                             QStringLiteral(".png"));
    }
    // A zip archive ends with its directory, so the buffer is complete only after closing.
    zip.Close();
    return buffer.data();
}

void TComFragment::ExportToFile(const QString& fileName)
{
    TVellPageWorker& worker = Worker();
    TVellGroup* group = worker.ActiveGroup();
    // Repeats the test of ExportFragment but throws, since a direct caller has to learn that no
    // file was written.
    if (!worker.CurrentPage() || !group || group->SelItems().isEmpty())
        throw EPlainError(QStringLiteral("Nothing selected"));
    worker.Session().SavePageComsData(false);
    // The same sheet the clipboard carries (the group's own needs a copy face
    // on the worker, which the worker keeps apart).
    TVellPageWorkerCopyPaste face(worker);
    const QString sheet = ComSheetPacker().PackCopyData(face, group->SelItems());
    const QByteArray archive = BuildFragment(sheet, worker.Clipboard().SelectionPicture());
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString error;
    if (!Rtl::WriteFileSafely(fileName, archive, &error))
        throw EPlainError(error);
}

void TComFragment::ExportFragment()
{
    TVellPageWorker& worker = Worker();
    TVellGroup* group = worker.ActiveGroup();
    if (!worker.CurrentPage() || !group || group->SelItems().isEmpty())
        return;
    const QList<TVellComponent*> selection = group->SelItems();
    QString proposed;
    // Only a single component lends its name to the file; for several, the dialog opens without a
    // proposal.
    if (selection.size() == 1)
        proposed = SafeFileName(selection.first()->DisplayName());
    if (!proposed.isEmpty())
        proposed += FragmentExtension;
    QString fileName = FileDialogService().GetSaveFileName(proposed, FragmentFilter());
    if (fileName.trimmed().isEmpty())
        return;
    // "logo" becomes "logo.cx", while "logo.CX" stays. This must precede the question about
    // replacing, which has to be about the name really written.
    if (!fileName.endsWith(FragmentExtension, Qt::CaseInsensitive))
        fileName += FragmentExtension;
    if (!MayReplaceFile(fileName))
        return;
    try {
        ExportToFile(fileName);
    } catch (const EKarvexError& e) {
        TAlert::Ok(e.Message());
    } catch (const std::exception&) {
        TVellLogger::Submit(QStringLiteral("TPageFragment.ExportFragment"), fileName);
        TAlert::Ok(MessageText(TVellMessageID::msgFragmentExportFailure));
    }
}

// ---- Import.

QString TComFragment::ReadFragment(const QByteArray& archive)
{
    // Goes from the cheap checks to the costly ones: archive, index, version, then pictures.
    // Damaged input throws EComFragmentDamaged, a version that is too high EKarvexError, so the
    // caller can tell the two apart.
    TFragmentArchive fragment(archive);
    if (fragment.Zip.IndexOf(IndexEntry) < 0)
        throw EComFragmentDamaged(QStringLiteral("The fragment has no index"));
    const QString sheet = QString::fromUtf8(fragment.Entry(IndexEntry));
    pugi::xml_document doc;
    if (!TCopyHelper::IsWellFormedSheet(sheet) || !LoadXmlText(doc, sheet))
        throw EComFragmentDamaged(QStringLiteral("The fragment's index is no component data"));

    // One to four numbers of up to six digits, such as "5.0" or "4.12.1". A missing attribute
    // reads as empty text and is refused as well.
    static const QRegularExpression versionForm(QStringLiteral("^\\d{1,6}(\\.\\d{1,6}){0,3}$"));
    const QString versionText = QString::fromUtf8(doc.document_element().attribute("version").value()).trimmed();
    if (!versionForm.match(versionText).hasMatch())
        throw EComFragmentDamaged(QStringLiteral("The fragment's version is no number: ") + versionText);
    // Compares number by number, not as text: 4.12 is below 5.0 and accepted, while 5.0.1 and 5.10
    // are above it and refused.
    if (QVersionNumber::compare(QVersionNumber::fromString(versionText),
                                QVersionNumber::fromString(FragmentVersion)) > 0)
        throw EKarvexError(MessageText(TVellMessageID::msgProjectOpenErrorByHighVersion));

    // Every picture is checked and read before anything is written.
    QHash<QString, QByteArray> pictures;
    const std::vector<pugi::xml_node> urls = FragmentUrlElements(doc.document_element());
    for (pugi::xml_node url : urls) {
        const QString name = QString::fromUtf8(url.text().get());
        // Several elements may share a picture; it is checked and read once.
        if (pictures.contains(name))
            continue;
        if (!IsFragmentPictureName(name))
            throw EComFragmentDamaged(QStringLiteral("The fragment names no picture: ") + name);
        QString entry = PictureFolder + QLatin1Char('/') + name;
        // Entry names may also be separated by a backslash, so that form is tried before the
        // picture counts as missing.
        if (fragment.Zip.IndexOf(entry) < 0)
            entry = PictureFolder + QLatin1Char('\\') + name;
        if (fragment.Zip.IndexOf(entry) < 0)
            throw EComFragmentDamaged(QStringLiteral("The fragment lacks the picture ") + name);
        const QByteArray bytes = fragment.Entry(entry);
        if (!MatchesContentKey(name, bytes))
            throw EComFragmentDamaged(QStringLiteral("The picture does not match its key: ") + name);
        pictures.insert(name, bytes);
    }

    // Into the image cache, named by content: a save stores only pictures
    // kept there, and a picture imported twice is kept once.
    QHash<QString, QString> kept;
    for (auto it = pictures.constBegin(); it != pictures.constEnd(); ++it) {
        QString error;
        const QString path = TImageCacheStore::Keep(it.value(), QFileInfo(it.key()).suffix(), &error);
        if (path.isEmpty())
            throw EPlainError(QStringLiteral("A picture cannot be kept: ") + it.key() + QStringLiteral(": ") + error);
        kept.insert(it.key(), path);
    }
    // Each name has its path here, because the loops above either stored one for it or threw. This
    // undoes the renaming done by BuildFragment: the sheet again points to local files.
    for (pugi::xml_node url : urls)
        url.text().set(kept.value(QString::fromUtf8(url.text().get())).toUtf8().constData());
    return FragmentXmlText(doc, false);
}

QList<TVellComponent*> TComFragment::ImportFromFile(const QString& fileName, const QPointF& localPos)
{
    TVellPageWorker& worker = Worker();
    TVellGroup* group = worker.ActiveGroup();
    QList<TVellComponent*> list;
    // An empty list with no exception means that there was no page or group to import into, or
    // that editing is locked; the file is not even opened.
    if (!worker.CurrentPage() || !group || worker.IsEditLocked())
        return list;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EComFragmentDamaged(QStringLiteral("The fragment cannot be read: ") + fileName);
    const QString sheet = ReadFragment(file.readAll());
    // An accepted fragment may be older than the current version, so its sheet goes through the
    // document upgrade before components are made from it.
    const QString current = DocumentUpgrade::UpdateComDataXml(sheet, int(TComDataSource::csFragment));
    group->ImportCom(current, list, localPos);
    // ImportCom fills the list; if it stays empty, the selection is left alone and no change is
    // reported.
    if (!list.isEmpty()) {
        worker.UpdateSelection();
        worker.ContentChanged(TPageContentChangedType::CcComCreated);
    }
    return list;
}

void TComFragment::ImportFragment(const QPointF& screenPos)
{
    TVellPageWorker& worker = Worker();
    // Tested before the dialog, so that nobody picks a file for nothing. ImportFromFile tests
    // again because it can be called directly.
    if (!worker.CurrentPage() || !worker.ActiveGroup() || worker.IsEditLocked())
        return;
    const QString fileName = FileDialogService().GetOpenFileName(FragmentFilter());
    if (fileName.isEmpty())
        return;
    // What the user reads depends on the type thrown. EKarvexError and EPlainError show their own
    // text; a damaged fragment puts its detail in the log and shows a general message; other
    // failures are submitted with the file name and show that same message.
    try {
        // The drop point comes in screen coordinates, while the group import takes the content's
        // local ones.
        ImportFromFile(fileName, worker.Content()->ScreenToLocal(screenPos));
    } catch (const EKarvexError& e) {
        TAlert::Ok(e.Message());
    } catch (const EComFragmentDamaged& e) {
        TLogger::GetInstance()->Warn(QStringLiteral("Fragment refused: ") + e.Message());
        TAlert::Ok(MessageText(TVellMessageID::msgFragmentImportFailure));
    } catch (const EPlainError& e) {
        // Refused where it was to go (a kind a repeater's cell cannot hold).
        TAlert::Ok(e.Message());
    } catch (const std::exception&) {
        TVellLogger::Submit(QStringLiteral("TPageFragment.ImportFragment"), fileName);
        TAlert::Ok(MessageText(TVellMessageID::msgFragmentImportFailure));
    }
}
