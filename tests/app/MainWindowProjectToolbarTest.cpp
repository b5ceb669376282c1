// The project panel's tool bar as a signed-in user narrows the left panel:
// the buttons without room move behind the bar's "more" button, in their
// order, and work from its drop-down as they do from the bar.
#include "ProgramWindowFixture.h"

#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"
#include "ui/controls/QxPanel.h"
#include "ui/panels/FrameProjectPanel.h"

#include "MainWindowProbe.h"
#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

class MainWindowProjectToolbarTest : public TProgramWindowTest {
protected:
    MainWindowProjectToolbarTest() : TProgramWindowTest(QSize(1200, 760)) {}
    ~MainWindowProjectToolbarTest() override { AppOption()->LeftPanelExpandWidth = FSavedWidth; }

    TFrame_ProjectPanel& Panel() const { return *TMainWindowProbe::ProjectPanel(*window); }
    TQxPanel& Bar() const { return *Panel().findChild<TQxPanel*>(QStringLiteral("QxPanel1")); }

    // Drags the splitter between the left panel and the canvas by dx.
    void DragLeftPanelEdge(int dx) { DragSideSplitter(*window, true, dx); }
    // The buttons the bar shows, left to right, and those behind "more".
    QStringList Row() const
    {
        QStringList names;
        for (QWidget* child : Bar().findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child != Bar().MoreButton())
                names << child->objectName();
        std::sort(names.begin(), names.end(), [this](const QString& a, const QString& b) {
            return Bar().findChild<QWidget*>(a)->x() < Bar().findChild<QWidget*>(b)->x();
        });
        return names;
    }
    QStringList Overflow() const
    {
        QStringList names;
        for (QWidget* button : Bar().PopupList())
            names << button->objectName();
        return names;
    }

    int FSavedWidth = AppOption()->LeftPanelExpandWidth;
};

TEST_F(MainWindowProjectToolbarTest, ButtonsWithoutRoomMoveBehindMoreAndWorkFromThere)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    QApplication::processEvents();
    ASSERT_NE(Panel().findChild<TQxPanel*>(QStringLiteral("QxPanel1")), nullptr) << "the buttons sit on a bar that overflows";
    const QStringList all = {"Btn_NewPage",        "BtnNewFolder", "Btn_ProjectMoveDown", "Btn_ProjectMoveUp",
                             "Btn_MindMap",        "Btn_Search",   "Btn_ChangePageStatus", "Btn_PageTemplate",
                             "Btn_ShowIndexTitle", "Btn_HideNode", "Btn_ShowPageTrash",   "Btn_PreviousPage",
                             "Btn_NextPage"};

    // Wide: every button in the row, no "more".
    DragLeftPanelEdge(400);
    EXPECT_EQ(Row(), all);
    EXPECT_TRUE(Overflow().isEmpty());
    EXPECT_FALSE(Bar().MoreButton()->isVisible());

    // Narrowed as far as it goes: the row keeps what fits, the rest waits
    // behind "more", which stands where the first of them stood.
    DragLeftPanelEdge(-800);
    const QStringList row = Row();
    ASSERT_GE(row.size(), 3);
    ASSERT_LT(row.size(), all.size());
    EXPECT_EQ(row + Overflow(), all) << "design order in the row and behind \"more\"";
    QToolButton* more = Bar().MoreButton();
    ASSERT_TRUE(more->isVisible());
    QWidget* last = Bar().findChild<QWidget*>(row.last());
    EXPECT_EQ(more->x(), last->geometry().right() + 1 + 2);
    const QRect moreInBar(more->mapTo(Panel().Pnl_ProjectToolbar, QPoint(0, 0)), more->size());
    EXPECT_LE(moreInBar.right(), Panel().Rect_Layout->geometry().left()) << "nothing runs under the panel's toggle";
    const QImage bar = Panel().Pnl_ProjectToolbar->grab().toImage();
    int glyph = 0;
    for (int y = moreInBar.top(); y <= moreInBar.bottom(); ++y)
        for (int x = moreInBar.left(); x <= moreInBar.right(); ++x)
            glyph += qGray(bar.pixel(x, y)) < 100;
    EXPECT_GT(glyph, 5) << "the \"more\" button is drawn";

    // The recycle bin, chosen behind "more", shows the bin as its button does.
    ASSERT_TRUE(Overflow().contains(QStringLiteral("Btn_ShowPageTrash")));
    QTest::mouseClick(more, Qt::LeftButton);
    QMenu* list = Bar().Popup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
    QStringList texts;
    QAction* bin = nullptr;
    for (QAction* entry : list->actions()) {
        texts << entry->text();
        if (entry->text() == QLatin1String("Show Recycle Bin"))
            bin = entry;
    }
    EXPECT_EQ(texts.size(), Overflow().size());
    ASSERT_NE(bin, nullptr) << texts.join('|').toStdString();
    QTest::mouseClick(list, Qt::LeftButton, {}, list->actionGeometry(bin).center());
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(Panel().Btn_ShowPageTrash->isChecked());
    EXPECT_TRUE(window->ProjectManager()->TrashDisplay()->IsDisplayTrash()) << "the bin is shown";
    EXPECT_FALSE(Panel().Btn_ShowPageTrash->isVisible()) << "the button itself stays behind \"more\"";
    // Its entry now offers to hide the bin again.
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
    QStringList again;
    for (QAction* entry : list->actions())
        again << entry->text();
    EXPECT_TRUE(again.contains(QStringLiteral("Hide Recycle Bin"))) << again.join('|').toStdString();
    list->close();
}

} // namespace
