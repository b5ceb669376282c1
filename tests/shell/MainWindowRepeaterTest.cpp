// A selection on a busy page turned into a repeater from the canvas's
// context menu in the real window: the page looks as before, the repeater
// grows through the property assignment, and each step is one undo.
#include "components/UVellRepeater.h"
#include "components/UVellRootGroup.h"
#include "editor/UVellPageWorkScrollArea.h"
#include "editor/UVellPageWorker.h"

#include "KindPageWindowTest.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

class MainWindowRepeaterTest : public TKindPageWindowTest {
protected:
    MainWindowRepeaterTest() : TKindPageWindowTest(QSize(1000, 700), QSize(800, 600)) {}
    void Select(const QList<TVellComponent*>& coms)
    {
        Root().SelNone(false);
        for (TVellComponent* com : coms)
            Root().AddComToSelItems(com);
        Root().SelCurrentItems();
        window->ActionListUpdate();
    }
    QString PageXml() const
    {
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        Root().WriteChildrenXml(controls);
        std::ostringstream out;
        controls.print(out, "", pugi::format_raw);
        return QString::fromStdString(out.str());
    }
    // The canvas as the window shows it, with nothing selected.
    QImage Canvas()
    {
        Root().SelNone(true);
        QApplication::processEvents();
        QWidget* viewport = window->WorkScrollArea()->viewport();
        return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A right click on the component, as the desktop reports it: the menu
    // the window opens runs the command the way a click on it would.
    QStringList RightClickAndChoose(TVellComponent& com, const QString& actionName)
    {
        QStringList shown;
        window->SetPopupRunner([&](QMenu& menu, const QPoint&) {
            shown << menu.objectName();
            for (QAction* action : menu.actions())
                if (action->objectName() == actionName && action->isEnabled())
                    action->trigger();
        });
        QWidget* viewport = window->WorkScrollArea()->viewport();
        const QPoint at = viewport->mapFromGlobal(com.LocalToScreen(com.LocalRect().center()).toPoint());
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &click);
        return shown;
    }
};

int DifferentPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                     std::abs(qBlue(p) - qBlue(q)) > 24;
        }
    return count;
}

} // namespace

TEST_F(MainWindowRepeaterTest, TheContextMenuTurnsTheSelectionIntoARepeaterAsOneStep)
{
    const QList<TVellComponent*> coms = FillMixedPage(30);
    const QImage look = Canvas();
    const QString before = PageXml();
    // A button and a label side by side in the first row.
    Select({coms[0], coms[1]});
    EXPECT_TRUE(window->Action(QStringLiteral("Act_TranstoRepeater"))->isEnabled());
    const QStringList shown = RightClickAndChoose(*coms[0], QStringLiteral("Act_TranstoRepeater"));
    EXPECT_EQ(shown, QStringList{"Pop_coms"});

    auto* repeater = dynamic_cast<TVellRepeater*>(Root().GetSelOneItem());
    ASSERT_NE(repeater, nullptr);
    EXPECT_EQ(Root().Items().size(), 29);
    ASSERT_EQ(repeater->Cells().size(), 1);
    EXPECT_EQ(repeater->Cells().first()->Items().size(), 2);
    const QString after = PageXml();
    EXPECT_LE(DifferentPixels(look, Canvas()), 40) << "the one cell shows what was there";

    window->Act_Undo->trigger();
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());
    EXPECT_LE(DifferentPixels(look, Canvas()), 40);
    window->Act_Redo->trigger();
    EXPECT_EQ(PageXml().toStdString(), after.toStdString());

    // A table cannot be repeated: the command is offered greyed.
    TVellComponent* table = window->InsertComAtContentPoint(QStringLiteral("Table"), QPointF(420, 520));
    ASSERT_NE(table, nullptr);
    Select({table});
    EXPECT_FALSE(window->Action(QStringLiteral("Act_TranstoRepeater"))->isEnabled());
}

TEST_F(MainWindowRepeaterTest, ARepeaterGrownOnTheCanvasShowsACopyInEveryCell)
{
    // Twenty components above, the repeater below them in view.
    FillMixedPage(20);
    TVellComponent* button = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(20, 420));
    ASSERT_NE(button, nullptr);
    Select({button});
    RightClickAndChoose(*button, QStringLiteral("Act_TranstoRepeater"));
    auto* repeater = dynamic_cast<TVellRepeater*>(Root().GetSelOneItem());
    ASSERT_NE(repeater, nullptr);
    const QRectF cell = repeater->BoundsRect();
    ASSERT_TRUE(Worker().AssignComPropValue({repeater}, QStringLiteral("Width"),
                                            3 * (cell.width() + repeater->HoriGap()) - repeater->HoriGap()));
    ASSERT_TRUE(Worker().AssignComPropValue({repeater}, QStringLiteral("Height"),
                                            3 * (cell.height() + repeater->VertGap()) - repeater->VertGap()));
    EXPECT_EQ(repeater->Cells().size(), 9);
    // Every cell shows the button: the middle of each cell is drawn alike.
    const QImage canvas = Canvas();
    QWidget* viewport = window->WorkScrollArea()->viewport();
    const auto pixelAt = [&](const TVellRepeaterItem& item) {
        const QPoint at = viewport->mapFromGlobal(repeater->LocalToScreen(item.BoundsRect().center()).toPoint());
        EXPECT_TRUE(canvas.rect().contains(at));
        return canvas.pixel(at);
    };
    const QRgb first = pixelAt(*repeater->CellAt(0, 0));
    for (TVellRepeaterItem* item : repeater->Cells())
        EXPECT_EQ(pixelAt(*item), first) << item->RowIndex() << "," << item->ColIndex();
    canvas.save(TestSupport::SandboxFolder() + QStringLiteral("/repeater_3x3.png"));

    window->Act_Undo->trigger();
    EXPECT_EQ(repeater->Cells().size(), 3);
}
