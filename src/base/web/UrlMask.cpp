#include "base/web/UrlMask.h"

#include <QUrl>

namespace {

const QString kMask = QStringLiteral("***");

// Masks the value of every secret pair of a query (the part after "?").
QString MaskQuery(const QString& query)
{
    QStringList pieces = query.split(QLatin1Char('&'));
    for (QString& piece : pieces) {
        const qsizetype equal = piece.indexOf(QLatin1Char('='));
        const QString name = equal < 0 ? piece : piece.left(equal);
        if (equal >= 0 && IsSecretParameterName(QUrl::fromPercentEncoding(name.toUtf8())))
            piece = name + QLatin1Char('=') + kMask;
    }
    return pieces.join(QLatin1Char('&'));
}

// "scheme://user:password@host" keeps only the host.
QString MaskUserInfo(const QString& url)
{
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    if (scheme < 0)
        return url;
    const qsizetype authorityStart = scheme + 3;
    qsizetype authorityEnd = url.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = url.indexOf(stop, authorityStart);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (at < authorityStart)
        return url;
    return url.left(authorityStart) + kMask + url.mid(at);
}

} // namespace

bool IsSecretParameterName(const QString& name)
{
    const QString lower = name.trimmed().toLower();
    if (lower.isEmpty())
        return false;
    for (const char* part : {"token", "password", "passwd", "secret", "signature", "session", "cookie"}) {
        if (lower.contains(QLatin1String(part)))
            return true;
    }
    for (const char* exact : {"sign", "pwd", "pass", "auth", "authorization", "key"}) {
        if (lower == QLatin1String(exact))
            return true;
    }
    return lower.endsWith(QLatin1String("key"));
}

QString MaskUrlSecrets(const QString& url)
{
    QString result = MaskUserInfo(url);
    const qsizetype question = result.indexOf(QLatin1Char('?'));
    if (question < 0)
        return result;
    qsizetype fragment = result.indexOf(QLatin1Char('#'), question);
    if (fragment < 0)
        fragment = result.size();
    return result.left(question + 1) + MaskQuery(result.mid(question + 1, fragment - question - 1))
           + result.mid(fragment);
}
