/*
 * Checks the short-lived windows shown over the main form: toasts, the bubble under a control, the
 * rename warning, the information panel, the overlay and the busy indicator. The fixture makes a
 * window active, registers it as the main form and holds a manual clock, so waits and fades
 * advance when a test says so. QPointers show when a window has freed itself. Where geometry is
 * not enough, the window is grabbed as an image and its pixels are measured.
 */
#include "ui/controls/UDialogAlertService.h"
#include "ui/controls/UDialogForm.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UPromptWindows.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UGlobalTypes.h"
#include "base/utils/USysUtils.h"
#include "platform/rtl/TMessageManager.h"
#include "platform/rtl/TScheduler.h"

#include "QxComsTestSupport.h"
#include "QxModalWatch.h"
#include "common/FindWidget.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace QxComsTest;

namespace {

// The bounding box of the pixels painted in about the given colour (a
// translucent fill blends a little with what lies below).
QRect FillArea(const QImage& image, Fmx::TAlphaColor fill)
{
    // Reads the value as ARGB; the alpha is then ignored and each colour channel may differ by up
    // to 29.
    const QColor want = QColor::fromRgba(fill);
    // A null rectangle united with another gives the other, so the first match sets the area, and
    // a null result means that no pixel matched.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            if (std::abs(seen.red() - want.red()) < 30 && std::abs(seen.green() - want.green()) < 30 &&
                std::abs(seen.blue() - want.blue()) < 30)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// A main window with some controls, registered as the program's main form.
class PromptWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadEnglishTexts();
        Main = std::make_unique<QWidget>();
        Main->resize(800, 500);
        // The toast test relies on this exact grey, both beside the card and blended through it.
        Main->setStyleSheet("background: #F7F7F7;");
        Edit = new QLineEdit(Main.get());
        Edit->setGeometry(40, 60, 200, 26);
        Button = new QPushButton("Run", Main.get());
        Button->setGeometry(40, 120, 80, 30);
        Main->show();
        // Toasts go to the active window; activation through the window
        // system would come later.
        QApplication::setActiveWindow(Main.get());
        SetMainForm(Main.get());
    }
    void TearDown() override
    {
        // The bubble and the panel are held by their classes rather than by the test, so they are
        // closed while their parent window still exists. The main form is unregistered before the
        // window is destroyed, so the registration does not outlive it.
        TPromptMessage::HidePrompt();
        TPopInfo::ReleaseSelf();
        SetMainForm(nullptr);
        Main.reset();
    }

    // Paints the window with its children into an image, independent of what else is on the
    // screen.
    QImage Shot() { return Main->grab().toImage(); }

    // Declared before the window, so it is set up earlier and destroyed later than everything that
    // uses its time.
    Rtl::TManualClockScope Clock;
    std::unique_ptr<QWidget> Main;
    // Both controls belong to Main as Qt children and go with it.
    QLineEdit* Edit = nullptr;
    QPushButton* Button = nullptr;
};

// Broadcasts the key through the message manager, where the bubble hears it, instead of sending a
// Qt key event. In these tests 9 is Tab and 65 is an ordinary key.
void SendKey(quint16 key)
{
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TFormKeyDownMessage(key, QChar(), {}));
}

} // namespace

// ---- Toasts

TEST_F(PromptWindowsTest, ToastWaitsItsTimeThenFadesAndFreesItself)
{
    QPointer<TToast> toast = TToast::ShowToast("Saved", true, 0);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->parentWidget(), Main.get());
    // A duration of 0 stands for the default of 1200 ms.
    EXPECT_EQ(toast->Duration(), 1200);
    EXPECT_EQ(toast->width(), 320);
    EXPECT_EQ(toast->geometry().center(), Main->rect().center());
    Clock.Advance(1199);
    EXPECT_FALSE(toast->IsFading());
    Clock.Advance(1);
    EXPECT_TRUE(toast->IsFading());
    // The fade lasts about a second: half of the opacity is left after 500 ms, and 520 ms more
    // pass its end. The QPointer then turns null because the toast has deleted itself.
    Clock.Advance(500);
    ASSERT_TRUE(toast);
    EXPECT_NEAR(toast->Opacity(), 0.5, 0.05);
    Clock.Advance(520);
    EXPECT_FALSE(toast);
}

TEST_F(PromptWindowsTest, ClickedToastFadesAtOnce)
{
    QPointer<TToast> toast = TToast::ShowToast("Copied", true, 5000);
    // No time has passed and 5000 ms were asked for, so the fade that follows comes from the click
    // alone.
    QTest::mouseClick(toast, Qt::LeftButton);
    EXPECT_TRUE(toast->IsFading());
    Clock.Advance(1020);
    EXPECT_FALSE(toast);
}

TEST_F(PromptWindowsTest, ToastGrowsForLongTextsAndStaysCentred)
{
    QPointer<TToast> shortToast = TToast::ShowToast("Saved");
    QPointer<TToast> longToast = TToast::ShowToast(QString("The page could not be uploaded. ").repeated(4), false);
    EXPECT_GT(longToast->height(), shortToast->height());
    // The toast follows the window's new size without being shown again.
    Main->resize(900, 600);
    EXPECT_EQ(longToast->geometry().center(), Main->rect().center());
}

TEST_F(PromptWindowsTest, ToastGoesOnTheModalDialogWhenOneIsActive)
{
    TFrm_Dialog dialog(Main.get());
    dialog.resize(400, 200);
    dialog.DoCreateInitia({TDialogButtonType::BtOk}, {TDialogShortKeyType::StEscape}, false);
    QWidget* toastParent = nullptr;
    // Has to be arranged before exec(), which returns only after the dialog is closed; the
    // callback closes it with reject(). The toast's parent is noted inside because the dialog is
    // active only during that time.
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        toastParent = TToast::ShowToast("Inside")->parentWidget();
        d->reject();
    });
    dialog.exec();
    EXPECT_EQ(toastParent, &dialog);
}

TEST_F(PromptWindowsTest, NoToastWithoutAWindow)
{
    // The main form is still registered, but a toast goes by the active window and does not fall
    // back to it.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(TToast::ShowToast("Nobody sees this"), nullptr);
}

// ---- The bubble under a control

TEST_F(PromptWindowsTest, PromptBubblePointsAtTheControlsCorner)
{
    TPromptMessage* prompt = TPromptMessage::ShowPrompt(Edit, "This name is already used.");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->parentWidget(), Main.get());
    // The edit starts at x 40 and ends at 60 + 26 = 86, so the bubble hangs directly below it and
    // begins 10 pixels to its left.
    EXPECT_EQ(prompt->BubbleGeometry().topLeft(), QPoint(40 - 10, 86));
    EXPECT_EQ(prompt->TextColor(), 0xFF000000u);
    // The bubble must not take the focus. No focus at all is accepted too, since the window may
    // not really be active.
    EXPECT_TRUE(Edit->hasFocus() || QApplication::focusWidget() == nullptr);
    // The text fits inside the bubble.
    const QFontMetrics metrics(prompt->font());
    EXPECT_GE(prompt->TextRect().width(), metrics.horizontalAdvance(prompt->Text()));
}

TEST_F(PromptWindowsTest, PromptBubbleIsReplacedAndHiddenByTabOrPress)
{
    // At most one bubble exists at a time: showing the second frees the first at once.
    QPointer<TPromptMessage> first = TPromptMessage::ShowPrompt(Edit, "One");
    QPointer<TPromptMessage> second = TPromptMessage::ShowPrompt(Edit, "Two");
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    // An ordinary key leaves the bubble up; Tab removes it, and nothing of it remains in the
    // window.
    SendKey(65);
    EXPECT_TRUE(second);
    SendKey(9);
    EXPECT_FALSE(second);
    EXPECT_EQ(TestSupport::FindWidget<TPromptMessage>(*Main), nullptr);

    // With these darker colours the text comes out white, where the default colours give black.
    QPointer<TPromptMessage> third = TPromptMessage::ShowPrompt(Edit, "Three", 0xFF333333, 0xFF000000);
    EXPECT_EQ(third->TextColor(), 0xFFFFFFFFu);
    Rtl::TMessageManager::DefaultManager().SendMessage(
        nullptr, TFormMouseDownMessage(Fmx::TMouseButton::Left, {}, 5, 5));
    EXPECT_FALSE(third);
}

TEST_F(PromptWindowsTest, PromptBubbleNearTheRightEdgeStaysInTheWindow)
{
    // Ten pixels left of this edit would be x 690, leaving 110 of the window's 800 pixels. The
    // bubble has to move left or wrap, and its last pixel may be at most 799.
    Edit->setGeometry(700, 60, 90, 26);
    TPromptMessage* prompt =
        TPromptMessage::ShowPrompt(Edit, "A long explanation of why this value cannot be accepted here.");
    EXPECT_LE(prompt->BubbleGeometry().right(), Main->width() - 1);
    EXPECT_GT(prompt->BubbleGeometry().height(), 40); // wrapped onto more lines
    TestSupport::SaveImageForReview(Shot(), "prompt_bubble");
}

// ---- The rename warning

TEST_F(PromptWindowsTest, RenameWarningFitsItsTextAndGoesAfterItsTime)
{
    // Owned by Main, but it normally frees itself earlier, when its time runs out.
    QPointer<TPageRenameAlert> alert = new TPageRenameAlert(Main.get());
    EXPECT_FALSE(alert->isVisible());
    alert->SetCalloutPosition(Fmx::TCalloutPosition::Bottom);
    // Placed with its size before the text is known; ShowAlert then fits the bubble to the text.
    alert->SetBubbleGeometry(QRect(QPoint(50, 200), alert->BubbleSize()));
    alert->ShowAlert("The name must not be empty.");
    EXPECT_TRUE(alert->isVisible());
    const int textWidth = QFontMetrics(alert->font()).horizontalAdvance(alert->Text());
    EXPECT_NEAR(alert->BubbleSize().width(), 10 + textWidth + 10, 1);
    EXPECT_EQ(alert->BubbleSize().height(), 40);
    // With the callout at the bottom, 14 pixels are kept clear there against 4 at the top.
    EXPECT_EQ(alert->TextMargins(), Fmx::TBounds(10, 4, 10, 14));
    // The warning lives for 3500 ms, checked one millisecond before and exactly at the end.
    Clock.Advance(3499);
    EXPECT_TRUE(alert);
    Clock.Advance(1);
    EXPECT_FALSE(alert);
}

TEST_F(PromptWindowsTest, ClickedRenameWarningGoes)
{
    QPointer<TPageRenameAlert> alert = new TPageRenameAlert(Main.get());
    alert->ShowAlert("Too long.");
    QTest::mouseClick(alert, Qt::LeftButton, {}, alert->rect().center());
    // Deferred deletions wait for an event loop, and none is running here, so they are carried out
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alert);
    Clock.Advance(4000); // nothing left to fire
}

// ---- The information panel

TEST_F(PromptWindowsTest, AlertServiceShowsItsNoticeOverTheMainFormUntilHidden)
{
    TDialogAlertService dialogs;
    dialogs.ShowPopInfo("Loading project. Please wait...");
    // Searching below Main also proves that the panel became a child of the main form.
    const auto* shown = TestSupport::FindWidget<TPopInfo>(*Main);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->Lab1->text(), "Loading project. Please wait...");
    dialogs.HidePopInfo();
    EXPECT_EQ(TestSupport::FindWidget<TPopInfo>(*Main), nullptr);

    // Without any window there is nothing to show it over.
    SetMainForm(nullptr);
    QApplication::setActiveWindow(nullptr);
    dialogs.ShowPopInfo("Loading project. Please wait...");
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(TestSupport::FindWidget<TPopInfo>(*top), nullptr) << "no panel on any window";
}

TEST_F(PromptWindowsTest, InformationPanelIsOnePerWindow)
{
    // An empty second text hides the second label instead of leaving a blank line.
    QPointer<TPopInfo> panel = TPopInfo::ShowPopInfo(Main.get(), "Opening the project", "");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->Lab2->isVisible());
    // Measures what is really painted: the bounding box of the fill has to be the 350 x 120 panel,
    // centred in the window.
    const QRect yellow = FillArea(Main->grab().toImage(), TPopInfo::DefaultFill);
    EXPECT_EQ(yellow.size(), QSize(350, 120));
    EXPECT_EQ(yellow.center(), Main->rect().center());
    // For the same window the existing panel is kept and only its texts change; the pointer stays
    // equal.
    EXPECT_EQ(TPopInfo::ShowPopInfo(Main.get(), "Loading pages", "12 of 40"), panel.data());
    EXPECT_TRUE(panel->Lab2->isVisible());
    EXPECT_EQ(panel->Lab1->text(), "Loading pages");

    QWidget other;
    other.resize(400, 300);
    // Another window gets a new panel and the old one is deleted, so a pointer to the panel does
    // not survive a change of window.
    QPointer<TPopInfo> moved = TPopInfo::ShowPopInfo(&other, "Elsewhere", "");
    EXPECT_FALSE(panel);
    EXPECT_EQ(moved->parentWidget(), &other);
    TPopInfo::ReleaseSelf();
    EXPECT_FALSE(moved);
    TPopInfo::ShowPopInfo(Main.get(), "Opening the project", "Reading 40 pages");
    TestSupport::SaveImageForReview(Shot(), "information_panel");
}

// ---- The overlay

TEST_F(PromptWindowsTest, OverlayCoversTheWindowAndOffersStop)
{
    int clicks = 0;
    QObject::connect(Button, &QPushButton::clicked, [&] { ++clicks; });
    // Takes no parent: it finds the main form itself and covers it completely.
    auto overlay = std::make_unique<TFullScreenAlertWindow>();
    EXPECT_EQ(overlay->parentWidget(), Main.get());
    EXPECT_EQ(overlay->geometry(), Main->rect());
    EXPECT_EQ(overlay->BackgroundBitmap().size(), Main->size());
    overlay->SetPrompt("Exporting", "Page 3 of 12: Checkout");
    EXPECT_FALSE(overlay->StopButton()->isVisible());
    int cancels = 0;
    overlay->OnCancel = [&] { ++cancels; };
    overlay->SetCanCancel(true);
    EXPECT_TRUE(overlay->StopButton()->isVisible());
    EXPECT_EQ(overlay->StopButton()->text(), "Cancel");
    // The stop button just calls OnCancel; the overlay stays until its owner destroys it.
    overlay->StopButton()->click();
    EXPECT_EQ(cancels, 1);
    // The click goes to the native window, so Qt looks up the widget under the point and finds the
    // overlay. Sent to the button directly, it would bypass the overlay and prove nothing.
    QTest::mouseClick(Main->windowHandle(), Qt::LeftButton, {}, Button->geometry().center());
    EXPECT_EQ(clicks, 0);
    TestSupport::SaveImageForReview(Shot(), "overlay");
    overlay.reset();
    // The same click reaches the button once the overlay is gone, which shows that the point was
    // right.
    QTest::mouseClick(Main->windowHandle(), Qt::LeftButton, {}, Button->geometry().center());
    EXPECT_EQ(clicks, 1);
}

// The pixels of text on the picture within the rectangle.
int InkIn(const QImage& picture, const QRect& area)
{
    int ink = 0;
    // Clipped to the picture, since reading a pixel outside it is invalid.
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += qGray(picture.pixel(x, y)) < 100;
    return ink;
}

// The ink of the text drawn on one line with nothing cut, as the overlay
// styles its title.
int InkOfWholeLine(const QLabel& styled, const QString& text)
{
    // A QLabel does not wrap unless told to, so adjustSize() makes it as wide as the whole text.
    // The result is the amount of ink a title should have when nothing is cut.
    QLabel line(text);
    line.setStyleSheet(styled.styleSheet());
    line.setContentsMargins(4, 4, 4, 4);
    line.adjustSize();
    QImage picture(line.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    line.render(&picture);
    return InkIn(picture, picture.rect());
}

// Where the label's text lies once laid out in it, in the window.
QRect TextRectIn(const QLabel& label, const QWidget& window)
{
    // Lays the text out with the label's own font, alignment and wrapping, which gives the lines'
    // real extent rather than the label's. The label has to be inside the given window for mapTo
    // to work.
    const QRect room = label.contentsRect();
    const QRect text = label.fontMetrics().boundingRect(room, Qt::TextWordWrap | int(label.alignment()), label.text());
    return text.translated(label.mapTo(&window, QPoint(0, 0)));
}

// The longest titles the program puts on the overlay, with and without the
// stop button, in a roomy and a narrow window: each title is drawn whole
// (wrapped where the box cannot grow wider), inside the box, clear of the
// stop button. "Checking synchronization information..." lost its end once.
TEST_F(PromptWindowsTest, OverlayDrawsEveryTitleWhole)
{
    const TVellMessageID titles[] = {
        TVellMessageID::msgEnterpriseProjectCheckHint, TVellMessageID::msgFlowChartPrepareData,
        TVellMessageID::msgFlowChartExportingImage, TVellMessageID::msgExportPictureProgressStart,
        TVellMessageID::msgEnterpriseProjectHelperProjectUpdatingHint, TVellMessageID::msgEnterpriseProjectPushHint,
    };
    const QString detail = QStringLiteral("12 Shop/Checkout and payment/Card details entered by the user");
    // Two widths, six titles and both button states make 24 overlays.
    for (const int windowWidth : {800, 420}) {
        Main->resize(windowWidth, 500);
        for (const TVellMessageID id : titles)
            for (const bool canCancel : {false, true}) {
                const QString title = MessageText(id);
                SCOPED_TRACE(title.toStdString() + (canCancel ? ", with stop" : "") + " in " + std::to_string(windowWidth));
                // A fresh overlay for each combination, built after the resize, so no box size
                // carries over from the title before.
                auto overlay = std::make_unique<TFullScreenAlertWindow>();
                overlay->SetPrompt(title, canCancel ? detail : QString());
                overlay->SetCanCancel(canCancel);
                const QImage shot = Shot();
                const QRect box = overlay->Box()->contentsRect().translated(overlay->Box()->mapTo(Main.get(), QPoint(0, 0)));
                EXPECT_TRUE(Main->rect().contains(box)) << "the box within the window";
                QLabel& titleLabel = *overlay->InfoTitle();
                const QRect titleText = TextRectIn(titleLabel, *Main);
                // The height the wrapped title needs at its present width must not exceed the
                // height it was given, or its last line would be cut.
                EXPECT_LE(titleLabel.heightForWidth(titleLabel.width()), titleLabel.height()) << "every line of the title";
                EXPECT_TRUE(box.contains(titleText));
                if (windowWidth == 800)
                    EXPECT_LE(titleText.height(), titleLabel.fontMetrics().lineSpacing()) << "on one line where the window has room";
                const int whole = InkOfWholeLine(titleLabel, title);
                const int drawn = InkIn(shot, titleLabel.geometry().translated(titleLabel.parentWidget()->mapTo(Main.get(), QPoint(0, 0))));
                // Blending and glyph positions may change the count a little, so 85 % is enough:
                // of 1000 dark pixels, more than 850 must appear. A title that lost its end falls
                // below that.
                EXPECT_GT(drawn, whole * 85 / 100) << "drawn " << drawn << " of " << whole;
                if (canCancel) {
                    const QRect detailText = TextRectIn(*overlay->PromptDetail(), *Main);
                    EXPECT_TRUE(box.contains(detailText));
                    // The button's geometry is relative to the box, so it is mapped through the
                    // box to share the window's coordinates with the text rectangles.
                    const QRect stop = overlay->StopButton()->geometry().translated(overlay->Box()->mapTo(Main.get(), QPoint(0, 0)));
                    EXPECT_TRUE(box.contains(stop));
                    EXPECT_FALSE(stop.intersects(titleText) || stop.intersects(detailText)) << "the stop button over the text";
                }
            }
    }
    // The usual short title keeps the usual box.
    Main->resize(800, 500);
    TFullScreenAlertWindow overlay;
    overlay.SetPrompt(QStringLiteral("Syncing..."), QString());
    EXPECT_EQ(overlay.Box()->contentsRect().size(), QSize(350, 120));
}

// ---- The busy indicator

TEST_F(PromptWindowsTest, BusyIndicatorMovesBetweenControlsAndLeavesWithThem)
{
    TProgressIndicator& busy = GetProgressIndicator();
    // There is one shared indicator object; Show moves its picture from control to control.
    EXPECT_EQ(&busy, &GetProgressIndicator());
    auto* panel = new QWidget(Main.get());
    panel->setGeometry(300, 100, 200, 120);
    panel->show();
    busy.Show(panel);
    ASSERT_TRUE(busy.Indicator());
    EXPECT_EQ(busy.Indicator()->parentWidget(), panel);
    // Centred in the 200 x 120 panel: (200 - 32) / 2 = 84 and (120 - 32) / 2 = 44.
    EXPECT_EQ(busy.Indicator()->geometry(), QRect(84, 44, 32, 32));
    const qreal before = busy.Indicator()->Angle();
    Clock.Advance(200);
    EXPECT_NE(busy.Indicator()->Angle(), before);

    busy.Show(Button, Fmx::TAlignLayout::Right);
    EXPECT_EQ(busy.Parent(), Button);
    EXPECT_EQ(busy.Indicator()->parentWidget(), Button);
    // Aligned to the right of the 80 x 30 button. The indicator is 2 pixels taller than the
    // button, so it starts at -1.
    EXPECT_EQ(busy.Indicator()->pos(), QPoint(80 - 32, -1));

    busy.Show(panel);
    TestSupport::SaveImageForReview(Shot(), "busy_indicator");
    // The picture is a child of the panel and dies with it. The shared object has to notice this
    // and forget both, so that a later Hide or Show does not touch deleted widgets.
    delete panel;
    EXPECT_EQ(busy.Parent(), nullptr);
    EXPECT_EQ(busy.Indicator(), nullptr);
    busy.Hide(); // nothing left to hide
    busy.Show(Main.get());
    EXPECT_EQ(busy.Indicator()->parentWidget(), Main.get());
    busy.Hide();
    EXPECT_EQ(busy.Indicator(), nullptr);
}

// A toast is a dark rounded card on the window with its text in white inside
// the margins: a short text centred on one line, a long one from the left
// margin over several lines.
TEST_F(PromptWindowsTest, ToastShowsLightTextOnADarkCard)
{
    TToast* shortToast = TToast::ShowToast("The project was saved.");
    TToast* longToast = TToast::ShowToast(
        "The page could not be uploaded because the connection to the service was lost. Try again later.", false);
    // Both toasts open in the centre, so the long one is moved down to keep the two from
    // overlapping in the picture.
    longToast->move(longToast->x(), 330);
    const QImage shot = Shot();
    TestSupport::SaveImageForReview(shot, "toast");

    const auto light = [](QRgb p) { return qGray(p) > 200; };
    const QColor window(0xF7, 0xF7, 0xF7);
    const int lineHeight = QFontMetrics(shortToast->font()).height();
    QRect texts[2];
    for (int i = 0; i < 2; ++i) {
        const QRect card = (i == 0 ? shortToast : longToast)->geometry();
        SCOPED_TRACE(i);
        // 70 % black over the window, square off the rounded corners.
        const QColor body = shot.pixelColor(card.left() + 8, card.top() + 8);
        // Three tenths of the window's 247 shine through: 0.3 x 247 is about 74.
        EXPECT_NEAR(body.red(), 74, 8);
        EXPECT_EQ(body.red(), body.blue());
        // The card's extreme corner is rounded off and shows the window, so it must be clearly
        // lighter than the body, above about 134.
        EXPECT_GT(qGray(shot.pixel(card.topLeft())), qGray(body.rgb()) + 60);
        EXPECT_EQ(shot.pixelColor(card.left() - 2, card.center().y()), window);
        // The light pixels inside the rounded edge are the text's, all
        // within the label's 20-pixel margins.
        texts[i] = TestSupport::MatchingBounds(shot, card.adjusted(6, 6, -6, -6), light);
        ASSERT_FALSE(texts[i].isNull());
        // One pixel of tolerance on the 20-pixel margin.
        EXPECT_TRUE(card.adjusted(19, 19, -19, -19).contains(texts[i]))
            << texts[i].x() << "," << texts[i].y() << " " << texts[i].width() << "x" << texts[i].height();
        // More light pixels than the text is wide rules out a mere thin line or a few stray dots.
        EXPECT_GT(TestSupport::MatchingCount(shot, texts[i], light), texts[i].width());
    }
    const QRect shortCard = shortToast->geometry();
    EXPECT_LT(texts[0].height(), lineHeight + 2);
    // Centred: the gaps to the left and right of the short text may differ by 3 pixels at most.
    EXPECT_NEAR(texts[0].left() - shortCard.left(), shortCard.right() - texts[0].right(), 3);
    EXPECT_GE(texts[1].height(), 2 * lineHeight);
    // The long text begins at the 20-pixel margin, with 2 pixels allowed for the first letter's
    // own spacing.
    EXPECT_LE(texts[1].left() - longToast->x(), 22);
}
