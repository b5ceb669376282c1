// Pages brought in from a fragment file through the page tree's menu, as a
// signed-in user does it: the first page brought in opens on the canvas.
#include "ProgramWindowFixture.h"

#include "model/components/core/UVellRootGroup.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/panels/UVellTreeViewItem.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

class MainWindowFragmentImportTest : public TProgramWindowTest {
protected:
    MainWindowFragmentImportTest() : TProgramWindowTest(QSize(1200, 760)) {}

    // A fragment file holding the folder "Shop" with the page "Offers" (a
    // page of components) and, after the folder, the empty page "Terms".
    QString WriteShopFragment()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellModule* shop = document.AddModule(document.MainModule(), QStringLiteral("Shop"));
        LoadFixturePage(*document.AddPage(shop, QStringLiteral("Offers")));
        TVellPage* terms = document.AddPage(document.MainModule(), QStringLiteral("Terms"));
        const QByteArray bytes = window->ProjectManager()->Fragment().ExportNodes({shop, terms}, true);
        const QString path = folder + QStringLiteral("/shop.vx");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // Right-clicks the page's row and chooses the entry of the menu that opens.
    void ChooseFromRowMenu(TVellPage* page, const char* entry)
    {
        TVellTreeViewItem* item = Tree()->FindTreeViewItem(page);
        ASSERT_NE(item, nullptr);
        const QPoint at = Tree()->visualItemRect(item).center();
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, at);
        bool chosen = false;
        QTimer menuWatch;
        QObject::connect(&menuWatch, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || chosen)
                return;
            for (QAction* action : menu->actions())
                if (action->objectName() == QLatin1String(entry) && action->isEnabled()) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            menu->close();
        });
        menuWatch.start(20);
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, Tree()->viewport()->mapTo(window.get(), at));
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }, 10000)) << entry;
        menuWatch.stop();
        QApplication::processEvents();
    }

    QImage CanvasShot() const { return window->WorkScrollArea()->Host()->grab().toImage(); }
    // Pixels of the canvas that differ from the picture taken before.
    int ChangedOnCanvas(const QImage& before) const
    {
        const QImage now = CanvasShot();
        int changed = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                changed += before.valid(x, y) && now.pixel(x, y) != before.pixel(x, y);
        return changed;
    }
};

// The folder comes first in the fragment: its first page is the one that
// opens, and the folder and the page after it stay the selection.
TEST_F(MainWindowFragmentImportTest, TheFirstImportedPageOpensOnTheCanvas)
{
    const QString fragment = WriteShopFragment();
    ASSERT_TRUE(window->CloseProject(false));
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellPage* home = window->PageWorker()->CurrentPage();
    ASSERT_NE(home, nullptr);
    const QImage emptyPage = CanvasShot();

    openDialog.Answer = fragment;
    // "The data will be imported under the selected page": yes.
    Boxes.Answer({TBoxAnswer::Yes});
    ChooseFromRowMenu(home, "Mu_ImportFragment");

    EXPECT_EQ(openDialog.Shown, 1);
    EXPECT_EQ(Boxes.Unexpected, QStringList());
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    ASSERT_EQ(home->NodeItems().size(), 2) << "Shop and Terms went under the page chosen";
    TVellAbstractNode* shop = home->NodeItems().first();
    ASSERT_EQ(shop->NodeItems().size(), 1);
    TVellAbstractNode* offers = shop->NodeItems().first();
    EXPECT_EQ(offers->Title(), QStringLiteral("Offers"));
    EXPECT_EQ(window->PageWorker()->CurrentPage(), offers) << "the canvas shows the first page brought in";
    ASSERT_NE(Tree()->OpenItem(), nullptr);
    EXPECT_EQ(Tree()->OpenItem()->DataSource(), offers);
    EXPECT_EQ(window->PageWorker()->RootGroup()->Items().size(), 3) << "B1, G1 and B2 of the page are on the canvas";
    // The buttons and the group of the page are drawn where the empty page was.
    EXPECT_GT(ChangedOnCanvas(emptyPage), 2000);
    QStringList selected;
    for (TVellTreeViewItem* item : Tree()->MultiSelected())
        selected << item->DataSource()->Title();
    EXPECT_EQ(selected, QStringList({"Shop", "Terms"}));
    EXPECT_EQ(document.GetAllPageCount(), 3);
}

} // namespace
