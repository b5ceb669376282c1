// The run's control panel options act on the running page: a click beside
// every link flashes the hot spots, the link under the pointer lights up
// when asked, remark flags follow their box on every page of the run, and
// the markup rolls with the page's clip area. While the run starts,
// "Loading..." shows over the window.
#include "RunWindowFixture.h"

#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/preview/UPreviewCommontLayer.h"
#include "ui/previewviews/FramePreviewControllerPanel.h"
#include "ui/previewviews/UPreviewPanelSet.h"

#include "ReviewedImage.h"

#include <QCheckBox>
#include <array>
#include <QColor>
#include <QLabel>
#include <QTest>

namespace {

using PreviewTest::Control;
using PreviewTest::Filler;
using PreviewTest::LinkXml;

class MainWindowRunOptionsTest : public TRunWindowTest {
protected:
    MainWindowRunOptionsTest()
    {
        // The options as a user who never touched them has them, put back
        // as they were afterwards.
        TPreviewData& options = *AppOption()->Preview();
        saved = {options.IsHintLinksWhenClick, options.IsPreviewDisplayLinkArea, options.IsShowRemarkFlag,
                 options.IsScrollComments, options.IsPreviewDisplayCommentComs, options.IsShowControllerPanel,
                 options.IsPreviewSwitchPanel, options.IsPreviewLinkAreaWhenHover};
        options.IsHintLinksWhenClick = false;
        options.IsPreviewDisplayLinkArea = false;
        options.IsShowRemarkFlag = false;
        options.IsScrollComments = false;
        options.IsPreviewDisplayCommentComs = true;
        options.IsShowControllerPanel = true;
        options.IsPreviewSwitchPanel = false;
        options.IsPreviewLinkAreaWhenHover = false;
    }
    ~MainWindowRunOptionsTest() override
    {
        TPreviewData& options = *AppOption()->Preview();
        options.IsHintLinksWhenClick = saved[0];
        options.IsPreviewDisplayLinkArea = saved[1];
        options.IsShowRemarkFlag = saved[2];
        options.IsScrollComments = saved[3];
        options.IsPreviewDisplayCommentComs = saved[4];
        options.IsShowControllerPanel = saved[5];
        options.IsPreviewSwitchPanel = saved[6];
        options.IsPreviewLinkAreaWhenHover = saved[7];
    }

    // A real click on a box of the run's control panel.
    void Tick(const char* name)
    {
        auto* box = window->findChild<QWidget*>(QStringLiteral("PreviewControllerPanel"))->findChild<QCheckBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        ASSERT_TRUE(box->isVisible()) << name;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        Wait(10);
    }
    // A web page running, with "Linked" (a link to another page) above
    // "Plain".
    void RunLinkedAndPlain()
    {
        OpenPage(TVellPlatform::MtWeb, QSize(800, 600), QSize(800, 600),
                 Control("Linked", 350, 300, LinkXml(QStringLiteral("@other"))) + Control("Plain", 350, 400) +
                         Filler());
        StartRun();
        ASSERT_TRUE(Com(QStringLiteral("Linked")) && Com(QStringLiteral("Plain")));
    }
    QImage Look(const TVellComponent& com) const
    {
        const QPoint topLeft = window->mapFromGlobal(com.LocalToScreen(QPointF(0, 0)).toPoint());
        return window->grab().toImage().copy(QRect(topLeft, com.Size().toSize()));
    }
    bool FlagShown(const QString& id) const
    {
        TVellComponent* com = Com(id);
        return com && com->RemarkFlag() && com->RemarkFlag()->Visible() && com->RemarkFlag()->ParentedVisible();
    }

    std::array<bool, 8> saved{};
};

TEST_F(MainWindowRunOptionsTest, LoadingShowsOverTheWindowUntilTheRunIsReady)
{
    OpenPage(TVellPlatform::MtMobile, QSize(320, 568), QSize(320, 568), Control("A", 10, 10) + Filler());
    Key(Qt::Key_F5);
    auto* notice = window->findChild<QLabel*>(QStringLiteral("PreviewLoadingNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Loading..."));
    const QImage shot = window->grab().toImage();
    TestSupport::SaveImageForReview(shot, QStringLiteral("run_mode_loading_notice"));
    const QPoint inside = notice->geometry().topLeft() + QPoint(5, notice->height() / 2);
    EXPECT_LT(qGray(shot.pixel(inside)), 100) << "a dark box holds the notice";
    Wait(TMainRunMode::StartDelayMs);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("PreviewLoadingNotice")), nullptr) << "gone once the run is ready";
    EndRun();
}

// Ticked, a click beside every link flashes the link areas once; a click on
// something that does nothing but be there counts as beside. Unticked, the
// same click shows nothing.
TEST_F(MainWindowRunOptionsTest, HighlightHotspotsWhenClickingFlashesTheLinkAreasOnce)
{
    ASSERT_NO_FATAL_FAILURE(RunLinkedAndPlain());
    TVellComponent* linked = Com(QStringLiteral("Linked"));
    TVellComponent* plain = Com(QStringLiteral("Plain"));
    const QImage before = Look(*linked);

    ClickAt(*plain, QPointF(20, 20));
    Wait(100);
    EXPECT_EQ(Look(*linked), before) << "off by default: nothing flashes";

    Tick("Chk_HintLinks");
    ASSERT_TRUE(AppOption()->Preview()->IsHintLinksWhenClick);
    ClickAt(*plain, QPointF(20, 20));
    Wait(100);
    const QImage flash = Look(*linked);
    TestSupport::SaveImageForReview(window->grab().toImage(), QStringLiteral("run_mode_hotspot_flash"));
    EXPECT_NE(flash, before) << "the link area shows";
    Wait(1000);
    EXPECT_EQ(Look(*linked), before) << "and fades away";
    // Beside every component too.
    ClickAt(*plain, QPointF(20, 120));
    Wait(100);
    EXPECT_NE(Look(*linked), before);
    Wait(1000);

    Tick("Chk_HintLinks");
    ClickAt(*plain, QPointF(20, 20));
    Wait(100);
    EXPECT_EQ(Look(*linked), before) << "unticked: nothing flashes";
    EndRun();
}

// Ticked, the link area under the pointer lights up and goes out when the
// pointer leaves, on a page a link opens too and from the start of the next
// run; unticked, the pointer over a link changes nothing.
TEST_F(MainWindowRunOptionsTest, ShowLinksWhenHoveredLightsTheLinkUnderThePointer)
{
    OpenPage(TVellPlatform::MtWeb, QSize(800, 600), QSize(800, 600),
             Control("Linked", 350, 300, LinkXml(QStringLiteral("@other"))) + Control("Plain", 350, 400) + Filler(),
             Control("Back", 350, 300, LinkXml(QStringLiteral("@first"))) + Control("PlainToo", 350, 400) + Filler());
    StartRun();
    TVellComponent* linked = Com(QStringLiteral("Linked"));
    TVellComponent* plain = Com(QStringLiteral("Plain"));
    ASSERT_TRUE(linked && plain);
    const auto pointAt = [&](const TVellComponent& com) {
        QTest::mouseMove(Host(), OnHost(com, QPointF(20, 20)));
        Wait(10);
    };
    // Whether the link lights up as the pointer comes onto it from the plain one.
    const auto lightsUp = [&](const QString& link, const QString& beside) {
        pointAt(*Com(beside));
        const QImage off = Look(*Com(link));
        pointAt(*Com(link));
        const bool lit = Look(*Com(link)) != off;
        pointAt(*Com(beside));
        return lit;
    };
    pointAt(*plain);
    const QImage before = Look(*linked);
    pointAt(*linked);
    EXPECT_TRUE(Look(*linked) == before) << "off by default: the pointer changes nothing";
    pointAt(*plain);

    Tick("Chk_ShowLinksWhenHovered");
    ASSERT_TRUE(AppOption()->Preview()->IsPreviewLinkAreaWhenHover);
    pointAt(*linked);
    TestSupport::SaveImageForReview(window->grab().toImage(), QStringLiteral("run_mode_link_under_pointer"));
    EXPECT_TRUE(Look(*linked) != before) << "the link area under the pointer lights up";
    pointAt(*plain);
    EXPECT_TRUE(Look(*linked) == before) << "and goes out when the pointer leaves";

    Tick("Chk_ShowLinksWhenHovered");
    pointAt(*linked);
    EXPECT_TRUE(Look(*linked) == before) << "unticked: nothing lights up";
    pointAt(*plain);

    // Ticked, it holds on the page a link opens and in the next run.
    Tick("Chk_ShowLinksWhenHovered");
    // The pointer comes onto the link before the click, as a hand moves it.
    pointAt(*linked);
    ClickAt(*linked, QPointF(20, 20));
    Wait(100);
    ASSERT_EQ(Worker().CurrentPage(), Other);
    EXPECT_TRUE(lightsUp(QStringLiteral("Back"), QStringLiteral("PlainToo"))) << "on a page a link opens";
    EndRun();
    StartRun();
    EXPECT_TRUE(lightsUp(QStringLiteral("Linked"), QStringLiteral("Plain"))) << "from the start of a run with the box ticked";
    EndRun();
}

// The flags follow the box on the first page, on a page a link opens, and
// on a page the run comes back to; the editor's own flags play no part.
TEST_F(MainWindowRunOptionsTest, RemarkFlagsFollowTheirBoxOnEveryPageOfTheRun)
{
    const QString remark = QStringLiteral("<remarkText>A+note</remarkText>");
    OpenPage(TVellPlatform::MtWeb, QSize(800, 600), QSize(800, 600),
             Control("Noted", 10, 10, remark + LinkXml(QStringLiteral("@other"))),
             Control("Back", 10, 10, LinkXml(QStringLiteral("command:back"))) + Control("NotedToo", 10, 100, remark));
    ASSERT_NE(Com(QStringLiteral("Noted")), nullptr);
    ASSERT_EQ(Com(QStringLiteral("Noted"))->RemarkText(), QStringLiteral("A note"));
    ASSERT_TRUE(FlagShown(QStringLiteral("Noted"))) << "the editor shows its flag";

    StartRun();
    EXPECT_FALSE(FlagShown(QStringLiteral("Noted"))) << "the first page follows the box, not the editor";
    Tick("Chk_ShowRemarkFlag");
    EXPECT_TRUE(FlagShown(QStringLiteral("Noted")));
    ClickAt(*Com(QStringLiteral("Noted")), QPointF(20, 20));
    Wait(100);
    ASSERT_EQ(Worker().CurrentPage(), Other);
    EXPECT_TRUE(FlagShown(QStringLiteral("NotedToo"))) << "a page a link opens";
    ClickAt(*Com(QStringLiteral("Back")), QPointF(20, 20));
    Wait(100);
    ASSERT_NE(Worker().CurrentPage(), Other);
    EXPECT_TRUE(FlagShown(QStringLiteral("Noted"))) << "a page visited again";
    Tick("Chk_ShowRemarkFlag");
    EXPECT_FALSE(FlagShown(QStringLiteral("Noted")));
    EndRun();
    EXPECT_TRUE(FlagShown(QStringLiteral("Noted"))) << "the editor has its flags back";
}

// A markup component over a phone page whose clip area is scrolled (by a
// command, by the wheel, by a drag): with "Markup roll with the page" it
// moves up with the area, without it it stays where it is on the screen.
TEST_F(MainWindowRunOptionsTest, MarkupRollsWithTheClipAreaWhenTicked)
{
    OpenPage(TVellPlatform::MtMobile, QSize(375, 667), QSize(375, 667), Control("Note", 200, 300));
    Com(QStringLiteral("Note"))->SetIsCommentCom(true);
    auto* area = dynamic_cast<TVellScrollView*>(Worker().RootGroup()->CreateNewCom(
            QStringLiteral("ScrollView"), QPointF(0, 60), false, TVellPageRunMode::ClipAreaAlias));
    ASSERT_TRUE(area && area->ContentPanel());
    area->SetBounds(0, 60, 375, 500);
    area->ContentPanel()->CreateNewCom(QStringLiteral("Shape"), QPointF(10, 900), false, QString());
    area->ContentPanel()->AdjustChildRect();

    StartRun();
    auto* clip = dynamic_cast<TVellScrollView*>(Worker().RootGroup()->GetComByAlias(TVellPageRunMode::ClipAreaAlias));
    ASSERT_TRUE(clip);
    // The markup lies on its layer over the page during the run.
    QList<TVellComponent*> markup;
    for (Fmx::TControl* c : Worker().Content()->Children())
        if (auto* layer = dynamic_cast<TPreviewCommontLayer*>(c))
            markup = layer->ComList();
    ASSERT_EQ(markup.size(), 1);
    TVellComponent* note = markup.first();
    const auto screenY = [&] { return Host()->mapFromGlobal(note->LocalToScreen(QPointF(0, 0)).toPoint()).y(); };
    const int start = screenY();

    clip->SetVertPosition(100);
    Wait(10);
    EXPECT_EQ(screenY(), start) << "off: the markup stays";
    Tick("Chk_ScrollComments");
    EXPECT_EQ(screenY(), start - 100) << "ticked: it takes the area's scroll at once";
    clip->SetVertPosition(40);
    Wait(10);
    EXPECT_EQ(screenY(), start - 40) << "and follows it";
    Tick("Chk_ScrollComments");
    EXPECT_EQ(screenY(), start);

    // Ticked again, the area scrolled as the user scrolls it: the wheel,
    // then a drag up by 100.
    Tick("Chk_ScrollComments");
    clip->SetVertPosition(0);
    Wait(10);
    ASSERT_EQ(screenY(), start);
    WheelAt(FormPointOfCom(*clip, QPointF(100, 200)), -120);
    Wait(10);
    const float scrolled = clip->VertPosition();
    ASSERT_GT(scrolled, 0) << "the wheel scrolls the clip area";
    EXPECT_EQ(screenY(), start - int(scrolled)) << "and the markup with it";
    Drag(FormPointOfCom(*clip, QPointF(100, 300)), FormPointOfCom(*clip, QPointF(100, 200)));
    Wait(10);
    ASSERT_EQ(clip->VertPosition(), scrolled + 100) << "a drag scrolls it further";
    EXPECT_EQ(screenY(), start - int(scrolled) - 100);
    EndRun();
}

} // namespace
