#pragma once
// Small helpers shared by the document tests: page content from a string of
// "control" elements, and a listener that writes down the upgrade progress.
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellAbstractPage.h"
#include "model/document/UVellAbstractPageDocument.h"

#include <QBuffer>
#include <QStringList>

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
