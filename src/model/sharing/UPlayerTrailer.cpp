/*
 * Writes and checks the block of sizes at a player's end, and holds the naming rules that both
 * sides share. Packing runs the name through MakePlayerProjectName and the sizes through
 * EncodePlayerTrailer; unpacking goes through ReadPlayerTrailer, CheckPlayerTrailer and then
 * CheckPlayerProjectName. The two directions must agree on the field order and the name limit. The
 * check functions report a reason as text instead of throwing, and the decoded values count only
 * when that text is empty.
 */
#include "model/sharing/UPlayerTrailer.h"

#include <QIODevice>
#include <QStringList>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr int TrailerFields = 6;

// Index 5 reads bytes 40 to 47; the caller must make sure that they are there.
qint64 FieldAt(const QByteArray& bytes, int index)
{
    return qFromLittleEndian<qint64>(bytes.constData() + index * 8);
}

bool ReadTail(QIODevice& file, qint64 count, QByteArray& bytes)
{
    // For 48 bytes of a 1554-byte file this seeks to 1506. A file shorter than count fails before
    // the seek, and a short read fails below.
    const qint64 size = file.size();
    if (size < count || !file.seek(size - count))
        return false;
    bytes = file.read(count);
    return bytes.size() == count;
}

} // namespace

QByteArray EncodePlayerTrailer(const TPlayerTrailer& trailer)
{
    // This order is the file format: CheckPlayerTrailer reads the fields back by the same indexes.
    const qint64 fields[TrailerFields] = {trailer.ExeSize,       trailer.IconLibSize, trailer.NameSize,
                                          trailer.ExtensionSize, trailer.ProjectSize, PlayerTrailerKey};
    QByteArray bytes(PlayerTrailerSize, '\0');
    for (int i = 0; i < TrailerFields; ++i)
        qToLittleEndian<qint64>(fields[i], bytes.data() + i * 8);
    return bytes;
}

bool HasPlayerTrailerKey(QIODevice& file)
{
    QByteArray key;
    // Only eight bytes are read, so the key is field 0 here, though it is field 5 of the whole
    // trailer.
    return ReadTail(file, 8, key) && FieldAt(key, 0) == PlayerTrailerKey;
}

TPlayerTrailerCheck CheckPlayerTrailer(const QByteArray& trailerBytes, qint64 fileSize)
{
    TPlayerTrailerCheck check;
    if (trailerBytes.size() != PlayerTrailerSize || fileSize < PlayerTrailerSize) {
        check.Why = QStringLiteral("the file is shorter than its trailer");
        return check;
    }
    if (FieldAt(trailerBytes, 5) != PlayerTrailerKey) {
        check.Why = QStringLiteral("the trailer's key does not match");
        return check;
    }
    TPlayerTrailer& t = check.Trailer;
    t = {FieldAt(trailerBytes, 0), FieldAt(trailerBytes, 1), FieldAt(trailerBytes, 2), FieldAt(trailerBytes, 3),
         FieldAt(trailerBytes, 4)};
    const qint64 sizes[] = {t.ExeSize, t.IconLibSize, t.NameSize, t.ExtensionSize, t.ProjectSize};
    qint64 total = PlayerTrailerSize;
    for (qint64 size : sizes) {
        // Negative sizes must be refused before the sum counts: -100 could be hidden by another
        // size that is 100 too large.
        if (size < 0) {
            check.Why = QStringLiteral("the trailer holds a negative size");
            return check;
        }
        if (__builtin_add_overflow(total, size, &total)) {
            check.Why = QStringLiteral("the trailer's sizes overflow");
            return check;
        }
    }
    // The match is exact: 1000 + 200 + 4 + 2 + 300 + 48 needs a file of 1554 bytes, and one byte
    // more is refused.
    if (total != fileSize) {
        check.Why = QStringLiteral("the trailer's sizes add up to %1 bytes, the file has %2").arg(total).arg(fileSize);
        return check;
    }
    if (t.NameSize == 0 || t.NameSize > PlayerNameMaxBytes)
        check.Why = QStringLiteral("the project name has %1 bytes").arg(t.NameSize);
    return check;
}

TPlayerTrailerCheck ReadPlayerTrailer(QIODevice& file)
{
    QByteArray bytes;
    if (!ReadTail(file, PlayerTrailerSize, bytes)) {
        TPlayerTrailerCheck check;
        check.Why = QStringLiteral("the file is shorter than its trailer");
        return check;
    }
    return CheckPlayerTrailer(bytes, file.size());
}

namespace {

// How many UTF-16 units of the text's start, cut between whole characters,
// take at most maxBytes in UTF-8; one pass, however long the text. A lone
// surrogate is counted as the replacement character it is written as.
qsizetype WholeCharactersWithin(const QString& text, qint64 maxBytes)
{
    qint64 bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t unit = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const int width = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        // With 255 bytes allowed, 85 characters of three bytes fit exactly; with 254 already used,
        // a two-byte character ends the loop and is left out whole.
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += pair ? 2 : 1;
    }
    return i;
}

} // namespace

TPlayerProjectName CheckPlayerProjectName(const QByteArray& name, const QByteArray& extension)
{
    TPlayerProjectName result;
    QStringDecoder decoder(QStringDecoder::Utf8);
    result.Name = decoder.decode(name);
    result.Extension = QString::fromLatin1(extension);
    if (decoder.hasError() || result.Name.isEmpty())
        result.Why = QStringLiteral("the project name is not UTF-8 text");
    else if (result.Name == QLatin1String(".") || result.Name == QLatin1String("..") ||
             result.Name.contains(QLatin1Char('/')) || result.Name.contains(QLatin1Char('\\')))
        result.Why = QStringLiteral("the project name is not a plain file name");
    else if (std::any_of(result.Name.cbegin(), result.Name.cend(), [](QChar c) { return c.unicode() < 0x20; }))
        result.Why = QStringLiteral("the project name holds control characters");
    else if (result.Extension != QLatin1String("vd") && result.Extension != QLatin1String("vdt"))
        result.Why = QStringLiteral("the project extension is not a project's");
    return result;
}

bool IsContainedEntryName(const QString& entryName)
{
    if (entryName.isEmpty() || entryName.startsWith(QLatin1Char('/')) || entryName.contains(QLatin1Char('\\')) ||
        entryName.contains(QLatin1Char(':')))
        return false;
    // Only a whole part ".." is refused: "a..b" passes, while "a/../b" fails even though it would
    // end inside the folder.
    const QStringList parts = entryName.split(QLatin1Char('/'));
    return std::none_of(parts.cbegin(), parts.cend(), [](const QString& part) { return part == QLatin1String(".."); });
}

QString MakePlayerProjectName(const QString& projectName)
{
    QString name;
    // Control characters are replaced before the trim, so a leading tab becomes "_" and stays,
    // while spaces at the ends go.
    for (QChar c : projectName)
        name += (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\')) ? QLatin1Char('_') : c;
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("Prototype");
    // The cut cannot empty the name, since its first character takes at most four bytes.
    name.truncate(WholeCharactersWithin(name, PlayerNameMaxBytes));
    return name;
}
