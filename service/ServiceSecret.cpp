/*
 * Keeps one random secret in an INI-style file and hands it to whoever asks. LoadOrCreate drives
 * the rest: it reads the file, and only when that gives nothing does it generate a secret, write
 * it and read the file again. Both reads go through ReadKey, so the value returned has always
 * passed through the parser. Nothing is cached in memory; the file is the only state that
 * processes share.
 */
#include "ServiceSecret.h"

#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <stdexcept>

namespace PlvService {

namespace {

const char* const KSection = "Service";
const char* const KKey = "signSecret";

QString NewSecret()
{
    static const char KAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString secret;
    // sizeof counts the terminating zero: 37 - 1 = 36, and bounded() excludes its upper limit, so
    // the index runs from 0 to 35.
    for (int i = 0; i < 40; ++i)
        secret += QLatin1Char(KAlphabet[QRandomGenerator::system()->bounded(int(sizeof KAlphabet) - 1)]);
    return secret;
}

// A file that cannot be opened and one without the key both give an empty string, which sends
// LoadOrCreate on to writing.
QString ReadExisting(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return TServiceSecret::ReadKey(file.readAll());
}

QByteArray SecretSection(const QString& secret)
{
    return "[" + QByteArray(KSection) + "]\n" + QByteArray(KKey) + "=" + secret.toUtf8() + "\n";
}

// A new file appears whole or not at all, and never replaces one that
// another process created meanwhile (the commit fails then).
void CreateFile(const QString& fileName, const QString& secret)
{
    Rtl::TSafeWriteOptions options;
    options.Permissions = QFile::ReadOwner | QFile::WriteOwner;
    options.Exclusive = true;
    Rtl::TSafeFile file(fileName, options);
    if (!file.Open() || !file.Write(SecretSection(secret)))
        throw std::runtime_error("cannot write the secret file " + fileName.toStdString());
    file.Commit();
}

// An existing file without the key keeps its other settings.
void AppendSecret(const QString& fileName, const QString& secret)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the secret file " + fileName.toStdString());
    const QByteArray old = file.readAll();
    file.close();
    // The newline in between ends a last line that lacks one, so the header starts on its own
    // line. If the section already exists, its name appears twice; ReadKey copes, as it checks
    // every header.
    const QByteArray text = old + (old.isEmpty() ? QByteArray() : QByteArray("\n")) + SecretSection(secret);
    if (!Rtl::WriteFileSafely(fileName, text))
        throw std::runtime_error("cannot write the secret file " + fileName.toStdString());
}

void WriteSecret(const QString& fileName, const QString& secret)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    if (QFileInfo::exists(fileName))
        AppendSecret(fileName, secret);
    else
        CreateFile(fileName, secret);
}

} // namespace

QString TServiceSecret::DefaultFile()
{
    // The program's config folder: the data root "Plotvane2" under $XDG_DATA_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Plotvane2/config/service.ini");
}

QString TServiceSecret::ReadKey(const QByteArray& iniText)
{
    bool inSection = false;
    for (const QByteArray& rawLine : iniText.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            // For "[ service ]", 11 characters long, mid(1, 9) gives " service ", which matches
            // once trimmed. Any other header ends the section.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(KSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int equals = line.indexOf('=');
        // Drops lines without "=" (-1) and with no name before it (0).
        if (!inSection || equals <= 0 || line.startsWith(';') || line.startsWith('#'))
            continue;
        // Splits at the first "=" only: "signSecret = a=b" yields "a=b".
        if (line.left(equals).trimmed().compare(KKey, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(line.mid(equals + 1).trimmed());
    }
    return QString();
}

QString TServiceSecret::LoadOrCreate(const QString& fileName)
{
    const QString existing = ReadExisting(fileName);
    if (!existing.isEmpty())
        return existing;
    const QString secret = NewSecret();
    WriteSecret(fileName, secret);
    // Another process may have created the file at the same moment: what
    // the file holds now is what both sides read.
    const QString stored = ReadExisting(fileName);
    if (stored.isEmpty())
        throw std::runtime_error("cannot read back the secret file " + fileName.toStdString());
    return stored;
}

} // namespace PlvService
