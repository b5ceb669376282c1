// The component menu's entries that depend on what is selected: "Data fill"
// for a text area (fill again, clear, each one step back with Ctrl+Z),
// "Convert to image" only where a picture can stand in for the component and
// "Copy image" only where there is a picture to copy;
// and the File menu's "New window", which starts another instance.
#include "ProgramPageWindowFixture.h"

#include "model/components/core/UVellAutoFiller.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "platform/rtl/TProcessStarter.h"
#include "ui/editor/UPageSelection.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QTest>

#include <functional>

namespace {

class TRecordingStarter : public Rtl::TProcessStarter {
public:
    TRecordingStarter() { Rtl::SetProcessStarter(this); }
    ~TRecordingStarter() override { Rtl::SetProcessStarter(nullptr); }
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        Started << (QStringList{program} + arguments);
        return true;
    }
    QList<QStringList> Started;
};

class MainWindowComponentMenuTest : public TProgramPageWindowTest {
protected:
    MainWindowComponentMenuTest() : TProgramPageWindowTest(QSize(1200, 760), QSize(1000, 640))
    {
        window->SetPopupRunner([this](QMenu& menu, const QPoint&) {
            shownMenus << menu.objectName();
            if (onMenu)
                onMenu(menu);
        });
    }

    // The selection's menu opened on the component, as the desktop reports
    // a right click there.
    void OpenMenuOn(const TVellComponent& com)
    {
        const QPoint at = OnHost(com);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Host().mapToGlobal(at));
        QApplication::sendEvent(&Host(), &event);
        QApplication::processEvents();
    }
    static QAction* Find(QMenu& menu, const QString& name)
    {
        for (QAction* action : menu.actions()) {
            if (action->objectName() == name)
                return action;
            if (QAction* inner = action->menu() ? Find(*action->menu(), name) : nullptr)
                return inner;
            if (action->menu() && action->menu()->objectName() == name)
                return action;
        }
        return nullptr;
    }
    // How many dark pixels the component's own area shows in the window.
    int DarkPixels(const TVellComponent& com) const
    {
        const QRect area = InShot(QRectF(OnHost(com, com.LocalRect().topLeft()), OnHost(com, com.LocalRect().bottomRight())));
        const QImage shot = Shot().copy(area);
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    }
    void PressCtrlZ()
    {
        Host().setFocus();
        QTest::keyClick(&Host(), Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }

    QStringList shownMenus;
    std::function<void(QMenu&)> onMenu;
};

TEST_F(MainWindowComponentMenuTest, NewWindowStartsTheProgramAgain)
{
    TRecordingStarter starter;
    QMenuBar* bar = window->menuBar();
    auto* file = window->findChild<QMenu*>(QStringLiteral("Mu_File"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(file->isVisible());
    auto* item = window->findChild<QAction*>(QStringLiteral("Mu_NewWindowApp"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "New window");
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(item).center());
    QApplication::processEvents();
    EXPECT_EQ(starter.Started, QList<QStringList>{{QCoreApplication::applicationFilePath()}})
            << "the program's own executable, opening no project";
    EXPECT_NE(window->PageWorker()->CurrentPage(), nullptr) << "this window goes on as it was";
}

// Offered for exactly one selected text area; "Clear" empties the box and
// "Fill again" writes a new paragraph, each taken back by one Ctrl+Z.
TEST_F(MainWindowComponentMenuTest, ATextAreaIsFilledAgainOrClearedFromItsMenu)
{
    // The paragraphs the program ships, read where the program reads them.
    struct TShippedParagraphs {
        QStringList Saved = TVellAutoFillTexter::Paragraphs();
        TShippedParagraphs()
        {
            TVellAutoFillTexter::SetParagraphs(
                    TVellAutoFillTexter::LoadParagraphs(TestSupport::FixturePath("../../resources/dat/paraDemo.dat")));
        }
        ~TShippedParagraphs() { TVellAutoFillTexter::SetParagraphs(Saved); }
    } paragraphs;
    ASSERT_GT(TVellAutoFillTexter::Paragraphs().size(), 2);
    FillRows(QPointF(20, 20), 20);
    auto* area = dynamic_cast<TVellTextComponent*>(Drop("TextArea", QPointF(300, 400)));
    ASSERT_NE(area, nullptr);
    TVellComponent* button = Drop("Button", QPointF(300, 520));
    const QString sample = area->MultiLineText();
    ASSERT_FALSE(sample.isEmpty()) << "a new text area holds a sample paragraph";

    QMap<QString, bool> offered;
    onMenu = [&](QMenu& menu) {
        QAction* fill = Find(menu, QStringLiteral("Mu_AutoFill"));
        offered[shownMenus.join(',')] = fill && fill->isVisible() && Find(menu, QStringLiteral("Mu_AutoFillAgain"))->isVisible();
    };
    const struct {
        const char* Name;
        QList<TVellComponent*> Selection;
        bool Offered;
    } cases[] = {{"the text area", {area}, true}, {"a button", {button}, false}, {"the text area and a button", {area, button}, false}};
    for (const auto& c : cases) {
        Root().SelNone(false);
        for (TVellComponent* com : c.Selection)
            Root().AddComToSelItems(com);
        Root().SelCurrentItems();
        shownMenus.clear();
        OpenMenuOn(*c.Selection.first());
        ASSERT_EQ(shownMenus, QStringList{"Pop_coms"}) << c.Name;
        EXPECT_EQ(offered.value("Pop_coms"), c.Offered) << c.Name;
    }

    Click(OnHost(Root(), QPointF(60, 600)));
    Click(OnHost(*area));
    ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{area});
    // Selected, the box shows its text and the selection's handles.
    const int filledDark = DarkPixels(*area);
    ASSERT_GT(filledDark, 500);
    const auto choose = [&](const char* name) {
        onMenu = [&, name](QMenu& menu) {
            QAction* entry = Find(menu, QString::fromLatin1(name));
            ASSERT_NE(entry, nullptr) << name;
            ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << name;
            entry->trigger();
        };
        OpenMenuOn(*area);
    };
    choose("Mu_AutoFIllClear");
    ASSERT_EQ(area->MultiLineText(), QString());
    EXPECT_LT(DarkPixels(*area), 100) << "the cleared box shows no text, only the handles";
    choose("Mu_AutoFillAgain");
    const QString refilled = area->MultiLineText();
    EXPECT_FALSE(refilled.isEmpty());
    EXPECT_GT(DarkPixels(*area), 500) << "the new paragraph shows";

    PressCtrlZ();
    EXPECT_EQ(area->MultiLineText(), QString()) << "one step back: cleared";
    EXPECT_LT(DarkPixels(*area), 100);
    PressCtrlZ();
    EXPECT_EQ(area->MultiLineText(), sample) << "two steps back: the first paragraph";
    EXPECT_EQ(DarkPixels(*area), filledDark);
}

// "Convert to image" is offered for one component a picture can stand in
// for: not a picture already, not an invisible interaction or pop-up, not
// inside a repeater's cells, not a child of a pop-up or combo box that lays
// out its children itself, not the fixed first child of a pop-up's content.
TEST_F(MainWindowComponentMenuTest, ConvertToImageIsOfferedOnlyWhereItCanBeDone)
{
    FillRows(QPointF(20, 20), 10);
    TVellComponent* button = Drop("Button", QPointF(40, 300));
    TVellComponent* image = Drop("Image", QPointF(200, 300));
    TVellComponent* timer = Drop("Timer", QPointF(360, 300));
    TVellComponent* panel = Drop("Panel", QPointF(40, 420));
    TVellComponent* alert = Drop("AlertWindow", QPointF(500, 300));
    TVellComponent* combo = Drop("CompositeComboBox", QPointF(700, 300));
    TVellComponent* inRepeater = Drop("Button", QPointF(700, 500));
    ASSERT_TRUE(button && image && timer && panel && alert && combo && inRepeater);
    // A button made into a repeater's cell content.
    Root().SelNone(false);
    Root().SelOneItem(inRepeater);
    window->Action(QStringLiteral("Act_TranstoRepeater"))->trigger();
    auto* repeater = dynamic_cast<TVellRepeater*>(Root().GetSelOneItem());
    ASSERT_NE(repeater, nullptr);
    ASSERT_FALSE(repeater->Cells().isEmpty());
    ASSERT_FALSE(repeater->Cells().first()->Items().isEmpty());
    TVellComponent* cellButton = repeater->Cells().first()->Items().first();
    // A button placed inside the panel.
    TVellComponent* inPanel = AsVellGroup(panel)->CreateNewCom("Button", QPointF(4, 4), false, QString());
    ASSERT_NE(inPanel, nullptr);
    const auto firstChild = [](TVellComponent* com) {
        TVellGroup* group = AsVellGroup(com);
        return group && !group->Items().isEmpty() ? group->Items().first() : nullptr;
    };
    TVellComponent* alertChild = firstChild(alert);
    // Opened for editing, the alert window's content keeps its first child
    // (the alert itself) as it is.
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(alert);
    ASSERT_NE(popup, nullptr);
    popup->Open();
    TVellComponent* fixedFirst = firstChild(popup->Content());
    ASSERT_NE(fixedFirst, nullptr);
    EXPECT_FALSE(fixedFirst->IsCanTransToOtherCom());
    TVellComponent* comboChild = firstChild(combo);
    ASSERT_TRUE(alertChild && fixedFirst && comboChild);

    bool shown = false;
    onMenu = [&](QMenu& menu) {
        QAction* convert = Find(menu, QStringLiteral("Act_TransToImg"));
        shown = convert && convert->isVisible();
    };
    const struct {
        const char* Name;
        TVellComponent* Com;
        bool Offered;
    } cases[] = {{"a button", button, true},
                 {"a button in a panel", inPanel, true},
                 {"an image", image, false},
                 {"a timer", timer, false},
                 {"an alert window", alert, false},
                 {"a child of an alert window", alertChild, false},
                 {"the fixed first child of its content", fixedFirst, false},
                 {"a child of a combo box", comboChild, false},
                 {"a button in a repeater's cell", cellButton, false}};
    for (const auto& c : cases) {
        while (Worker().Selection().LeaveInnermost()) {
        }
        SelectInside(*c.Com);
        ASSERT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{c.Com}) << c.Name;
        shown = !c.Offered;
        shownMenus.clear();
        OpenMenuOn(*c.Com);
        ASSERT_EQ(shownMenus, QStringList{"Pop_coms"}) << c.Name;
        EXPECT_EQ(shown, c.Offered) << c.Name;
    }
    // Two components: never.
    while (Worker().Selection().LeaveInnermost()) {
    }
    Root().SelNone(false);
    Root().AddComToSelItems(button);
    Root().AddComToSelItems(panel);
    Root().SelCurrentItems();
    shown = true;
    OpenMenuOn(*button);
    EXPECT_FALSE(shown) << "two selected";
}

// "Copy image" has nothing to copy for an invisible interaction alone (a
// timer, an alert window): both in the component menu and in the Edit menu
// it is disabled then, and enabled for a visible component and for a
// selection of several. Each selection is made with the mouse.
TEST_F(MainWindowComponentMenuTest, CopyImageIsDisabledForAnInvisibleInteractionAlone)
{
    FillRows(QPointF(20, 20), 20);
    TVellComponent* button = Drop("Button", QPointF(40, 400));
    TVellComponent* label = Drop("Label", QPointF(200, 400));
    TVellComponent* timer = Drop("Timer", QPointF(340, 400));
    TVellComponent* alert = Drop("AlertWindow", QPointF(500, 400));
    ASSERT_TRUE(button && label && timer && alert);
    Root().SelNone(true);
    QApplication::processEvents();

    auto* edit = window->findChild<QMenu*>(QStringLiteral("Mu_Edit"));
    ASSERT_NE(edit, nullptr);
    QAction* copyImage = Find(*edit, QStringLiteral("Act_CopyComToBitmap"));
    ASSERT_NE(copyImage, nullptr) << "the Edit menu holds the item";
    // Whether the item can be chosen in the Edit menu opened from the menu
    // bar, and in the component menu opened on the component.
    const auto offeredInEditMenu = [&] {
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        EXPECT_TRUE(edit->isVisible());
        const bool enabled = copyImage->isVisible() && copyImage->isEnabled();
        QTest::keyClick(edit, Qt::Key_Escape);
        QApplication::processEvents();
        return enabled;
    };
    bool inComponentMenu = false;
    onMenu = [&](QMenu& menu) {
        QAction* entry = Find(menu, QStringLiteral("Act_CopyComToBitmap"));
        inComponentMenu = entry && entry->isVisible() && entry->isEnabled();
    };
    const struct {
        const char* Name;
        QList<TVellComponent*> Clicked; // the first clicked, the others added with Shift
        bool Enabled;
    } cases[] = {{"a button", {button}, true},
                 {"a timer", {timer}, false},
                 {"an alert window", {alert}, false},
                 {"a button and a label", {button, label}, true}};
    for (const auto& c : cases) {
        Click(OnHost(Root(), QPointF(900, 600)));
        ASSERT_TRUE(Root().SelItems().isEmpty()) << c.Name;
        for (int i = 0; i < c.Clicked.size(); ++i)
            Click(OnHost(*c.Clicked[i]), i == 0 ? Qt::NoModifier : Qt::ShiftModifier);
        ASSERT_EQ(Root().SelItems().size(), c.Clicked.size()) << c.Name;
        for (TVellComponent* com : c.Clicked)
            ASSERT_TRUE(Root().SelItems().contains(com)) << c.Name;
        EXPECT_EQ(offeredInEditMenu(), c.Enabled) << c.Name;
        shownMenus.clear();
        inComponentMenu = !c.Enabled;
        OpenMenuOn(*c.Clicked.first());
        ASSERT_EQ(shownMenus, QStringList{"Pop_coms"}) << c.Name;
        EXPECT_EQ(inComponentMenu, c.Enabled) << c.Name;
    }
}

} // namespace
