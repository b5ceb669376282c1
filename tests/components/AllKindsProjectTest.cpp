// A project whose pages hold every kind, each with its properties set away
// from the defaults: written into a project archive, opened again, drawn and
// written back, every page comes out exactly as it went in, and a second
// save of the reopened project stores the same pages.
#include "GroupTestWorker.h"
#include "KindSamples.h"
#include "KindTestSupport.h"
#include "LayoutKindSamples.h"
#include "MarkKindSamples.h"

#include "Libs/QxLib/UGlobalTypes.h"
#include "PCommon/Pages/DocumentTestSupport.h"
#include "PCommon/Pages/UProjectManagerFactory.h"
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellModules.h"
#include "PCommon/Pages/UVellPage.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace KindTest;

namespace {

struct TKindFamilyPage {
    const char* Title;
    std::function<QList<TVellComponent*>(TKindPage&)> Build;
};

const TKindFamilyPage KindFamilyPages[] = {
    {"Basic kinds", BuildAllKinds},
    {"Layout kinds", BuildLayoutKinds},
    {"Marks and connectors", BuildMarkKinds},
};

constexpr int FamilyPageHeight = 900;

// The "control" elements inside the "controls" element of a page.
QString InnerControls(const QString& controls)
{
    const int open = controls.indexOf('>') + 1;
    const int close = controls.lastIndexOf(QStringLiteral("</controls>"));
    return close < open ? QString() : controls.mid(open, close - open);
}

QString PageControlsText(TVellPage* page)
{
    return GroupTest::TFakeGroupWorker::Text(page->AbstractPageDocument()->ControlsData());
}

QByteArray SaveProject(TVellDocument& doc)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadWrite);
    doc.Write(buffer, true, true);
    return buffer.data();
}

std::unique_ptr<TVellDocument> OpenProject(QByteArray bytes)
{
    auto doc = std::make_unique<TVellDocument>();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    doc->Open(buffer, TDocumentOpenMode::omReadWrite, QStringLiteral("Every kind"));
    return doc;
}

// What the canvas does with a page: builds its components from the stored
// elements, draws them and writes them back.
QString OpenDrawAndWriteBack(const QString& controls)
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

class AllKindsProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    }
    void TearDown() override { TProjectManagerFactory::FreeCurrentFactory(); }
};

} // namespace

TEST_F(AllKindsProjectTest, OpensDrawsAndSavesBackUnchanged)
{
    TVellDocument doc;
    doc.ProjectParam().Title = QStringLiteral("Every kind");
    doc.MainModule()->SetTitle(QStringLiteral("Every kind"));
    doc.ProjectParam().Params.VellPlatform = TVellPlatform::MtDesktop;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(1200, FamilyPageHeight);

    QMap<QString, QString> stored; // page id -> its "controls" element as stored
    for (const TKindFamilyPage& family : KindFamilyPages) {
        TKindPage samples;
        const QString controls = ControlsInColumns(family.Build(samples), FamilyPageHeight);
        ASSERT_GT(controls.count(QStringLiteral("<control ")), 2) << family.Title;
        TVellPage* page = doc.AddPage(doc.MainModule(), QString::fromUtf8(family.Title));
        SetContent(page, InnerControls(controls));
        stored.insert(page->ID(), PageControlsText(page));
    }

    const QByteArray first = SaveProject(doc);
    std::unique_ptr<TVellDocument> reopened = OpenProject(first);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        TVellPage* page = reopened->FindPageByID(it.key());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(PageControlsText(page), it.value()) << page->Title().toStdString();
        const QString written = OpenDrawAndWriteBack(PageControlsText(page));
        EXPECT_EQ(written, it.value()) << page->Title().toStdString();
        SetContent(page, InnerControls(written));
    }

    std::unique_ptr<TVellDocument> again = OpenProject(SaveProject(*reopened));
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        EXPECT_EQ(PageControlsText(again->FindPageByID(it.key())), it.value());
}
