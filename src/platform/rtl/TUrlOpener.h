#pragma once
// The one way the program hands addresses, files and folders to the desktop.
// Web addresses from documents and servers are untrusted: only http, https and
// mailto pass. Local paths are for files and folders the program made itself.
// Tests install a recording opener so that nothing is ever launched.
#include <QString>
#include <QUrl>

namespace Rtl {

class TUrlOpener {
public:
    virtual ~TUrlOpener() = default;

    // Opens an http, https or mailto address (an address starting "www." is
    // taken as http). False, and nothing opened, for any other scheme, a local
    // path, a "file:" URL or a malformed address.
    bool OpenUrl(const QString& text);
    // Opens an existing local file or folder with its default application.
    bool OpenLocalPath(const QString& path);
    // Opens the folder that holds an existing file (or the folder itself).
    bool ShowInFolder(const QString& path);

    // The address OpenUrl would open; empty when refused.
    static QUrl AllowedWebAddress(const QString& text);

protected:
    // Hands a checked URL to the desktop.
    virtual bool Launch(const QUrl& url) = 0;
};

// The current opener: the desktop's, unless a test installed another.
TUrlOpener& UrlOpener();
// Installs an opener the caller keeps alive; nullptr restores the desktop's.
void SetUrlOpener(TUrlOpener* opener);

} // namespace Rtl
