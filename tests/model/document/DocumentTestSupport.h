#pragma once
// Small helpers shared by the document tests: page content from a string of
// "control" elements, entries of archives held in bytes, and a listener that
// writes down the upgrade progress.
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellAbstractPage.h"
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UProjectDefaultDocumentStrategy.h"
#include "model/document/UZipFileEx.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

inline void SetContent(TVellAbstractPage* page, const QString& controls)
{
    const QString root = page->NodeDataType() == TNodeDataType::ndtMasterPageData ? "master" : "vellup";
    QByteArray xml = QString("<%1 version=\"5.0\" minAllowVersion=\"5.0\" ID=\"%2\"><controls>%3</controls></%1>")
                         .arg(root, page->ID(), controls)
                         .toUtf8();
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    page->AbstractPageDocument()->LoadFromStream(buffer);
}

class TRecordingNotify : public IDocumentUpdateNotify {
public:
    void PrepareUpdate(bool major) override { Heard << QString("prepare %1").arg(major); }
    void StartUpdate() override { Heard << "start"; }
    void EndUpdate() override { Heard << "end"; }
    void ProgressUpdate(TDocumentUpdateEventType type, int percent) override
    {
        Heard << QString("%1:%2").arg(type == TDocumentUpdateEventType::etDocumentUpgradeData ? "upgrade" : "read").arg(percent);
    }
    QStringList Heard;
};

// One entry as stored, unread.
inline TZipRawEntry RawEntry(QByteArray archive, const QString& name)
{
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    const int index = zip.IndexOf(name);
    EXPECT_GE(index, 0) << name.toStdString();
    return index < 0 ? TZipRawEntry{} : zip.ReadRaw(index);
}

// Replaces one entry of an archive held in bytes: by the bytes, as stored
// when raw is given, removed for null bytes.
inline QByteArray WithEntry(QByteArray archive, const QString& name, const QByteArray& bytes,
                            const TZipRawEntry* raw = nullptr)
{
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadWrite);
    TProjectDefaultDocumentStrategy strategy;
    strategy.BeforeSave(&buffer, TDocumentOpenMode::omReadWrite);
    if (raw)
        strategy.AddRawResource(name, *raw);
    else if (bytes.isNull())
        strategy.RemoveResource(name);
    else
        strategy.AddResource(name, bytes);
    strategy.AfterSave();
    return buffer.data();
}

// The archive with one entry's stored bytes changed in the middle: the zip
// stays whole, the entry fails its CRC when read.
inline QByteArray WithDamagedEntry(const QByteArray& archive, const QString& name)
{
    TZipRawEntry damaged = RawEntry(archive, name);
    EXPECT_GT(damaged.Data.size(), 4) << name.toStdString();
    damaged.Data[damaged.Data.size() / 2] = char(damaged.Data[damaged.Data.size() / 2] ^ 0x5A);
    return WithEntry(archive, name, {}, &damaged);
}

// An archive in memory whose names are stored in the old code page, without
// the UTF-8 flag, as other zip tools write them: the foreign fixture (written
// so) emptied and then filled by the given step, which adds in that encoding.
inline QByteArray ArchiveWithoutUtf8Names(const std::function<void(TZipFileEx&)>& fill)
{
    QFile fixture(TestSupport::FixturePath("archives/python-zipfile.vd"));
    EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray bytes = fixture.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmReadWrite);
    EXPECT_FALSE(zip.UTF8Support()) << "the fixture's names lack the flag";
    while (zip.FileCount() > 0)
        zip.Delete(zip.GetFileName(0));
    fill(zip);
    zip.Close();
    return bytes;
}
