// Auto-fill on the canvas: the selected components that accept the requested
// data each get a different value, as one undo step, through the manager and
// through its panel.
#include "AutoFitTestSupport.h"
#include "common/ModifiedMarkAccess.h"
#include "common/TeamPageLock.h"
#include "UndoTestHarness.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/FrameAutoFitImage.h"
#include "common/FindWidget.h"
#include "ui/editor/FrameAutoFitSetting.h"
#include "ui/editor/FrameAutoFitText.h"
#include "ui/editor/UAutoFitCategoryItem.h"
#include "ui/editor/UAutoFitManager.h"
#include "model/history/TUndoPage.h"

#include <QFrame>
#include <QRegularExpression>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;
using namespace AutoFitTest;
using TestSupport::TTeamPageLock;

namespace {

class AutoFitFillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallResources();
        H.Load(Controls(Ctl("Label", "L1", 0, 0, 80, 20, 0) + Ctl("Label", "L2", 0, 30, 80, 20, 1) +
                        Ctl("Label", "L3", 0, 60, 80, 20, 2) + Ctl("TextArea", "T", 100, 0, 200, 100, 3) +
                        Ctl("Image", "P1", 0, 120, 40, 40, 4) + Ctl("Image", "P2", 50, 120, 40, 40, 5)));
        // Three different old texts, so an undo that mixes up the labels would show. These direct
        // changes leave Steps() at 0, which later tests rely on.
        for (const char* id : {"L1", "L2", "L3"})
            H.Com(id)->SetComponentPropValue("Text", QStringLiteral("old ") + id);
        Manager.AttachPageWorker(&H.W);
    }
    void TearDown() override
    {
        // The manager is a singleton and outlives this fixture. The panel is hidden and the page
        // worker detached here, before H is destroyed, or the manager would keep a pointer into a
        // harness that is gone.
        Manager.Hide();
        Manager.AttachPageWorker(nullptr);
    }

    void Select(const QStringList& ids)
    {
        H.Active()->SelNone(false);
        for (const QString& id : ids)
            H.Active()->AddComToSelItems(H.Com(id));
        H.Active()->SelCurrentItems();
    }
    QString Value(const QString& id, const char* prop = "Text") { return H.Com(id)->GetComponentPropValue(prop).toString(); }
    QStringList Values(const QStringList& ids, const char* prop = "Text")
    {
        QStringList values;
        for (const QString& id : ids)
            values << Value(id, prop);
        return values;
    }
    // The position in the page's undo history. It carries over between fills in one test, so loops
    // compare it with an earlier reading instead of a fixed number.
    int Steps() { return H.Manager().CurrentPage()->Header(); }

    TRealHarness H;
    TAutoFitManager& Manager = TAutoFitManager::I();
};

TAutoFitParams Request(TAutoFitTextDataType kind, const QVariant& info = {})
{
    TAutoFitParams params;
    params.StringDataType = kind;
    params.AdditionalInfo = info;
    params.TextLength = {10, 30};
    return params;
}

} // namespace

// Each text kind fills the three selected labels with different values in
// one step; undo gives all three texts back and redo the same new ones.
TEST_F(AutoFitFillTest, EachTextKindFillsTheSelectionAsOneStep)
{
    // The text pattern restates the length limit: one non-blank character, up to 28 of any kind
    // and a last non-blank one make at most 30, the upper limit in Request. A dot does not match a
    // line break, so the pattern also requires a single line for labels.
    const struct {
        const char* Name;
        TAutoFitParams Params;
        QRegularExpression Expected;
    } kinds[] = {
        {"names", Request(TAutoFitTextDataType::dtPeopleName, 1), QRegularExpression("^(Eve|Fiona|Gwen|Helen)$")},
        {"dates", Request(TAutoFitTextDataType::dtDates, QStringLiteral("yyyy-MM-dd")),
         QRegularExpression("^\\d{4}-\\d\\d-\\d\\d$")},
        {"text", Request(TAutoFitTextDataType::dtText), QRegularExpression("^\\S(.{0,28}\\S)?$")},
        {"e-mail", Request(TAutoFitTextDataType::dtEmail), QRegularExpression("^(anna|bert|cleo)@example\\.(com|org)$")},
    };
    const QStringList labels = {"L1", "L2", "L3"};
    for (const auto& kind : kinds) {
        Select(labels + QStringList{"P1"});
        const QStringList before = Values(labels);
        const int steps = Steps();
        // Clears the mark left by the round before; otherwise IsModified() below would hold
        // without this fill doing anything.
        SetModifiedMark(H.Page, false);
        Manager.DoAutoFitSelComs(kind.Params);
        const QStringList after = Values(labels);
        for (const QString& value : after)
            EXPECT_TRUE(kind.Expected.match(value).hasMatch()) << kind.Name << ": " << value.toStdString();
        // Dates drawn from ten years may repeat; names, text and e-mail may not.
        if (QByteArray(kind.Name) != "dates")
            EXPECT_EQ(QSet<QString>(after.begin(), after.end()).size(), 3) << kind.Name;
        EXPECT_EQ(Steps(), steps + 1) << kind.Name;
        EXPECT_TRUE(H.Page->IsModified()) << kind.Name;
        EXPECT_EQ(Value("P1", "URL"), "") << "a picture takes no text";

        H.Manager().Undo();
        EXPECT_EQ(Values(labels), before) << kind.Name;
        // Redo has to give back the recorded values; drawing new ones would most likely not match
        // the list read before the undo. The redone step also stays, so the next round starts from
        // these texts.
        H.Manager().Redo();
        EXPECT_EQ(Values(labels), after) << kind.Name;
    }
}

// A text area asks for several paragraphs; its text stays within the limit.
TEST_F(AutoFitFillTest, TextAreasTakeTextWithinTheLengthLimit)
{
    Select({"T"});
    TAutoFitParams params = Request(TAutoFitTextDataType::dtText);
    params.TextLength = {20, 60};
    Manager.DoAutoFitSelComs(params);
    const QString text = Value("T", "MultilineText");
    EXPECT_FALSE(text.isEmpty());
    EXPECT_LE(text.size(), 60);
}

// A picture request fills only the pictures, each with another file while
// the category has enough; a category without files changes nothing.
TEST_F(AutoFitFillTest, PictureCategoriesFillOnlyPictures)
{
    Select({"L1", "P1", "P2"});
    TAutoFitParams params;
    params.FitType = TAutoFitType::ftImage;
    params.ImageCategory = "avatar";
    Manager.DoAutoFitSelComs(params);
    // Compared as sets below, because which picture gets which file is open, but with two files
    // for two pictures neither may be used twice.
    const QStringList files = Values({"P1", "P2"}, "URL");
    // Copies in the image cache, which a save stores in the project.
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()), QSet<QString>({CachedSample("a1.png"), CachedSample("a2.png")}));
    EXPECT_EQ(Value("L1"), "old L1");
    EXPECT_EQ(Steps(), 1);
    H.Manager().Undo();
    EXPECT_EQ(Values({"P1", "P2"}, "URL"), QStringList({"", ""}));

    params.ImageCategory = "empty";
    Manager.DoAutoFitSelComs(params);
    EXPECT_EQ(Values({"P1", "P2"}, "URL"), QStringList({"", ""}));
    // The undo above took back the only step, so a step recorded for the empty category would make
    // CanUndo() true.
    EXPECT_FALSE(H.Manager().CanUndo()) << "nothing changed, nothing recorded";
}

// The picture kind itself: a sample fills the whole rectangle, a picture
// sizing itself takes the sample's size, and one undo gives back the old
// picture, mode and size together.
TEST(AutoFitPictureTest, APictureTakesTheSampleFillModeAndSizeAsOneStep)
{
    InstallResources();
    TRealHarness h;
    h.Load(Controls(Ctl("Image", "P1", 0, 120, 40, 30, 0) + Ctl("Image", "P2", 50, 120, 40, 30, 1)));
    TAutoFitManager& manager = TAutoFitManager::I();
    manager.AttachPageWorker(&h.W);
    // P1 starts out sizing itself and stretched, while P2 keeps its defaults, so the two sizes
    // checked below differ in cause: P1 shrinks from 40 by 30 to the 4 by 4 sample, and P2 keeps
    // its rectangle.
    h.Com("P1")->SetComponentPropValue("IsAutoSize", true);
    h.Com("P1")->SetComponentPropValue("FitMode", QVariant::fromValue(TImageFitMode::fmStretch));
    // Drops the history of the two changes above. Only then is the fill step 1, and only then does
    // one undo leave nothing more to take back.
    h.Manager().CurrentPage()->Clear();
    h.Active()->SelNone(false);
    for (const char* id : {"P1", "P2"})
        h.Active()->AddComToSelItems(h.Com(id));
    h.Active()->SelCurrentItems();

    TAutoFitParams params;
    params.FitType = TAutoFitType::ftImage;
    params.ImageCategory = "avatar";
    manager.DoAutoFitSelComs(params);
    for (const char* id : {"P1", "P2"}) {
        auto* image = dynamic_cast<TVellImage*>(h.Com(id));
        ASSERT_TRUE(image) << id;
        EXPECT_TRUE(image->URL() == CachedSample("a1.png") || image->URL() == CachedSample("a2.png")) << id;
        EXPECT_EQ(image->FitMode(), TImageFitMode::fmFill) << id;
        EXPECT_TRUE(image->IsLoadImage()) << id;
    }
    EXPECT_EQ(h.Com("P1")->Size(), QSizeF(4, 4)) << "sizes itself to the picture";
    EXPECT_EQ(h.Com("P2")->Size(), QSizeF(40, 30));
    EXPECT_EQ(h.Manager().CurrentPage()->Header(), 1);

    h.Manager().Undo();
    auto* first = dynamic_cast<TVellImage*>(h.Com("P1"));
    // One undo must restore three values that changed together: the empty URL, the stretch mode
    // and the 40 by 30 size. A step that recorded the URL alone would leave the picture at 4 by 4
    // in fill mode.
    EXPECT_TRUE(first->URL().isEmpty());
    EXPECT_EQ(first->FitMode(), TImageFitMode::fmStretch);
    EXPECT_EQ(first->Size(), QSizeF(40, 30));
    EXPECT_FALSE(h.Manager().CanUndo());
    manager.AttachPageWorker(nullptr);
}

TEST_F(AutoFitFillTest, LockedPagesAndUnfittingSelectionsChangeNothing)
{
    Select({"P1"});
    Manager.DoAutoFitSelComs(Request(TAutoFitTextDataType::dtEmail));
    EXPECT_EQ(Steps(), 0);
    // L1 takes e-mail in the tests above, so only the lock can keep its old text here. The lock
    // object lives to the end of the test.
    Select({"L1"});
    TTeamPageLock team(*H.Page);
    Manager.DoAutoFitSelComs(Request(TAutoFitTextDataType::dtEmail));
    EXPECT_EQ(Value("L1"), "old L1");
    EXPECT_EQ(Steps(), 0);
}

// ---- The panel.

class AutoFitPanelTest : public AutoFitFillTest {
protected:
    void SetUp() override
    {
        AutoFitFillTest::SetUp();
        Window.resize(600, 500);
        Button = new QPushButton("Data fill", &Window);
        Button->setGeometry(10, 10, 80, 24);
        Window.show();
        // The options are shared by the process and the tests change them, for example the maximum
        // length to 50 and the fill type to pictures. Setting them here keeps the tests
        // independent of their order.
        AppOption()->AutoFitData()->MinTextLength = 10;
        AppOption()->AutoFitData()->MaxTextLength = 30;
        AppOption()->AutoFitData()->FitType = TAutoFitType::ftText;
    }
    void TearDown() override
    {
        // The base hides the panel through the manager first; only then is it deleted. Panel()
        // searches Window, so this has to happen while the window member still exists.
        AutoFitFillTest::TearDown();
        delete Panel();
    }
    // The panel opens inside the window of the button that shows it.
    TFrame_AutoFitSetting* Panel() { return TestSupport::FindWidget<TFrame_AutoFitSetting>(Window); }
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }

    QWidget Window;
    QPushButton* Button = nullptr;
};

// The panel opens below its button; its pages follow what the selection
// accepts.
TEST_F(AutoFitPanelTest, PagesFollowWhatTheSelectionAccepts)
{
    Select({"L1", "P1"});
    Manager.Show(Button);
    ASSERT_TRUE(Manager.IsPanelVisible());
    // The button starts at 10, 10 and is 24 high, so its lower edge is at 34; the panel keeps the
    // left edge and leaves a gap of 4, which gives 38.
    EXPECT_EQ(Panel()->pos(), QPoint(10, 38));
    EXPECT_TRUE(Panel()->TextPage()->isEnabled());
    EXPECT_TRUE(Panel()->ImagePage()->isEnabled());
    EXPECT_EQ(Panel()->TabBar()->tabText(0), "Text");
    EXPECT_EQ(Panel()->TabBar()->tabText(1), "Picture");

    Select({"L1"});
    // The test asks for the refresh itself after changing the selection; only then are the pages
    // compared with what is selected. An empty selection disables the text page too.
    Manager.RefreshUIState();
    EXPECT_TRUE(Panel()->TextPage()->isEnabled());
    EXPECT_FALSE(Panel()->ImagePage()->isEnabled());
    Select({});
    Manager.RefreshUIState();
    EXPECT_FALSE(Panel()->TextPage()->isEnabled());

    Panel()->TabBar()->setCurrentIndex(1);
    EXPECT_EQ(AppOption()->AutoFitData()->FitType, TAutoFitType::ftImage) << "the page shown is kept";
    Click(Panel()->Btn_Close);
    EXPECT_FALSE(Manager.IsPanelVisible());
}

// Entries fire their requests: e-mail at once, names from their pop-up,
// pictures by category, and a changed maximum length refills at once.
TEST_F(AutoFitPanelTest, EntriesFillTheSelection)
{
    Select({"L1", "L2", "P1"});
    Manager.Show(Button);
    TFrame_AutoFitText* text = Panel()->TextPage();

    Click(text->Entry(TAutoFitTextDataType::dtEmail));
    EXPECT_TRUE(Value("L1").contains('@'));
    EXPECT_EQ(text->OpenPopup(), nullptr);

    Click(text->Entry(TAutoFitTextDataType::dtPeopleName));
    ASSERT_EQ(text->OpenPopup(), text->Callout_People);
    Click(text->Btn_Male);
    EXPECT_EQ(text->OpenPopup(), nullptr);
    EXPECT_TRUE(QStringList({"Adam", "Brian", "Carl", "Dennis"}).contains(Value("L2")));

    Click(text->Entry(TAutoFitTextDataType::dtDates));
    ASSERT_EQ(text->OpenPopup(), text->CallOut_Dates);
    ASSERT_EQ(text->Lst_DatesFormat->count(), 3);
    // Return on the list takes its current row without a click. The three rows come from the one
    // date entry, and the pattern below shows that the current one is a year-month-day format.
    QTest::keyClick(text->Lst_DatesFormat, Qt::Key_Return);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d$").match(Value("L1")).hasMatch()) << Value("L1").toStdString();

    Click(text->Entry(TAutoFitTextDataType::dtText));
    ASSERT_EQ(text->OpenPopup(), text->CallOut_Text);
    EXPECT_EQ(text->Sb_Max->value(), 30);
    const int steps = Steps();
    // No button is pressed: the change of value itself stores the option and fills again. Exactly
    // one more step shows that a single change does not fill twice.
    text->Sb_Max->setValue(50);
    EXPECT_EQ(Steps(), steps + 1) << "a new length refills at once";
    EXPECT_EQ(AppOption()->AutoFitData()->MaxTextLength, 50);
    EXPECT_LE(Value("L1").size(), 50);

    Panel()->TabBar()->setCurrentIndex(1);
    EXPECT_EQ(text->OpenPopup(), nullptr) << "the picture page closes the text page's pop-ups";
    ASSERT_EQ(Panel()->ImagePage()->CategoryItems().size(), 2);
    // The first item is the avatar category, for which the samples have two files, so P1 has
    // something to take.
    Click(Panel()->ImagePage()->CategoryItems().first());
    EXPECT_TRUE(QStringList({CachedSample("a1.png"), CachedSample("a2.png")}).contains(Value("P1", "URL")));
}

// A configuration without pictures and without some text kinds still gives
// a panel that works with what there is.
TEST_F(AutoFitPanelTest, APartialConfigurationGivesAWorkingPanel)
{
    // One name and one domain pattern leave a single possible address, with zed in place of %s, so
    // the test can compare the exact value although the panel draws at random.
    InstallResources(R"({"version": 4, "categorys": {"ftText": {"title": {"en": "Text"}, "items": {
        "dtEmail": {"title": {"en": "Mail"}, "items": {"names": "zed", "domain": "%s@example.net"}}}}}})");
    Select({"L1"});
    Manager.Show(Button);
    TFrame_AutoFitText* text = Panel()->TextPage();
    EXPECT_EQ(text->Entry(TAutoFitTextDataType::dtPeopleName), nullptr);
    ASSERT_NE(text->Entry(TAutoFitTextDataType::dtEmail), nullptr);
    // With the other kinds missing, the e-mail entry stands at the top edge of the list: entries
    // are placed by what exists and leave no gap.
    EXPECT_EQ(text->Entry(TAutoFitTextDataType::dtEmail)->geometry().top(), 1);
    Click(text->Entry(TAutoFitTextDataType::dtEmail));
    EXPECT_EQ(Value("L1"), "zed@example.net");
    EXPECT_TRUE(Panel()->ImagePage()->CategoryItems().isEmpty());
    Panel()->grab().save(QDir::tempPath() + "/plv_autofit_partial.png");
}

TEST_F(AutoFitPanelTest, LooksLikeAPanel)
{
    Select({"L1", "P1"});
    Manager.Show(Button);
    // Opens the names pop-up first, so that the saved picture shows the panel in that state. Only
    // the size is checked, which the open pop-up must not change.
    Click(Panel()->TextPage()->Entry(TAutoFitTextDataType::dtPeopleName));
    const QImage picture = Panel()->grab().toImage();
    picture.save(QDir::tempPath() + "/plv_autofit_panel.png");
    EXPECT_EQ(picture.size(), QSize(260, 340));
}
