/*
 * Builds the layout kinds, lays them out as page XML, loads that text into a fake group worker,
 * paints the page and writes the children back. The written text must equal the stored text, and
 * the painted image must match its saved picture. Painting comes before writing, so a draw that
 * altered a component would show up in the XML.
 */
#include "GroupTestWorker.h"
#include "LayoutKindSamples.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(LayoutKindsPage, OpensDrawsAndSavesBackUnchanged)
{
    TKindPage page;
    const QList<TVellComponent*> coms = BuildLayoutKinds(page);
    // In columns on a page of 1450 x 1000.
    const QString stored = ControlsInColumns(coms, 1000);

    GroupTest::TFakeGroupWorker worker;
    worker.Platform = TVellPlatform::MtDesktop;
    worker.Root->SetBounds(0, 0, 1450, 1000);
    worker.Load(stored);
    ASSERT_EQ(coms.size(), worker.Root->Items().size());
    QImage screen(1450, 1000, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    worker.Root->PaintTo(screen);

    pugi::xml_document saved;
    pugi::xml_node written = saved.append_child("controls");
    worker.Root->WriteChildrenXml(written);
    const QString writtenText = GroupTest::TFakeGroupWorker::Text(written);
    EXPECT_EQ(stored.toStdString(), writtenText.toStdString());
    // Both texts are written to the sandbox only when they differ, so that they can be compared
    // side by side.
    if (stored != writtenText) {
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/layout_stored.xml", stored.toUtf8());
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/layout_written.xml", writtenText.toUtf8());
    }

    // Reviewed by eye when first rendered: one page holding every tab, window,
    // picture and older kind.
    ExpectLooksLike(screen, QStringLiteral("layout_kinds_page"));
}
