#include "base/core/ShellUtils.h"

#include "platform/rtl/TUrlOpener.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// Local files and folders open with their application; everything else is
// taken as an address, which the opener lets through only for http, https
// and mailto.
bool OpenTarget(const QString& target)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url(text);
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return Rtl::UrlOpener().OpenLocalPath(url.toLocalFile());
    if (text.startsWith(QLatin1Char('/')) || QFileInfo::exists(text))
        return Rtl::UrlOpener().OpenLocalPath(text);
    return Rtl::UrlOpener().OpenUrl(text);
}

} // namespace

void ShellOpen(const QString& target)
{
    OpenTarget(target);
}

int ShellOpenWindow(const QString& target, bool maximized)
{
    Q_UNUSED(maximized);
    return OpenTarget(target) ? ShellOpenSucceeded : ShellOpenFailed;
}

bool ShowInExplorer(const QString& path)
{
    if (QFileInfo(path).isFile())
        return Rtl::UrlOpener().ShowInFolder(path);
    return OpenTarget(path);
}
