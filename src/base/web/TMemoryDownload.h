#pragma once
// A download into memory.
#include "base/web/TDownloader.h"

class TMemoryDownload : public TDownloader {
public:
    explicit TMemoryDownload(const QString& url = QString()) : TDownloader(url) {}
    // Valid in the completion handlers.
    const QByteArray& MemoryStream() const { return DownloadData(); }
};
