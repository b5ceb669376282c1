// Kinds that hold other components, played in the real main window with
// the pointer, the wheel and the keys as the window receives them: a combo
// box typed into and closed by a press elsewhere or the wheel, a button on
// a panel of an image slider, a carousel following the link drawn from it
// and playing once an interaction shows it, and the editor's rows and
// target commands of these kinds.
#include "RunWindowFixture.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/kinds/buttons/UVellComExtsButton.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/inputs/UVellCompositeComboBox.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/kinds/pictures/UVellImageCarousel.h"
#include "model/components/kinds/pictures/UVellImageSlider.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/core/UVellPageWorkerMessages.h"
#include "platform/rtl/TMessageManager.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveTypes.h"
#include "ui/controls/TQXSpeedButton.h"
#include "ui/props/UIconEnumGroup.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "common/TestSupport.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QImage>
#include <QWheelEvent>
#include <QWindow>

#include <memory>
#include <optional>

using namespace PreviewTest;

namespace {

class MainWindowRunKindsTest : public TRunWindowTest {
protected:
    // A desktop page with the usual run of small components on its left.
    void OpenDesktopPage(const QString& controls = {})
    {
        OpenPage(TVellPlatform::MtWeb, QSize(600, 600), QSize(600, 600), controls + Filler());
    }
    // A kind dropped from the library at a point of the page.
    TVellComponent* Drop(const char* kind, QPointF at)
    {
        TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(kind), at);
        EXPECT_NE(com, nullptr) << kind;
        return com;
    }
    // The pointer, the wheel and the keys as the window receives them.
    QWindow* Screen() const { return window->windowHandle(); }
    QPoint At(const TVellComponent& com, QPointF local) const { return FormPointOfCom(com, local); }
    void Press(QPoint at)
    {
        EXPECT_TRUE(QRect(QPoint(0, 0), Screen()->size()).contains(at)) << at.x() << "," << at.y();
        QTest::mouseMove(Screen(), at);
        QTest::mouseClick(Screen(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    void WheelAt(QPoint at, int delta)
    {
        QTest::mouseMove(Screen(), at);
        QWheelEvent event(at, Screen()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Screen(), &event);
        QApplication::processEvents();
    }
    void Type(int key)
    {
        QTest::keyClick(Screen(), Qt::Key(key));
        QApplication::processEvents();
    }
    void Type(const char* letters)
    {
        for (const char* c = letters; *c; ++c)
            QTest::keyClick(Screen(), *c);
        QApplication::processEvents();
    }
    void Run()
    {
        QTest::keyClick(Screen(), Qt::Key_F5);
        Wait(TMainRunMode::StartDelayMs);
        ASSERT_TRUE(Worker().GetIsPreview());
    }
    // The source's click runs one command on the target.
    void OnClick(TVellComponent& source, const TVellComponent& target, const QString& command,
                 const RunTimeTest::TParams& params)
    {
        AddInteraction(source, "atClick", target.ID(), RunTimeTest::MakeCommand(command, params));
    }
    // A picture file of one colour.
    QString Picture(const char* name, QRgb colour)
    {
        QImage picture(120, 60, QImage::Format_ARGB32);
        picture.fill(colour);
        const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // ---- The editor's property rows.
    TVellPropPanelContainer& Props() const { return *TMainWindowProbe::PropWindow(*window); }
    TPropLayout* Row(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return row;
        return nullptr;
    }
    // A plain click just inside the component's top-left corner, as the
    // user picks it.
    void Pick(TVellComponent& com)
    {
        Worker().RootGroup()->SelNone(true);
        QApplication::processEvents();
        Press(At(com, QPointF(4, 4)));
        ASSERT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{&com}) << qPrintable(com.TypeID());
    }
    static QStringList TargetCommands(const TVellComponent& com)
    {
        QStringList names;
        if (IVellInteractiveCommandList* commands = com.InteractiveCmdsSupported())
            for (int i = 0; i < commands->CommandCount(); ++i)
                names << commands->CommandName(i);
        return names;
    }
};

// A combo box with a list of colours, typing allowed, and a red shape
// dropped after it just where its list opens. In the run the open list is
// drawn over the shape and its items take the clicks there; a click into
// the field and real keys type a text (the letters run mode takes for its
// own commands among them), a click elsewhere puts the text into the chosen
// item, and the wheel closes an open list. Nothing of it outlives the run.
TEST_F(MainWindowRunKindsTest, AComboBoxIsTypedIntoAndClosesWhenTheUserActsElsewhere)
{
    OpenDesktopPage();
    auto* combo = dynamic_cast<TCompositeComboBox*>(Drop("CompositeComboBox", {20, 40}));
    ASSERT_NE(combo, nullptr);
    combo->SetCanInput(true);
    combo->DropDown()->SetText(QStringLiteral("Red\r\nGreen\r\nBlue"));
    combo->DropDown()->SetSelectedIndex(0);
    TVellComponent* cover = Drop("Shape", {20, 70});
    cover->SetSize(QSizeF(200, 120));
    cover->SetColor(0xFFFF0000);
    TVellComponent* elsewhere = Drop("Button", {350, 40});
    const QString id = combo->ID(), elsewhereID = elsewhere->ID();
    const QString stored = TVellGroup::ElementText(combo);
    Run();
    auto* run = dynamic_cast<TCompositeComboBox*>(Com(id));
    ASSERT_NE(run, nullptr);

    Press(At(*run, run->Btn()->BoundsRect().center()));
    ASSERT_TRUE(run->IsOpen());
    const QRectF list = run->DropDown()->BoundsRect();
    const QRect onWindow(At(*run, list.topLeft() + QPointF(2, 2)), At(*run, list.bottomRight() - QPointF(2, 2)));
    const QImage open = window->grab().toImage();
    TestSupport::SaveImageForReview(open, QStringLiteral("run_mode_combo_list_over_later_shape"));
    EXPECT_LT(TestSupport::MatchingCount(open, onWindow, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60; }),
              onWindow.width() * onWindow.height() / 50)
            << "the list lies over the shape placed after the combo";
    const float item = run->DropDown()->ItemHeight()->Value();
    Press(At(*run, QPointF(20, list.top() + 2.5 * item)));
    EXPECT_FALSE(run->IsOpen());
    EXPECT_EQ(run->Text(), "Blue") << "the item over the shape took the click";

    // Typing: "c", "w" and "p" are letters here, not run mode's commands.
    Press(At(*run, QPointF(20, run->BaseHeight() / 2)));
    ASSERT_TRUE(run->IsInput());
    EXPECT_FALSE(run->IsOpen());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    for (int i = 0; i < 4; ++i)
        Type(Qt::Key_Backspace);
    Type("cwp");
    EXPECT_EQ(run->Text(), "cwp");
    TestSupport::SaveImageForReview(window->grab().toImage(), QStringLiteral("run_mode_combo_typing"));
    EXPECT_EQ(QApplication::clipboard()->text(), "before") << "C copied nothing";
    EXPECT_TRUE(run->IsInput());
    ASSERT_TRUE(Worker().GetIsPreview());
    Press(At(*Com(elsewhereID), QPointF(10, 10)));
    EXPECT_FALSE(run->IsInput()) << "a click elsewhere ends the typing";
    EXPECT_EQ(run->DropDown()->Items().value(2), "cwp");
    EXPECT_EQ(run->Text(), "cwp");

    // Return ends the typing as well, and run mode leaves the page alone.
    Press(At(*run, QPointF(20, run->BaseHeight() / 2)));
    ASSERT_TRUE(run->IsInput());
    Type("s");
    Type(Qt::Key_Return);
    EXPECT_FALSE(run->IsInput());
    EXPECT_EQ(run->DropDown()->Items().value(2), "cwps");
    EXPECT_TRUE(Worker().GetIsPreview());

    // The wheel, and a press elsewhere, close an open list.
    Press(At(*run, run->Btn()->BoundsRect().center()));
    ASSERT_TRUE(run->IsOpen());
    WheelAt(At(*Com(elsewhereID), QPointF(10, 10)), -120);
    EXPECT_FALSE(run->IsOpen());
    Press(At(*run, run->Btn()->BoundsRect().center()));
    ASSERT_TRUE(run->IsOpen());
    Press(At(*Com(elsewhereID), QPointF(10, 10)));
    EXPECT_FALSE(run->IsOpen());

    EndRun();
    EXPECT_FALSE(Worker().GetIsPreview());
    EXPECT_EQ(TVellGroup::ElementText(Com(id)).toStdString(), stored.toStdString()) << "nothing of the run stays";
}

// A combo box near the bottom of a panel, over a red shape placed below
// the panel: in the run its open list reaches past the panel's edge, is
// drawn whole over the shape there, and its last item takes the click.
TEST_F(MainWindowRunKindsTest, AComboBoxInAPanelOpensItsListPastThePanelsEdge)
{
    OpenDesktopPage();
    TVellComponent* cover = Drop("Shape", {20, 105});
    cover->SetSize(QSizeF(240, 90));
    cover->SetColor(0xFFFF0000);
    auto* panel = dynamic_cast<TVellGroup*>(Drop("Panel", {20, 20}));
    ASSERT_NE(panel, nullptr);
    panel->SetSize(QSizeF(240, 80));
    Worker().RootGroup()->SelOneItem(panel);
    window->ActionListUpdate();
    window->Action(QStringLiteral("Act_EditGroup"))->trigger();
    ASSERT_EQ(Worker().ActiveGroup(), panel);
    auto* combo = dynamic_cast<TCompositeComboBox*>(Drop("CompositeComboBox", {30, 50}));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->ParentGroup(), static_cast<IVellGroup*>(panel));
    combo->DropDown()->SetText(QStringLiteral("Red\r\nGreen\r\nBlue"));
    combo->DropDown()->SetSelectedIndex(0);
    Worker().EndEditAllGroup();
    const QString id = combo->ID(), panelID = panel->ID();
    Run();
    auto* run = dynamic_cast<TCompositeComboBox*>(Com(id));
    ASSERT_NE(run, nullptr);

    Press(At(*run, run->Btn()->BoundsRect().center()));
    ASSERT_TRUE(run->IsOpen());
    const QRectF list = run->DropDown()->BoundsRect();
    const qreal panelBottom = Com(panelID)->LocalToScreen(QPointF(0, Com(panelID)->Height())).y();
    const QPoint listBottom = At(*run, list.bottomRight() - QPointF(2, 2));
    ASSERT_GT(listBottom.y(), window->mapFromGlobal(QPointF(0, panelBottom)).y() + 20) << "the list reaches past";
    const QRect past(QPoint(At(*run, list.topLeft()).x() + 2, window->mapFromGlobal(QPointF(0, panelBottom)).y() + 3),
                     listBottom);
    const QImage open = window->grab().toImage();
    TestSupport::SaveImageForReview(open, QStringLiteral("run_mode_combo_list_past_its_panel"));
    EXPECT_LT(TestSupport::MatchingCount(open, past, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60; }),
              past.width() * past.height() / 50)
        << "the list is drawn over the shape below the panel";
    const float item = run->DropDown()->ItemHeight()->Value();
    Press(At(*run, QPointF(20, list.top() + 2.5 * item)));
    EXPECT_FALSE(run->IsOpen());
    EXPECT_EQ(run->Text(), "Blue") << "the item past the panel's edge took the click";
    EndRun();
}

// In the editor the combo box offers the bold, italic and underline buttons,
// which reach the field and the list, and no "Text" row (the text is the
// chosen item); as a target it offers its text colour and no turn.
TEST_F(MainWindowRunKindsTest, AComboBoxOffersTextStylesAndItsTextColourAsATarget)
{
    OpenDesktopPage();
    TVellComponent* label = Drop("Label", {350, 40});
    auto* combo = dynamic_cast<TCompositeComboBox*>(Drop("CompositeComboBox", {20, 40}));
    ASSERT_TRUE(label && combo);
    // The label shows its text row; picking the combo hides it.
    ASSERT_NO_FATAL_FAILURE(Pick(*label));
    ASSERT_NE(Row(QStringLiteral("Text")), nullptr);
    ASSERT_NO_FATAL_FAILURE(Pick(*combo));
    TPropLayout* text = Row(QStringLiteral("Text"));
    EXPECT_TRUE(!text || text->isHidden()) << "no row for a text an edit would not change";

    TPropLayout* styles = Row(QStringLiteral("StylesEnum"));
    ASSERT_NE(styles, nullptr);
    ASSERT_FALSE(styles->isHidden());
    auto* buttons = dynamic_cast<TIconEnumGroup*>(styles->Editor());
    ASSERT_NE(buttons, nullptr);
    const int bold = int(buttons->SetBaseValues().indexOf(QStringLiteral("fsBold")));
    ASSERT_GE(bold, 0);
    ASSERT_LT(bold, int(buttons->Items().size()));
    QTest::mouseClick(buttons->Items()[size_t(bold)], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(combo->TextStyles().testFlag(TFontStyle::fsBold));
    EXPECT_TRUE(combo->Input()->TextFontStyles().testFlag(TFontStyle::fsBold));
    EXPECT_TRUE(combo->DropDown()->TextFontStyles().testFlag(TFontStyle::fsBold));
    EXPECT_TRUE(TVellGroup::ElementText(combo).contains(QStringLiteral("fsBold")));

    namespace C = InteractiveCommands;
    EXPECT_EQ(TargetCommands(*combo),
              (QStringList{C::ChangeVisibility, C::Move, C::Scale, C::Resize, C::SetColor, C::SetTextColor}));
}

// A button placed on the shown panel of an image slider is clicked in the
// run: its interaction moves a badge. Before, every press on the slider
// went to the panel's picture.
TEST_F(MainWindowRunKindsTest, AButtonOnAnImageSliderPanelTakesItsClick)
{
    OpenDesktopPage();
    auto* slider = dynamic_cast<TVellImageSlider*>(Drop("ImageSlider", {20, 20}));
    ASSERT_NE(slider, nullptr);
    slider->SetIsAutoPlay(false);
    ASSERT_NE(slider->AppendItem(), nullptr);
    auto* panel = dynamic_cast<TVellScrollView*>(slider->Items().front());
    ASSERT_NE(panel, nullptr);
    TVellComponent* button = panel->ContentPanel()->CreateNewCom(QStringLiteral("Button"), QPointF(150, 20), false, QString());
    ASSERT_NE(button, nullptr);
    TVellComponent* badge = Drop("Shape", {450, 20});
    OnClick(*button, *badge, InteractiveCommands::Move, {{"ByX", 50}, {"AniDuration", 0}});
    const QString buttonID = button->ID(), badgeID = badge->ID();
    const float badgeX = badge->X();
    Run();
    ASSERT_NE(Com(buttonID), nullptr);

    Press(At(*Com(buttonID), Com(buttonID)->LocalRect().center()));
    Wait(50);
    EXPECT_EQ(Com(badgeID)->X(), badgeX + 50) << "the button's click ran";
    EndRun();
}

// A carousel of two pictures: a page link drawn from it is followed by a
// click on the picture shown; a second carousel, hidden when the run starts,
// plays its pictures once a button shows it.
TEST_F(MainWindowRunKindsTest, ACarouselFollowsItsLinkAndPlaysOnceShown)
{
    OpenDesktopPage(Control("Show", 450, 20));
    const QStringList pictures = {Picture("green", 0xFF20A020), Picture("blue", 0xFF2020C0)};
    auto* linked = dynamic_cast<TVellImageCarousel*>(Drop("ImageCarousel", {20, 20}));
    auto* hidden = dynamic_cast<TVellImageCarousel*>(Drop("ImageCarousel", {20, 450}));
    ASSERT_TRUE(linked && hidden);
    for (TVellImageCarousel* carousel : {linked, hidden})
        carousel->ApplyImageList(pictures);
    linked->SetIsAutoPlay(false);
    ASSERT_GT(linked->Links()->Count(), 0);
    linked->Links()->SetTarget(0, Other->ID(), Other->Title());
    hidden->SetSelectedIndex(0);
    hidden->SetIsShow(false);
    OnClick(*Com(QStringLiteral("Show")), *hidden, InteractiveCommands::ChangeVisibility,
            {{"Value", int(TCommandVisibility::vbShow)}});
    const QString linkedID = linked->ID(), hiddenID = hidden->ID();
    const int interval = int(hidden->PlayInterval()->Value());

    Run();
    auto* shown = dynamic_cast<TVellImageCarousel*>(Com(hiddenID));
    ASSERT_NE(shown, nullptr);
    Press(At(*Com(QStringLiteral("Show")), QPointF(20, 20)));
    Wait(50);
    ASSERT_TRUE(shown->IsShowInParent());
    EXPECT_TRUE(shown->IsPlaying()) << "shown by the button, it plays";
    Wait(interval);
    Wait(1000);
    EXPECT_EQ(shown->SelectedIndex(), 1) << "the next picture came";

    TVellComponent* carousel = Com(linkedID);
    Press(At(*carousel, carousel->LocalRect().center()));
    Wait(100);
    EXPECT_EQ(Worker().CurrentPage(), Other) << "the link drawn from the carousel was followed";
    EndRun();
}

// The carousel's background colour has its row.
TEST_F(MainWindowRunKindsTest, ACarouselHasAColourRow)
{
    OpenDesktopPage();
    TVellComponent* carousel = Drop("ImageCarousel", {20, 20});
    ASSERT_NE(carousel, nullptr);
    ASSERT_NO_FATAL_FAILURE(Pick(*carousel));
    TPropLayout* colour = Row(QStringLiteral("Color"));
    ASSERT_NE(colour, nullptr);
    EXPECT_FALSE(colour->isHidden());
}

// A link followed in run mode empties the canvas at once and frees what it
// held a moment later: a carousel playing there stops with the emptying, so
// that its next picture never comes on a page on its way out.
TEST_F(MainWindowRunKindsTest, ACarouselStopsWithThePageALinkLeaves)
{
    OpenDesktopPage(Control("Go", 450, 20));
    auto* carousel = dynamic_cast<TVellImageCarousel*>(Drop("ImageCarousel", {20, 20}));
    ASSERT_NE(carousel, nullptr);
    carousel->ApplyImageList({Picture("green", 0xFF20A020), Picture("blue", 0xFF2020C0)});
    TVellComponent* go = Com(QStringLiteral("Go"));
    ASSERT_TRUE(go && go->Links() && go->Links()->Count() > 0);
    go->Links()->SetTarget(0, Other->ID(), Other->Title());
    const QString carouselID = carousel->ID();
    const int interval = int(carousel->PlayInterval()->Value());

    Run();
    auto* playing = dynamic_cast<TVellImageCarousel*>(Com(carouselID));
    ASSERT_NE(playing, nullptr);
    ASSERT_TRUE(playing->IsPlaying());
    const std::weak_ptr<const void> alive = playing->LifeToken();
    // What the carousel has pending at the moment the canvas empties.
    std::optional<bool> playingWhenEmptied;
    Rtl::TMessageManager& messages = Rtl::TMessageManager::DefaultManager();
    const auto watch = messages.SubscribeToMessage<TClearPageWorkerMessage>(
        [&](const TClearPageWorkerMessage&, const void*) {
            if (!alive.expired() && !playingWhenEmptied)
                playingWhenEmptied = playing->IsPlaying();
        });
    const std::shared_ptr<void> unsubscribe(nullptr, [&](void*) { messages.Unsubscribe(watch); });
    // The next picture is due in a few milliseconds when the link is followed.
    Wait(interval - 4);
    Press(At(*Com(QStringLiteral("Go")), QPointF(10, 10)));
    for (int i = 0; i < 50 && Worker().CurrentPage() != Other; ++i)
        Wait(1);
    ASSERT_EQ(Worker().CurrentPage(), Other);
    ASSERT_TRUE(playingWhenEmptied.has_value()) << "the canvas was emptied with the carousel on it";
    EXPECT_FALSE(*playingWhenEmptied) << "no next picture is due on the page being left";
    Wait(interval);
    EXPECT_TRUE(alive.expired()) << "freed once the change is over";
    EXPECT_EQ(Worker().CurrentPage(), Other);
    EndRun();
}

} // namespace
