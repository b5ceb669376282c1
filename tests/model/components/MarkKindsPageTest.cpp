#include "GroupTestWorker.h"
#include "KindTestSupport.h"
#include "MarkKindSamples.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// The sample of every connector, comment and layout kind laid out on a page
// of 760 x 640, in columns, as the "controls" element of a page.
QString MarkKindsControls(TKindPage& page)
{
    const QList<TVellComponent*> coms = BuildMarkKinds(page);
    pugi::xml_document doc;
    pugi::xml_node controls = doc.append_child("controls");
    qreal x = 20, y = 30, columnWidth = 0;
    for (TVellComponent* com : coms) {
        if (y + com->Height() > 620) {
            x += columnWidth + 30;
            y = 30;
            columnWidth = 0;
        }
        com->SetPosition(QPointF(x, y));
        y += com->Height() + 24;
        columnWidth = std::max<qreal>(columnWidth, com->Width());
        pugi::xml_node element = controls.append_copy(com->XmlNode());
        element.attribute("zOrder").set_value(int(controls.select_nodes("control").size()) - 1);
    }
    return GroupTest::TFakeGroupWorker::Text(controls);
}

} // namespace

TEST(MarkKindsPage, OpensDrawsAndSavesBackUnchanged)
{
    TKindPage page;
    const QString stored = MarkKindsControls(page);
    EXPECT_EQ(20, stored.count("<control "));

    GroupTest::TFakeGroupWorker worker;
    worker.Platform = TVellPlatform::MtDesktop;
    worker.Root->SetBounds(0, 0, 760, 640);
    worker.Load(stored);
    ASSERT_EQ(20, worker.Root->Items().size());

    QImage screen(760, 640, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    worker.Root->PaintTo(screen);

    pugi::xml_document saved;
    pugi::xml_node controls = saved.append_child("controls");
    worker.Root->WriteChildrenXml(controls);
    EXPECT_EQ(stored, GroupTest::TFakeGroupWorker::Text(controls));

    // tests/data/components/mark_kinds_page.png was rendered by this test
    // when these kinds were first drawn and then checked by eye: the four
    // connectors (a curved arrow, a labelled blue arc, a dashed line and a
    // vertical line with its head at the top), the sticky notes, call-outs,
    // braces, red cross and scratch-out, the splitters, scroll bars and two
    // group boxes. A change of the drawings must be looked at again and the
    // picture replaced.
    const QString written = TestSupport::SaveImageForReview(screen, QStringLiteral("mark_kinds_page"));
    const QImage reviewed(TestSupport::FixturePath(QStringLiteral("../data/components/mark_kinds_page.png")));
    ASSERT_FALSE(reviewed.isNull()) << "no reviewed picture; candidate written to " << written.toStdString();
    EXPECT_LT(TestSupport::DifferingShare(screen, reviewed, 48), 0.005) << "written to " << written.toStdString();
}
