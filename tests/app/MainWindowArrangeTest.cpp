// The layout tool panel and the zoom box of the main window, driven as the
// user does: selecting on the canvas, clicking the panel's buttons, typing
// into the zoom box.
#include "RealWindowFixture.h"

#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UPageComponentEdits.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/ULayoutPanel.h"
#include "ui/panels/UPercentComboEdit.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Drives a new project's main window through its layout panel and zoom box. Each test starts from
// the project the constructor creates, inserts components, sets the selection through the root
// group, clicks panel buttons, then reads the result from component geometry, item order or the
// buttons' enabled states. The zoom test inserts nothing and compares the box's text with the
// scroll area's scale after either side has changed.
class MainWindowArrangeTest : public TRealWindowTest {
protected:
    MainWindowArrangeTest() : TRealWindowTest(QSize(1200, 760)) { window->Action(QStringLiteral("Act_ProjectNew"))->trigger(); }

    TVellRootGroup& Root() const { return *window->PageWorker()->RootGroup(); }
    TLayoutPanel& Panel() const { return *TMainWindowProbe::LayoutPanel(*window); }
    TVellComponent* Add(const QPointF& at) { return window->InsertComAtContentPoint("Button", at); }
    // Replaces the whole selection, so an empty list leaves nothing selected. UpdateSelection
    // comes after the loop, once the group holds the complete new selection.
    void Select(const QList<TVellComponent*>& coms)
    {
        Root().SelNone(false);
        for (TVellComponent* com : coms)
            Root().AddComToSelItems(com);
        window->PageWorker()->UpdateSelection();
    }
    // Builds one mark per button in TButton order, '1' for enabled, so the expected strings depend
    // on that enum's order and must change with it.
    QString Enabled() const
    {
        QString marks;
        for (int i = 0; i < TLayoutPanel::ButtonCount; ++i)
            marks += Panel().Button(TLayoutPanel::TButton(i))->isEnabled() ? '1' : '0';
        return marks;
    }
    void Click(TLayoutPanel::TButton which) { Panel().Button(which)->click(); }
};

TEST_F(MainWindowArrangeTest, ButtonsFollowTheSelection)
{
    // Panel() dereferences this pointer, so a null has to end the test before Enabled() is called.
    ASSERT_NE(TMainWindowProbe::LayoutPanel(*window), nullptr);
    EXPECT_TRUE(TMainWindowProbe::LayoutPanel(*window)->isVisibleTo(window.get()));
    TVellComponent* low = Add({10, 10});
    TVellComponent* middle = Add({60, 60});
    TVellComponent* top = Add({110, 110});
    // Order of the marks: 8 align/distribute, front, forward, backward, back, 4 sizes.
    const struct {
        QList<TVellComponent*> Selection;
        const char* Marks;
    } cases[] = {
            {{}, "0000000000000000"},
            {{middle}, "0000000011110000"},
            {{low}, "0000000011000000"},
            {{top}, "0000000000110000"},
            {{low, top}, "1111111111111111"},
    };
    // The cases can share the three components because selecting does not change their order. The
    // middle one has a neighbour on both sides and gets all four order buttons, while the lowest
    // gets the first two of them and the topmost the last two.
    for (const auto& c : cases) {
        Select(c.Selection);
        EXPECT_EQ(Enabled(), QString(c.Marks)) << c.Selection.size() << " selected";
    }

    // After "Bring to front" the forward buttons refresh to disabled.
    Select({middle});
    Click(TLayoutPanel::BringToFront);
    // The last item is the frontmost, so the middle component now gets the marks that the top one
    // had in the table.
    EXPECT_EQ(Root().Items().last(), middle);
    EXPECT_EQ(Enabled(), "0000000000110000");
}

TEST_F(MainWindowArrangeTest, AloneInItsGroupOrAPopupContainerDisablesEverything)
{
    TVellComponent* only = Add({10, 10});
    Select({only});
    EXPECT_EQ(Enabled(), "0000000000000000") << "the only child can move nowhere";
    TVellComponent* popup = window->PageWorker()->ComEdits().PlacePopupContainer("PopupPanel");
    ASSERT_NE(popup, nullptr);
    Select({popup});
    EXPECT_EQ(Enabled(), "0000000000000000");
    Select({popup, only});
    EXPECT_EQ(Enabled(), "1111111111111111");
}

TEST_F(MainWindowArrangeTest, AlignAndDistributeMoveTheSelectionAsOneStepEach)
{
    TVellComponent* a = Add({10, 10});
    TVellComponent* b = Add({50, 80});
    TVellComponent* c = Add({300, 150});
    // Read back after insertion, so the later checks compare with where the component actually
    // stands.
    const double cx = c->X();
    const double cy = c->Y();
    Select({a, b, c});
    Click(TLayoutPanel::Left);
    EXPECT_EQ(a->X(), 10);
    EXPECT_EQ(b->X(), 10);
    EXPECT_EQ(c->X(), 10);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(b->X(), 50) << "one undo puts all back";
    EXPECT_EQ(c->X(), cx);

    // Selects the three again, so the distribute step does not depend on what the undo left
    // selected.
    Select({a, b, c});
    Click(TLayoutPanel::EqualSpaceVert);
    // The gap runs from one component's lower edge to the next one's upper edge.
    const double gap1 = b->Y() - (a->Y() + a->Height());
    const double gap2 = c->Y() - (b->Y() + b->Height());
    EXPECT_NEAR(gap1, gap2, 1);
    EXPECT_EQ(a->Y(), 10) << "the outer ones stay";
    EXPECT_EQ(c->Y(), cy);
}

TEST_F(MainWindowArrangeTest, ZoomBoxAndCanvasFollowEachOther)
{
    TPercentComboEdit* box = TMainWindowProbe::ZoomBox(*window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "100%");
    box->lineEdit()->setText("200");
    // Setting the text does not commit it; the Return key does, and 200 becomes a scale of 2.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(window->WorkScrollArea()->ScaleValue(), 2);
    EXPECT_EQ(box->currentText(), "200%");

    window->Action(QStringLiteral("Act_ZoomIn"))->trigger();
    EXPECT_FLOAT_EQ(window->WorkScrollArea()->ScaleValue(), 3) << "the box's steps are the canvas's";
    EXPECT_EQ(box->currentText(), "300%");

    box->lineEdit()->setText("999");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // An entry above the range is cut to the maximum: 999 gives 400% and a scale of 4.
    EXPECT_EQ(box->currentText(), "400%");
    EXPECT_FLOAT_EQ(window->WorkScrollArea()->ScaleValue(), 4);

    box->setCurrentIndex(0);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it
    // itself.
    Q_EMIT box->activated(0);
    // The tolerance accepts 0.059 to 0.061, which admits 6% but not 6.25%.
    EXPECT_NEAR(window->WorkScrollArea()->ScaleValue(), 0.06, 0.001);
}

} // namespace
