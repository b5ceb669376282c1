#pragma once
// The notices cache file "notices.xml" in the folder "notice" of the data
// root: root "notices", one "notice" element per notice in list order.
#include "base/web/UNoticeData.h"

#include <QString>

QString NoticeCacheFile();

// Replaces the file whole (indented, with the declaration version "1.0",
// encoding "utf-8", standalone "yes"); false when it cannot be written, in
// which case the old file stays as it was.
bool SaveNoticeCache(const TCustomNotices& notices, const QString& fileName);
// Appends the cached notices to notices. A damaged file yields the notices
// read before the damage; false when the file is missing or not XML at all.
bool LoadNoticeCache(const QString& fileName, TCustomNotices& notices);
