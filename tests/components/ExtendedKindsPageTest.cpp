#include "ExtendedKindSamples.h"
#include "GroupTestWorker.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(ExtendedKindsPage, OpensDrawsAndSavesBackUnchanged)
{
    TKindPage page;
    const QList<TVellComponent*> coms = BuildExtendedKinds(page);
    // In columns on a page of 1000 x 800.
    const QString stored = ControlsInColumns(coms, 800);

    GroupTest::TFakeGroupWorker worker;
    worker.Platform = TVellPlatform::MtDesktop;
    worker.Root->SetBounds(0, 0, 1000, 800);
    worker.Load(stored);
    ASSERT_EQ(coms.size(), worker.Root->Items().size());
    QImage screen(1000, 800, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    worker.Root->PaintTo(screen);

    pugi::xml_document saved;
    pugi::xml_node written = saved.append_child("controls");
    worker.Root->WriteChildrenXml(written);
    const QString writtenText = GroupTest::TFakeGroupWorker::Text(written);
    EXPECT_EQ(stored.toStdString(), writtenText.toStdString());
    if (stored != writtenText) {
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/extended_stored.xml", stored.toUtf8());
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/extended_written.xml", writtenText.toUtf8());
    }

    // Reviewed by eye when first rendered: one page holding every web and
    // desktop widget kind, from the hot spot to the timer.
    ExpectLooksLike(screen, QStringLiteral("extended_kinds_page"));
}
