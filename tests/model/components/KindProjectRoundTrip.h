#pragma once
// A project holding every kind, one family of kinds to a page, written and
// read back as the program does; shared by the round-trip tests.
#include "ContainerKindSamples.h"
#include "ImageKindSamples.h"
#include "GroupTestWorker.h"
#include "KindSamples.h"
#include "KindTestSupport.h"
#include "LayoutKindSamples.h"
#include "MarkKindSamples.h"
#include "MobileKindSamples.h"

#include "model/document/UVellDocument.h"

#include <QBuffer>
#include <QImage>

#include <functional>
#include <memory>

namespace KindRoundTrip {

struct TKindFamilyPage {
    const char* Title;
    std::function<QList<TVellComponent*>(KindTest::TKindPage&)> Build;
};

inline const TKindFamilyPage KindFamilyPages[] = {
    {"Basic kinds", KindTest::BuildAllKinds},
    {"Layout kinds", KindTest::BuildLayoutKinds},
    {"Marks and connectors", KindTest::BuildMarkKinds},
    {"Mobile, chart and tree kinds", KindTest::BuildMobileKinds},
    {"Container kinds", KindTest::BuildContainerKinds},
    {"Repeater and combo box", KindTest::BuildRepeaterKinds},
    {"Picture kinds", KindTest::BuildImageKinds},
};

constexpr int FamilyPageHeight = 900;

inline QByteArray SaveProject(TVellDocument& doc)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadWrite);
    doc.Write(buffer, true, true);
    return buffer.data();
}

inline std::unique_ptr<TVellDocument> OpenProject(QByteArray bytes, const QString& name)
{
    auto doc = std::make_unique<TVellDocument>();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    doc->Open(buffer, TDocumentOpenMode::omReadWrite, name);
    return doc;
}

// What the canvas does with a page: builds its components from the stored
// elements, draws them and writes them back.
inline QString DrawAndWriteBack(const QString& controls)
{
    GroupTest::TFakeGroupWorker worker;
    worker.Platform = TVellPlatform::MtDesktop;
    worker.Root->SetBounds(0, 0, 1200, FamilyPageHeight);
    worker.Load(controls);
    QImage screen(1200, FamilyPageHeight, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    worker.Root->PaintTo(screen);
    pugi::xml_document saved;
    pugi::xml_node written = saved.append_child("controls");
    worker.Root->WriteChildrenXml(written);
    return GroupTest::TFakeGroupWorker::Text(written);
}

} // namespace KindRoundTrip
