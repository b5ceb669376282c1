// A project whose pages hold every kind, each with its properties set away
// from the defaults: written into a project archive, opened again, drawn and
// written back, every page comes out exactly as it went in, and a second
// save of the reopened project stores the same pages.
#include "GroupTestWorker.h"
#include "KindProjectRoundTrip.h"
#include "KindSamples.h"
#include "KindTestSupport.h"
#include "LayoutKindSamples.h"
#include "MarkKindSamples.h"

#include "base/utils/UGlobalTypes.h"
#include "model/document/DocumentTestSupport.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace KindTest;

namespace {

using namespace KindRoundTrip;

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
    std::unique_ptr<TVellDocument> reopened = OpenProject(first, QStringLiteral("Every kind"));
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        TVellPage* page = reopened->FindPageByID(it.key());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(PageControlsText(page), it.value()) << page->Title().toStdString();
        const QString written = DrawAndWriteBack(PageControlsText(page));
        EXPECT_EQ(written.toStdString(), it.value().toStdString()) << page->Title().toStdString();
        SetContent(page, InnerControls(written));
    }

    std::unique_ptr<TVellDocument> again = OpenProject(SaveProject(*reopened), QStringLiteral("Every kind"));
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        EXPECT_EQ(PageControlsText(again->FindPageByID(it.key())), it.value());
}
