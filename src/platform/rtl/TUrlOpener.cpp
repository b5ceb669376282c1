/*
 * Turns web text and local paths into URLs and hands them to the virtual Launch only after a
 * check. Web text goes through AllowedWebAddress, local paths through an existence test. The
 * desktop version of Launch forwards to QDesktopServices. UrlOpener reads one global pointer at
 * each call, so SetUrlOpener redirects every later call that fetches the opener afresh.
 */
#include "platform/rtl/TUrlOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace Rtl {

namespace {

class TDesktopUrlOpener : public TUrlOpener {
protected:
    bool Launch(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

TUrlOpener* GInstalled = nullptr;

bool IsWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

QUrl TUrlOpener::AllowedWebAddress(const QString& text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    // Without a scheme the text would parse as a relative reference and fail the scheme test
    // below.
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        address.prepend(QLatin1String("http://"));
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (IsWebScheme(scheme) && !url.host().isEmpty())
        return url;
    // A mailto URL has no host: the recipient sits in the path, so the path is what must not be
    // blank.
    if (scheme == QLatin1String("mailto") && !url.path().trimmed().isEmpty())
        return url;
    return {};
}

bool TUrlOpener::OpenUrl(const QString& text)
{
    const QUrl url = AllowedWebAddress(text);
    return !url.isEmpty() && Launch(url);
}

bool TUrlOpener::OpenLocalPath(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    return Launch(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool TUrlOpener::ShowInFolder(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Desktops differ in how (and whether) a file manager selects an item;
    // opening the holding folder works everywhere.
    return OpenLocalPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

TUrlOpener& UrlOpener()
{
    static TDesktopUrlOpener desktop;
    return GInstalled ? *GInstalled : desktop;
}

void SetUrlOpener(TUrlOpener* opener)
{
    GInstalled = opener;
}

} // namespace Rtl
