/*
 * Loads one page with a sample of every kind into a fake group worker, paints it into an image,
 * then serialises the root's children and expects exactly the text that was loaded. Painting comes
 * before writing, so a paint that altered a stored property would show up as a text difference.
 */
#include "GroupTestWorker.h"
#include "KindSamples.h"
#include "KindTestSupport.h"

#include "common/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace KindTest;

TEST(AllKindsPage, OpensDrawsAndSavesBackUnchanged)
{
    TKindPage page;
    // Every kind's sample in columns on a page of 760 x 900.
    const QString stored = ControlsInColumns(BuildAllKinds(page), 900);
    EXPECT_EQ(27, stored.count("<control "));

    GroupTest::TFakeGroupWorker worker;
    worker.Platform = TVellPlatform::MtDesktop;
    worker.Root->SetBounds(0, 0, 760, 900);
    worker.Load(stored);
    ASSERT_EQ(27, worker.Root->Items().size());

    QImage screen(760, 900, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    worker.Root->PaintTo(screen);

    pugi::xml_document saved;
    pugi::xml_node controls = saved.append_child("controls");
    worker.Root->WriteChildrenXml(controls);
    const QString written = GroupTest::TFakeGroupWorker::Text(controls);
    EXPECT_EQ(stored, written);
    // Both long texts are written out only on a mismatch, so they can be compared with a diff
    // tool.
    if (stored != written) {
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/stored.xml", stored.toUtf8());
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/written.xml", written.toUtf8());
    }

    // Reviewed by eye when first rendered: one page holding every kind.
    ExpectLooksLike(screen, QStringLiteral("all_kinds_page"));
}
