#pragma once
// A small auto-fill configuration and picture folders in the auto-fill folder
// of the test's data root, and a way to make resource archives.
#include "base/options/UAppFolders.h"
#include "model/document/UImageCacheStore.h"
#include "model/document/UVellDocument.h"
#include "model/document/UZipFileEx.h"
#include "ui/editor/UAutoFitCategorys.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace AutoFitTest {

inline const char* const Config = R"({
  "version": 4,
  "categorys": {
    "ftText": {
      "title": {"en": "Text"},
      "items": {
        "dtPeopleName": {"title": {"en": "Names"}, "items": {
          "ptMale": {"title": {"en": "Male"}, "items": {"en": "Adam,Brian,Carl,Dennis"}},
          "ptFamale": {"title": {"en": "Female"}, "items": {"en": "Eve,Fiona,Gwen,Helen"}},
          "ptBoth": {"title": {"en": "Both"}, "items": {"en": ""}},
          "ptSomething": "Ignored"}},
        "dtDates": {"title": {"en": "Dates"}, "items": {"formats": {"title": {"en": "Formats"},
          "items": {"en": "yyyy-MM-dd|HH:mm|yyyy-MM-dd hh:mm"}}}},
        "dtText": {"title": {"en": "Text"}},
        "dtEmail": {"title": {"en": "E-mail"}, "items": {
          "names": {"title": {"en": "Names"}, "items": {"en": "Anna,Bert,Cleo"}},
          "domain": "%s@example.com,%s@example.org"}}
      }
    },
    "ftImage": {
      "title": {"en": "Picture"},
      "items": {"avatar": {"title": {"en": "Avatars"}}, "empty": {"title": {"en": "Nothing"}}}
    }
  }
})";

inline QString Folder()
{
    return GetAutoFitResourceFolder();
}

inline QByteArray Png(QRgb colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// The cached copy of a sample picture of the avatar folder: a placed
// sample is a file of the image cache with the sample's bytes.
inline QString CachedSample(const char* name)
{
    QFile file(Folder() + "/image/avatar/" + name);
    file.open(QIODevice::ReadOnly);
    return TVellDocument::ImageCachePath(TImageCacheStore::PictureKey(file.readAll(), "png"));
}

// The configuration above, two avatar pictures, and the store reloaded.
inline void InstallResources(const QByteArray& config = Config)
{
    QDir(Folder()).removeRecursively();
    WriteFile(Folder() + "/resource.cfg", config);
    WriteFile(Folder() + "/image/avatar/a1.png", Png(0xFFFF0000));
    WriteFile(Folder() + "/image/avatar/a2.png", Png(0xFF00FF00));
    QDir().mkpath(Folder() + "/image/empty");
    TAutoFitCategorys::I().Reload();
}

// A zip of the entries (name, bytes) in memory.
inline QByteArray Zip(const QList<QPair<QString, QByteArray>>& entries)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    for (const auto& [name, bytes] : entries)
        zip.Add(bytes, name);
    zip.Close();
    return buffer.data();
}

} // namespace AutoFitTest
