// The page links tab as a signed-in user works in it: "+" makes the page a
// link leads to, also as a copy of the page being edited; the back button
// makes the way back, asking first while the user wants; the transition's
// timing and picker are offered only where pages change with a transition.
#include "ProgramWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UAnimate.h"
#include "model/interactions/UVellLinksData.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/controls/TQxSpinBox.h"
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "app/FormNewPageWithLink.h"

#include "MainWindowProbe.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTabBar>
#include <QTest>

namespace {

class MainWindowLinkPanelTest : public TProgramWindowTest {
protected:
    MainWindowLinkPanelTest() : TProgramWindowTest(QSize(1200, 800))
    {
        // Components carry links only with the program's interactions.
        RegisterInteractions();
    }
    ~MainWindowLinkPanelTest() override { AppOption()->IsCreatePageWithLinkByClone = CloneBefore; }

    // A new project of the platform with a button selected and the page
    // links tab shown; the button.
    TVellComponent* ButtonOnNewPage(TVellPlatform platform)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        TVellComponent* button = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(20, 20));
        if (!button)
            return nullptr;
        QWidget* host = window->WorkScrollArea()->Host();
        QTest::mouseClick(host, Qt::LeftButton, {}, host->mapFrom(window.get(), FormPointOfCom(*button)));
        QApplication::processEvents();
        TMainWindowProbe::PropWindow(*window)->SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
        QApplication::processEvents();
        return button;
    }
    TPageLinkPanel& Panel() const { return *TMainWindowProbe::PropWindow(*window)->PageLinkPanel(); }

    const bool CloneBefore = AppOption()->IsCreatePageWithLinkByClone;
};

// The dialog offers the copy; the new page holds what the page held, comes
// right after it, and the button's link leads to it.
TEST_F(MainWindowLinkPanelTest, TheNewPageOfALinkCanBeACopyOfTheCurrentPage)
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
    QApplication::processEvents();
    TVellPage* home = window->PageWorker()->CurrentPage();
    ASSERT_NE(home, nullptr);
    TVellComponent* button = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(20, 20));
    ASSERT_NE(window->InsertComAtContentPoint(QStringLiteral("Label"), QPointF(20, 120)), nullptr);
    ASSERT_NE(button, nullptr);
    const QString buttonID = button->ID();
    QWidget* host = window->WorkScrollArea()->Host();
    QTest::mouseClick(host, Qt::LeftButton, {}, host->mapFrom(window.get(), FormPointOfCom(*button)));
    QApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{button});
    TMainWindowProbe::PropWindow(*window)->SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
    QApplication::processEvents();
    auto* plus = TMainWindowProbe::PropWindow(*window)->PageLinkPanel()->findChild<QPushButton*>("Btn_LinkNewPage");
    ASSERT_NE(plus, nullptr);
    ASSERT_TRUE(plus->isVisible());

    bool offered = false;
    window->SetDialogRunner([&](QDialog& dialog) {
        auto& ask = dynamic_cast<TFrm_CreateNewPageWithLink&>(dialog);
        offered = ask.Chk_Clone->isVisibleTo(&ask);
        ask.Chk_Clone->setChecked(true);
        ask.Edt_PageTitle->setText(QStringLiteral("Cart"));
        ask.Chk_CreateNewPageAfterSkip->setChecked(false);
        dialog.done(mrOk);
        return dialog.result();
    });
    QTest::mouseClick(plus, Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_TRUE(offered) << "the dialog offers a copy for a button's page";
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    const QList<TVellPage*> pages = document.GetAllPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], home);
    TVellPage* copy = pages[1];
    EXPECT_EQ(copy->Title(), QStringLiteral("Cart"));
    QBuffer stored;
    stored.open(QIODevice::WriteOnly);
    copy->PageDocument()->SaveToStream(stored);
    const QString copyXml = QString::fromUtf8(stored.data());
    EXPECT_TRUE(copyXml.contains(QStringLiteral("controlTypeID=\"Button\""))) << "the copy holds the page's components";
    EXPECT_TRUE(copyXml.contains(QStringLiteral("controlTypeID=\"Label\"")));
    EXPECT_EQ(window->PageWorker()->CurrentPage(), home) << "not opened without the jump option";
    TVellComponent* source = window->PageWorker()->RootGroup()->GetComByID(buttonID, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->Links() && source->Links()->Count() > 0);
    EXPECT_EQ(source->Links()->TargetPageID(0), copy->ID());
    EXPECT_TRUE(AppOption()->IsCreatePageWithLinkByClone) << "the choice is remembered";
}

// Phone and tablet pages change with a transition: its picker and duration
// are offered. Web and desktop pages change at once: the picker is hidden
// and the duration cannot be edited.
TEST_F(MainWindowLinkPanelTest, OnlyPhoneAndTabletPagesOfferTheTransition)
{
    const struct {
        TVellPlatform Platform;
        bool Offered;
    } cases[] = {{TVellPlatform::MtMobile, true}, {TVellPlatform::MtPad, true},
                 {TVellPlatform::MtWeb, false}, {TVellPlatform::MtDesktop, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(int(each.Platform));
        ASSERT_NE(ButtonOnNewPage(each.Platform), nullptr);
        ASSERT_TRUE(Panel().isVisible());
        EXPECT_EQ(Panel().AniSelectorHost()->isVisible(), each.Offered);
        TVellPropPanelBase* links = Panel().LinkPropertyPanel();
        ASSERT_NE(links, nullptr);
        TPropLayout* duration = links->FindRow(QStringLiteral("LinkAniDuration"));
        ASSERT_TRUE(duration && duration->Editor());
        EXPECT_TRUE(duration->isVisible());
        EXPECT_EQ(duration->Editor()->isEnabled(), each.Offered);
        ASSERT_TRUE(window->CloseProject(false));
        QApplication::processEvents();
    }
}

// The transition icons wrap to the width the panel gives them, in as few
// rows as fit, and the picker is as tall as its rows, from the first showing
// on and after the right panel is dragged narrower.
TEST_F(MainWindowLinkPanelTest, TheTransitionIconsWrapToThePanelsWidth)
{
    ASSERT_NE(ButtonOnNewPage(TVellPlatform::MtMobile), nullptr);
    const auto expectRowsFit = [this] {
        const Fmx::TControlHost& host = *Panel().AniSelectorHost();
        const std::vector<TAniSelectorItem*>& items = Panel().AniSelector()->Items();
        ASSERT_EQ(items.size(), 10u);
        const int side = TAniSelector::ItemSide;
        const int perRow = (host.width() + TAniSelector::Gap) / (side + TAniSelector::Gap);
        const int rows = (int(items.size()) + perRow - 1) / perRow;
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i]->Position().x(), int(i) % perRow * (side + TAniSelector::Gap));
            EXPECT_EQ(items[i]->Position().y(), int(i) / perRow * (side + TAniSelector::Gap));
        }
        EXPECT_EQ(host.height(), rows * side + (rows - 1) * TAniSelector::Gap + 2);
    };
    const int wide = Panel().AniSelectorHost()->width();
    // Room for nine in a row, so that two rows of six would be wrong.
    ASSERT_GE(wide, 8 * (TAniSelector::ItemSide + TAniSelector::Gap) + TAniSelector::ItemSide);
    expectRowsFit();
    DragSideSplitter(*window, false, 120);
    ASSERT_LT(Panel().AniSelectorHost()->width(), wide);
    expectRowsFit();
}

// The duration field shows how long the button's links play (500 for a
// new set of links), and what is typed there is what they then play.
TEST_F(MainWindowLinkPanelTest, TheDurationFieldShowsAndSetsWhatTheLinksPlay)
{
    TVellComponent* button = ButtonOnNewPage(TVellPlatform::MtMobile);
    ASSERT_NE(button, nullptr);
    TPropLayout* row = Panel().LinkPropertyPanel()->FindRow(QStringLiteral("LinkAniDuration"));
    auto* field = row ? dynamic_cast<TQxSpinBox*>(row->Editor()) : nullptr;
    ASSERT_NE(field, nullptr);
    EXPECT_FLOAT_EQ(field->Value(), 500);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("300"));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(button->Links(), nullptr);
    EXPECT_EQ(button->Links()->AnimateDuration(), 300);
    EXPECT_FLOAT_EQ(field->Value(), 300);
}

// The back button points the button's link at the page left last. While
// the option says so it asks first: Cancel keeps the link, OK sets it as one
// undo step; with the question switched off it is set at once.
TEST_F(MainWindowLinkPanelTest, TheBackButtonAsksFirstWhileTheOptionSaysSo)
{
    const bool askedBefore = AppOption()->IsPromptShowLinkedSourcePage;
    const auto restore = qScopeGuard([askedBefore] { AppOption()->IsPromptShowLinkedSourcePage = askedBefore; });
    TVellComponent* button = ButtonOnNewPage(TVellPlatform::MtMobile);
    ASSERT_NE(button, nullptr);
    auto* back = Panel().findChild<QPushButton*>(QStringLiteral("Btn_LinkBack"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    const auto target = [&] {
        return button->Links() && button->Links()->Count() > 0 ? button->Links()->TargetPageID(0) : QString();
    };
    const QString before = target();
    ASSERT_NE(before, BackCommandPageID);
    const QString question = QStringLiteral("You will create a link redirected back to the page just skipped from.");

    AppOption()->IsPromptShowLinkedSourcePage = true;
    Boxes.Answer({TBoxAnswer::Cancel});
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(Boxes.Texts, QStringList{question});
    EXPECT_EQ(target(), before) << "Cancel keeps the link";

    Boxes.Answer({TBoxAnswer::Yes});
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(Boxes.Texts, (QStringList{question, question}));
    EXPECT_EQ(target(), BackCommandPageID);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(target(), before) << "one undo step";

    AppOption()->IsPromptShowLinkedSourcePage = false;
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(target(), BackCommandPageID);
    EXPECT_EQ(Boxes.Texts.size(), 2) << "not asked again";
    EXPECT_TRUE(Boxes.Unexpected.isEmpty()) << Boxes.Unexpected.join('|').toStdString();
}

// A content panel shows the pages its layers include, and run mode follows
// those: on a page of many kinds, picking one (alone or with a button)
// leaves the page links tab without a target to choose, while a button
// picked next offers it again.
TEST_F(MainWindowLinkPanelTest, AContentPanelOffersNoLinkTarget)
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    params.FDefaultPageSize = QSize(900, 900);
    window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
    QApplication::processEvents();
    FillMixedPage(30);
    TVellComponent* content = window->InsertComAtContentPoint(QStringLiteral("ContentPanel"), QPointF(420, 20));
    TVellComponent* button = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(420, 560));
    ASSERT_TRUE(content && button);
    QWidget* host = window->WorkScrollArea()->Host();
    const auto pick = [&](TVellComponent& com, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint corner = FormPointOfCom(com, com.LocalRect().topLeft() + QPointF(6, 6));
        QTest::mouseClick(host, Qt::LeftButton, modifiers, host->mapFrom(window.get(), corner));
        QApplication::processEvents();
    };
    pick(*button);
    auto* tabs = TMainWindowProbe::PropWindow(*window)->findChild<QTabBar*>(QStringLiteral("PropSwitchBar"));
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(int(TVellComPropPanelType::PtLink)).center());
    QApplication::processEvents();
    auto* field = Panel().findChild<QPushButton*>(QStringLiteral("LinkTarget"));
    ASSERT_NE(field, nullptr);
    const QStringList tools = {"Btn_LinkBack", "Btn_LinkSkip", "Btn_LinkNewPage", "Btn_LinkRemove"};
    const auto expectOffered = [&](bool offered) {
        EXPECT_TRUE(field->isVisible());
        EXPECT_EQ(field->isEnabled(), offered);
        for (const QString& name : tools)
            EXPECT_EQ(Panel().findChild<QPushButton*>(name)->isEnabled(), offered) << qPrintable(name);
        EXPECT_EQ(Panel().LinkPropertyPanel()->isVisible(), offered);
        EXPECT_EQ(Panel().AniSelectorHost()->isVisible(), offered);
    };
    {
        SCOPED_TRACE("a button");
        ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{button});
        ASSERT_TRUE(Panel().isVisible());
        expectOffered(true);
    }
    {
        SCOPED_TRACE("the content panel");
        pick(*content);
        ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{content});
        ASSERT_TRUE(Panel().isVisible()) << "the tab stays: its list still shows the panel's link";
        expectOffered(false);
        const QString links = content->GetComponentPropValue(QStringLiteral("LinkContent")).toString();
        QTest::mouseClick(field, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no page chooser opens";
        EXPECT_EQ(content->GetComponentPropValue(QStringLiteral("LinkContent")).toString(), links);
    }
    {
        SCOPED_TRACE("the button again");
        pick(*button);
        expectOffered(true);
    }
}

} // namespace
