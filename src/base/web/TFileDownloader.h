#pragma once
// A download into a file. The file is written to a temporary file beside the
// target and renamed into place only when complete, so a failed or cancelled
// download leaves any old file as it was.
#include "base/web/TDownloader.h"

#include <memory>

namespace Rtl {
class TSafeFile;
}

class TFileDownloader : public TDownloader {
public:
    explicit TFileDownloader(const QString& url = QString());
    ~TFileDownloader() override;

    // The target; after a renamed save, the name actually written.
    QString SavePath() const { return FSavePath; }
    void SetSavePath(const QString& path) { FSavePath = path; }
    // When the target cannot be replaced, save as "name(1).ext", "name(2).ext"...
    bool AutoRename() const { return FAutoRename; }
    void SetAutoRename(bool value) { FAutoRename = value; }
    // dmMemoryCache collects the body in memory and saves it at the end;
    // dmImmediatelySave writes it to the temporary file while it arrives.
    TDownloaderSaveType DownloaderSaveType() const { return FDownloaderSaveType; }
    void SetDownloaderSaveType(TDownloaderSaveType type) { FDownloaderSaveType = type; }

    // The first "folder/name(n).ext" (n = 1, 2...) that does not exist.
    static QString NextFreeName(const QString& path);

protected:
    bool SaveResult(QString& error) override;
    QIODevice* CreateDownloadSink(QString& error) override;
    void DiscardDownloadSink() override;

private:
    // The temporary file beside the target (or beside its renamed form).
    std::unique_ptr<Rtl::TSafeFile> OpenTarget(QString& error);

    QString FSavePath;
    bool FAutoRename = true;
    TDownloaderSaveType FDownloaderSaveType = TDownloaderSaveType::dmMemoryCache;
    std::unique_ptr<Rtl::TSafeFile> FSink;
};
