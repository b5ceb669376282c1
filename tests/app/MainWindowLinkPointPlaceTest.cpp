// Where the link point of a selected component with one page link shows,
// on a page of many components: above its top right corner, except for the
// kinds that show the assist toolbar in that strip (an image, a content
// panel, an image carousel), whose point goes beside the right edge,
// where the toolbar cannot cover it on a narrow component.
#include "ProgramPageWindowFixture.h"

#include "model/components/kinds/pictures/UVellImageCarousel.h"
#include "common/TestSupport.h"
#include "ui/editor/UAssistToolbar.h"
#include "ui/editor/UPageLinkBars.h"
#include "ui/editor/UVellLinkDragButtonBar.h"

#include "common/InteractionsRegistration.h"

#include <QImage>
#include <QString>

namespace {

class MainWindowLinkPointPlaceTest : public TProgramPageWindowTest {
protected:
    MainWindowLinkPointPlaceTest() : TProgramPageWindowTest(QSize(1400, 1000), QSize(1100, 900))
    {
        RegisterInteractions();
    }
    // The component's one link point, in host pixels; empty when it shows none.
    QRectF LinkPoint() const
    {
        const auto& bars = Worker().LinkBars().LinkDragButtonbarList();
        if (bars.size() != 1 || !bars.first()->Visible())
            return {};
        return bars.first()->LocalToAbsolute(bars.first()->LocalRect());
    }
    // The assist toolbar in host pixels; empty while it is hidden.
    QRectF Toolbar() const
    {
        TAssistToolbar* bar = Area().AssistToolbar();
        if (!bar || !bar->isVisible())
            return {};
        return QRectF(Host().mapFrom(bar->parentWidget(), bar->geometry().topLeft()), bar->size());
    }
};

} // namespace

TEST_F(MainWindowLinkPointPlaceTest, ThePointOfAToolbarKindGoesBesideItsRightEdge)
{
    FillRows({20, 420});
    // A stack panel shows the toolbar but is no link source: it has no point.
    const struct {
        const char* kind;
        bool toolbar;
        bool point;
    } cases[] = {
            {"Image", true, true},      {"ContentPanel", true, true}, {"ImageCarousel", true, true},
            {"StackPanel", true, false}, {"Button", false, true},
    };
    qreal x = 60;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        // Narrow, as a thumbnail or a side strip is: the toolbar is wider.
        TVellComponent* com = Drop(k.kind, {x, 160});
        x += 180;
        ASSERT_NE(com, nullptr);
        com->SetSize(QSizeF(50, 120));
        // A carousel links from its pictures: it is given two.
        if (auto* carousel = dynamic_cast<TVellImageCarousel*>(com)) {
            QImage picture(40, 40, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            const QString path = TestSupport::NewTempFolder() + QStringLiteral("/red.png");
            ASSERT_TRUE(picture.save(path));
            carousel->ApplyImageList({path, path});
        }
        Root().SelNone(true);
        Click(OnHost(*com));
        ASSERT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{com});
        QApplication::processEvents();
        const QRectF point = LinkPoint();
        const QRectF box = com->LocalToAbsolute(com->LocalRect());
        const QRectF toolbar = Toolbar();
        EXPECT_EQ(!toolbar.isEmpty(), k.toolbar);
        if (!k.point) {
            EXPECT_TRUE(point.isEmpty()) << "no link point";
            continue;
        }
        ASSERT_EQ(com->Links() ? com->Links()->Count() : 0, 1);
        ASSERT_FALSE(point.isEmpty()) << "one link point shows";
        if (k.toolbar) {
            EXPECT_NEAR(point.left(), box.right() + 6, 1) << "beside the right edge";
            EXPECT_NEAR(point.top(), box.top(), 1) << "at the link area's top";
            EXPECT_FALSE(point.intersects(toolbar)) << "the toolbar leaves it in sight";
        } else {
            EXPECT_LE(point.bottom(), box.top()) << "above the component";
            EXPECT_NEAR(point.right(), box.right() - 4, 1);
        }
    }
}
