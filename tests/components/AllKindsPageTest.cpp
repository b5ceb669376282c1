#include "GroupTestWorker.h"
#include "KindSamples.h"
#include "KindTestSupport.h"

#include "common/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// The sample of every kind laid out on a page of 760 x 900, in columns, as
// the "controls" element of a page.
QString AllKindsControls(TKindPage& page)
{
    const QList<TVellComponent*> coms = BuildAllKinds(page);
    pugi::xml_document doc;
    pugi::xml_node controls = doc.append_child("controls");
    qreal x = 10, y = 10, columnWidth = 0;
    for (TVellComponent* com : coms) {
        if (y + com->Height() > 890) {
            x += columnWidth + 20;
            y = 10;
            columnWidth = 0;
        }
        com->SetPosition(QPointF(x, y));
        y += com->Height() + 14;
        columnWidth = std::max<qreal>(columnWidth, com->Width());
        Draw(*com, 1); // lists store their items as drawn
        pugi::xml_node element = controls.append_copy(com->XmlNode());
        element.attribute("zOrder").set_value(int(controls.select_nodes("control").size()) - 1);
    }
    return GroupTest::TFakeGroupWorker::Text(controls);
}

} // namespace

TEST(AllKindsPage, OpensDrawsAndSavesBackUnchanged)
{
    TKindPage page;
    const QString stored = AllKindsControls(page);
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
    if (stored != written) {
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/stored.xml", stored.toUtf8());
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/written.xml", written.toUtf8());
    }

    // Reviewed by eye when first rendered: one page holding every kind.
    ExpectLooksLike(screen, QStringLiteral("all_kinds_page"));
}
