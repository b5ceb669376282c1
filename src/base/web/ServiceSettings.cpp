/*
 * Keeps the base address of the service, decides which addresses a request may go to, and reads or
 * creates the signing secret. The base address is one string shared by the whole process:
 * ApplyServiceBaseURLSetting fills it from the environment or the settings file, and
 * ServiceBaseURL hands it out. The secret follows the path read, write if absent, read again, so
 * the caller gets what the file holds. Settings are read from disk at each call; only the base
 * address is kept in memory here.
 */
#include "base/web/ServiceSettings.h"

#include "base/core/Logger.h"
#include "base/core/MemIniFile.h"
#include "base/options/UAppFolders.h"
#include "base/web/ULocalServiceSecret.h"
#include "base/web/UURLHelper.h"
#include "platform/rtl/TSafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>

namespace {

const QString kSection = QStringLiteral("Service");
const QString kSecretKey = QStringLiteral("signSecret");
constexpr int kSecretLength = 40;

// The static inside the function is built on first use, so the address is ready even for code that
// runs during static initialisation. The returned reference lets SetServiceBaseURL replace the
// value in place.
QString& BaseURL()
{
    static QString url = QString::fromLatin1(DefaultServiceBaseURL);
    return url;
}

QString NewSecret()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString secret;
    // system() draws from the operating system's secure generator; a seeded generator would make
    // the secret predictable.
    auto* random = QRandomGenerator::system();
    // sizeof(alphabet) is 37 with the closing zero byte, so bounded(36) yields 0 to 35: index 0 is
    // "a", index 35 is "9", and the zero byte is never picked.
    for (int i = 0; i < kSecretLength; ++i)
        secret.append(QLatin1Char(alphabet[random->bounded(int(sizeof(alphabet) - 1))]));
    return secret;
}

// An empty result stands alike for a missing file, a missing key, a blank value and a read error,
// so SignSecretFrom looks at the file's existence to choose how to write.
QString ReadSecret(const QString& file)
{
    if (!QFileInfo::exists(file))
        return QString();
    try {
        TMemoryIniFile ini;
        ini.LoadFromFile(file);
        return ini.ReadString(kSection, kSecretKey, QString()).trimmed();
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Cannot read %1: %2").arg(file, QString::fromUtf8(error.what())));
        return QString();
    }
}

// Builds the whole ini text in memory, so CreateExclusively can hand over the complete content in
// one call.
QByteArray SettingsText(const QString& secret)
{
    TMemoryIniFile ini;
    ini.WriteString(kSection, kSecretKey, secret);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ini.SaveToStream(buffer);
    return bytes;
}

// Creates the file only when it does not exist yet, never replacing one,
// so a reader never sees a half-written file and two processes starting
// together end up with one secret (the second one's commit fails).
void CreateExclusively(const QString& file, const QString& secret)
{
    // On a first run the folder may not exist yet; mkpath also creates missing parents and accepts
    // a folder that is already there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    Rtl::TSafeWriteOptions options;
    // The file holds the signing secret, so other users get no access to it.
    options.Permissions = QFile::ReadOwner | QFile::WriteOwner;
    options.Exclusive = true;
    // The outcome is not looked at here: SignSecretFrom reads the file again and so picks up the
    // other process's secret if that one came first.
    Rtl::WriteFileSafely(file, SettingsText(secret), nullptr, options);
}

// The file exists without a secret: add one, keeping everything else.
void AddSecret(const QString& file, const QString& secret)
{
    try {
        TMemoryIniFile ini;
        ini.LoadFromFile(file);
        ini.WriteString(kSection, kSecretKey, secret);
        ini.SaveToFile(file);
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Cannot write %1: %2").arg(file, QString::fromUtf8(error.what())));
    }
}

QString ReadServiceURLSetting(const QString& file)
{
    if (!QFileInfo::exists(file))
        return QString();
    try {
        TMemoryIniFile ini;
        ini.LoadFromFile(file);
        return ini.ReadString(kSection, QStringLiteral("serviceUrl"), QString()).trimmed();
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Cannot read %1: %2").arg(file, QString::fromUtf8(error.what())));
        return QString();
    }
}

} // namespace

void ApplyServiceBaseURLSetting()
{
    // An unset variable and one holding only blanks both give an empty string, and the settings
    // file is asked next.
    QString url = qEnvironmentVariable("PLOTVANE_SERVICE_URL").trimmed();
    if (url.isEmpty())
        url = ReadServiceURLSetting(ServiceSettingsFile());
    if (!url.isEmpty())
        SetServiceBaseURL(url);
}

QString ServiceBaseURL()
{
    return BaseURL();
}

void SetServiceBaseURL(const QString& url)
{
    QString value = url.trimmed();
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    BaseURL() = value;
}

bool IsLoopbackHost(const QString& host)
{
    QString name = host.trimmed().toLower();
    // QHostAddress does not parse the bracketed form used in addresses, so "[::1]" is cut to
    // "::1".
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    if (name == QLatin1String("localhost") || name == QLatin1String("localhost."))
        return true;
    QHostAddress address;
    return address.setAddress(name) && address.isLoopback();
}

bool IsAllowedRequestURL(const QUrl& url, QString* whyNot)
{
    const QString scheme = url.scheme().toLower();
    QString reason;
    // The user info and the query are left out of the message, because it may reach logs and
    // reports and these parts can carry passwords or tokens.
    if (!url.isValid() || url.host().isEmpty())
        reason = QStringLiteral("Invalid web address: %1").arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    else if (scheme == QLatin1String("https"))
        return true;
    else if (scheme == QLatin1String("http") && IsLoopbackHost(url.host()))
        return true;
    else if (scheme == QLatin1String("http"))
        reason = QStringLiteral("Refused to send a request over plain http to %1: http is allowed only to this "
                                "computer (127.0.0.1, ::1, localhost); use an https address.")
                     .arg(url.host());
    else
        reason = QStringLiteral("Refused the address scheme \"%1\": only https (and http to this computer) is used.")
                     .arg(url.scheme());
    // Reached only on refusal; when the address is allowed, whyNot keeps whatever the caller had
    // in it.
    if (whyNot)
        *whyNot = reason;
    return false;
}

QString ServiceSettingsFile()
{
    return GetConfigFolder() + QStringLiteral("/service.ini");
}

QString SignSecret()
{
    // A service on this computer that keeps its secret elsewhere (the one
    // another data folder started) is signed for with its own secret.
    const QString shared = TLocalServiceSecret::For(TURLHelper::ServiceURL);
    return shared.isEmpty() ? SignSecretFrom(ServiceSettingsFile()) : shared;
}

QString SignSecretFrom(const QString& settingsFile)
{
    QString secret = ReadSecret(settingsFile);
    if (!secret.isEmpty())
        return secret;
    if (QFileInfo::exists(settingsFile))
        AddSecret(settingsFile, NewSecret());
    else
        CreateExclusively(settingsFile, NewSecret());
    // The generated value is not returned directly: another process may have created the file in
    // between, and both must sign with the same secret.
    secret = ReadSecret(settingsFile);
    if (secret.isEmpty())
        TLogger::GetInstance()->Error(QStringLiteral("No signing secret in %1").arg(settingsFile));
    return secret;
}
