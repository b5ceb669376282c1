/*
 * Turns an uploaded archive into the library files it carries, and finds the pictures a
 * component's data refers to. Read inflates the archive under a size limit, checks each entry's
 * name against one pattern, sets index.xml apart and gives the rest their component. A breach
 * throws, so the caller gets the whole content or nothing. ImagesOf is a plain text search for
 * names of the form Read accepts under images.
 */
#include "LibraryPatch.h"

#include "LibraryAccess.h"
#include "SyncArchive.h"

#include <QRegularExpression>
#include <QSet>

namespace PlvService {

namespace {

const QRegularExpression& LibEntryPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\A(?:index\\.xml|thumb\\.png|([A-Za-z0-9_-]{1,64})\\.xml|thumbs/([A-Za-z0-9_-]{1,64})\\.png|"
        "images/[A-Za-z0-9_-]{1,64}\\.[A-Za-z0-9]{1,8})\\z"));
    return pattern;
}

[[noreturn]] void LibRefuse(const QString& message)
{
    throw TLibRefusal{LibCode::BadPatch, message};
}

} // namespace

TLibPatchContent TLibraryPatch::Read(const std::string& archive, qint64 room)
{
    std::vector<TSyncArchiveEntry> entries;
    try {
        // A negative room counts as none, so the limit handed over is at least 1: room -5 gives 1,
        // room 100 gives 101.
        entries = TSyncArchive::Read(archive, qMax<qint64>(0, room) + 1);
    } catch (const ESyncArchiveError& error) {
        // The word "limit" in the reader's message is all that tells a full account from a damaged
        // archive here, so the two texts must change together.
        if (QString::fromLatin1(error.what()).contains(QLatin1String("limit")))
            throw TLibRefusal{TReplyCode::QuotaExceeded, QStringLiteral("The cloud storage of this account is full.")};
        LibRefuse(QStringLiteral("The archive cannot be read: %1").arg(QLatin1String(error.what())));
    }
    TLibPatchContent content;
    QSet<QString> seen;
    for (TSyncArchiveEntry& entry : entries) {
        const QRegularExpressionMatch match = LibEntryPattern().match(entry.Name);
        if (!match.hasMatch())
            LibRefuse(QStringLiteral("The archive holds %1, which is no file of a library").arg(entry.Name.left(80)));
        if (seen.contains(entry.Name))
            LibRefuse(QStringLiteral("The archive holds %1 twice").arg(entry.Name.left(80)));
        seen.insert(entry.Name);
        content.Bytes += qint64(entry.Bytes.size());
        if (entry.Name == QLatin1String("index.xml")) {
            content.Index = QByteArray::fromStdString(entry.Bytes);
            continue;
        }
        // At most one group captures: "ab1.xml" fills the first and "thumbs/ab1.png" the second,
        // both giving "ab1"; "thumb.png" and pictures fill neither and stay without a component.
        const QString component = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        content.Files.push_back({component, entry.Name, std::move(entry.Bytes)});
    }
    return content;
}

QStringList TLibraryPatch::ImagesOf(const std::string& data)
{
    // Either slash is accepted, but the result is written with "/", so it compares equal to the
    // path of an archive entry.
    static const QRegularExpression pattern(QStringLiteral("images[/\\\\]([A-Za-z0-9_-]{1,64}\\.[A-Za-z0-9]{1,8})"));
    QStringList images;
    auto it = pattern.globalMatch(QString::fromUtf8(data.data(), qsizetype(data.size())));
    while (it.hasNext()) {
        const QString path = QStringLiteral("images/") + it.next().captured(1);
        if (!images.contains(path))
            images << path;
    }
    return images;
}

} // namespace PlvService
