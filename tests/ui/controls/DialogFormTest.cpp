/*
 * Drives TFrm_Dialog through a small subclass and checks its button sets, answers, sizes, skins,
 * title bar, dragging and input messages. A test configures a dialog with DoCreateInitia, then
 * either shows it and reads its geometry or runs it with exec(). Because exec() blocks, tests that
 * need an answer first register a callback with WhenModalShownWithin; it acts on the open dialog,
 * and exec() then returns the answer to compare. What such a callback sees is carried out in local
 * flags and checked after exec() returns.
 */
#include "base/utils/UAppRes.h"
#include "ui/controls/UDialogForm.h"
#include "ui/controls/UDialogTitleButton.h"
#include "base/utils/UGlobalTypes.h"
#include "base/utils/USysUtils.h"
#include "platform/rtl/TMessageManager.h"

#include "QxComsTestSupport.h"
#include "QxModalWatch.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace QxComsTest;

namespace {

const TDialogShortKeyTypes kBothKeys{TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape};

// A dialog designed at 500 x 200 that counts how often it loaded its texts.
class TTestDialog : public TFrm_Dialog {
public:
    TTestDialog()
    {
        // Must be set before DoCreateInitia, which takes this as the size of the content, not of
        // the whole window.
        resize(500, 200);
        setWindowTitle(QStringLiteral("Designed"));
    }
    int TextLoads = 0;

protected:
    // Replaces the designed caption, so a title reading "Loaded caption" was taken after this call
    // and not from the constructor.
    void LoadLanguageTexts() override
    {
        ++TextLoads;
        setWindowTitle(QStringLiteral("Loaded caption"));
    }
};

class DialogFormTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishTexts(); }
};

// Gives the widget's rectangle in the coordinates of an ancestor, through any parents between
// them; a button's own geometry() is relative to its direct parent only. The ancestor must really
// lie above the widget, as mapTo requires.
QRect GeometryIn(QWidget* widget, QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

} // namespace

// Counts the visible buttons as well as checking the expected ones by name, since the names alone
// would miss an extra button.
TEST_F(DialogFormTest, ButtonSetsShowTheirButtonsRightAlignedWithTheirWidths)
{
    struct Case {
        TDialogButtonTypes Set;
        std::vector<std::pair<const char*, int>> Shown; // left to right, with widths
    };
    const Case cases[] = {
        {{TDialogButtonType::BtOk}, {{"BtnOk", 86}}},
        {{TDialogButtonType::BtYes, TDialogButtonType::BtNo}, {{"BtnYes", 66}, {"BtnNo", 86}}},
        {{TDialogButtonType::BtOk, TDialogButtonType::BtCancel}, {{"BtnOk", 66}, {"BtnCancel", 86}}},
        {{TDialogButtonType::BtYes, TDialogButtonType::BtNo, TDialogButtonType::BtCancel},
         {{"BtnYes", 66}, {"BtnNo", 86}, {"BtnCancel", 86}}},
    };
    for (const Case& c : cases) {
        TTestDialog dialog;
        dialog.DoCreateInitia(c.Set, kBothKeys, false);
        dialog.show();
        QWidget* row = dialog.BottomRow();
        ASSERT_TRUE(row->isVisible());
        int shown = 0;
        for (QPushButton* button : row->findChildren<QPushButton*>())
            shown += button->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, int(c.Shown.size()));
        // Starts below zero so that a first button at x = 0 also passes; each later button must
        // start to the right of the one before it.
        int left = -1;
        for (const auto& [name, width] : c.Shown) {
            auto* button = Find<QPushButton>(row, name);
            ASSERT_TRUE(button->isVisible()) << name;
            EXPECT_EQ(button->width(), width) << name;
            const QRect r = GeometryIn(button, row);
            EXPECT_GT(r.left(), left) << name;
            left = r.left();
        }
        // The last button ends at the row's right padding.
        auto* last = Find<QPushButton>(row, c.Shown.back().first);
        // QRect::right() is left + width - 1, so 1 is added to get the edge itself, which must lie
        // 18 pixels from the row's end.
        EXPECT_EQ(GeometryIn(last, row).right() + 1, row->width() - 18);
    }
}

TEST_F(DialogFormTest, ButtonsCarryTheLanguageTextsAndFixedAnswers)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtYes, TDialogButtonType::BtNo, TDialogButtonType::BtCancel}, kBothKeys,
                          false);
    EXPECT_EQ(dialog.ButtonYes()->text(), "Yes");
    EXPECT_EQ(dialog.ButtonNo()->text(), "No");
    EXPECT_EQ(dialog.ButtonCancel()->text(), "Cancel");
    EXPECT_EQ(dialog.ButtonOK()->text(), "OK");
    const std::pair<QPushButton*, int> answers[] = {
        {dialog.ButtonYes(), mrYes}, {dialog.ButtonNo(), mrNo}, {dialog.ButtonCancel(), mrCancel}};
    for (const auto& [button, answer] : answers) {
        // The callback is registered anew for each round, before exec() starts its own event loop,
        // and the same dialog is run three times. The button is copied into target because a
        // structured binding cannot be captured by name before C++20.
        WhenModalShownWithin(OpensAtOnceMs, [target = button](QDialog*) { target->click(); });
        EXPECT_EQ(dialog.exec(), answer) << button->objectName().toStdString();
    }
}

// With the last argument of DoCreateInitia true, the 66-pixel width some buttons have in the
// right-aligned sets is gone and these three all take 86.
TEST_F(DialogFormTest, CentredButtonsAreAllWideAndCentredInTheRow)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtYes, TDialogButtonType::BtNo, TDialogButtonType::BtCancel}, kBothKeys,
                          true);
    dialog.show();
    for (QPushButton* button : {dialog.ButtonYes(), dialog.ButtonNo(), dialog.ButtonCancel()})
        EXPECT_EQ(button->width(), 86);
    QWidget* box = dialog.ButtonBox();
    EXPECT_EQ(box->width(), 3 * 86 + 2 * 10);
    const QRect r = GeometryIn(box, dialog.BottomRow());
    EXPECT_NEAR(r.center().x(), dialog.BottomRow()->width() / 2, 1);
}

// The designed 500 x 200 is the content size, and the surroundings add 72 to the width and 124 to
// the height, giving 572 x 324. Were they added again by the second call, the window would grow to
// 644 x 448.
TEST_F(DialogFormTest, DesignedSizeBecomesTheContentSizeOnce)
{
    TTestDialog withButtons;
    withButtons.DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel}, kBothKeys, false);
    EXPECT_EQ(withButtons.size(), QSize(572, 324));
    // A second configuration re-arranges the buttons but keeps the size.
    withButtons.DoCreateInitia({TDialogButtonType::BtOk}, kBothKeys, false);
    EXPECT_EQ(withButtons.size(), QSize(572, 324));
    EXPECT_EQ(withButtons.TextLoads, 2);

    TTestDialog withoutButtons;
    withoutButtons.DoCreateInitia({}, kBothKeys, false);
    // Without buttons the bottom row is hidden and its 50 pixels are not added: 200 + 74 = 274.
    EXPECT_EQ(withoutButtons.size(), QSize(572, 274));
    withoutButtons.show();
    EXPECT_FALSE(withoutButtons.BottomRow()->isVisible());

    // These setters take the content size too, so the same amounts are added: 300 + 72 and 100 +
    // 124.
    withButtons.SetFormWidth(300);
    withButtons.SetFormHeight(100);
    EXPECT_EQ(withButtons.size(), QSize(372, 224));
}

TEST_F(DialogFormTest, TitleComesFromTheCaptionTheTextsSet)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtOk}, kBothKeys, false);
    EXPECT_EQ(dialog.Title(), "Loaded caption");
    EXPECT_EQ(dialog.TitleLabel()->text(), "Loaded caption");
    dialog.SetTitle(QStringLiteral("Another"));
    EXPECT_EQ(dialog.windowTitle(), "Another");
    EXPECT_EQ(dialog.TitleLabel()->text(), "Another");
}

// Each case acts on an open modal dialog and compares what exec() returns. Return answers mrOk
// even in the Yes/No box, where no OK button is in the set, and the close button answers mrCancel
// although that case leaves Escape out of its keys.
TEST_F(DialogFormTest, ShortKeysAndTheCloseButtonGiveTheirAnswers)
{
    struct Case {
        const char* Name;
        TDialogButtonTypes Buttons;
        TDialogShortKeyTypes Keys;
        std::function<void(TTestDialog&)> Act;
        int Expected;
    };
    auto key = [](Qt::Key k) { return [k](TTestDialog& d) { QTest::keyClick(d.windowHandle(), k); }; };
    auto closeButton = [](TTestDialog& d) { d.BtnCloseWin()->click(); };
    const Case cases[] = {
        {"Return gives OK", {TDialogButtonType::BtOk}, kBothKeys, key(Qt::Key_Return), mrOk},
        {"Enter gives OK", {TDialogButtonType::BtOk}, kBothKeys, key(Qt::Key_Enter), mrOk},
        {"Escape gives Cancel", {TDialogButtonType::BtOk}, kBothKeys, key(Qt::Key_Escape), mrCancel},
        {"Return gives OK in a Yes/No box", {TDialogButtonType::BtYes, TDialogButtonType::BtNo}, kBothKeys,
         key(Qt::Key_Return), mrOk},
        {"close button gives Cancel", {TDialogButtonType::BtOk}, {TDialogShortKeyType::StReturn}, closeButton,
         mrCancel},
    };
    for (const Case& c : cases) {
        TTestDialog dialog;
        dialog.DoCreateInitia(c.Buttons, c.Keys, false);
        WhenModalShownWithin(OpensAtOnceMs, [&](QDialog*) { c.Act(dialog); });
        EXPECT_EQ(dialog.exec(), c.Expected) << c.Name;
    }
}

TEST_F(DialogFormTest, ShortKeysOutsideTheSetDoNotClose)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtOk}, {TDialogShortKeyType::StReturn}, false);
    bool stillOpen = false;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog*) {
        // Escape must leave the dialog open here; the click on OK is what ends exec(), which would
        // otherwise go on blocking.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        stillOpen = dialog.isVisible();
        dialog.ButtonOK()->click();
    });
    EXPECT_EQ(dialog.exec(), mrOk);
    EXPECT_TRUE(stillOpen);
}

TEST_F(DialogFormTest, ReturnDoesNotBypassADisabledOkButton)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel}, kBothKeys, false);
    dialog.ButtonOK()->setEnabled(false);
    bool stillOpen = false;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog*) {
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        stillOpen = dialog.isVisible();
        // Escape ends the dialog, so the mrCancel expected below also shows that Return gave no
        // answer.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), mrCancel);
    EXPECT_TRUE(stillOpen);
}

// While the flag is off, a button click and close() are both refused and the close button is
// disabled. The flag has to be turned on again inside the callback, or the last click could not
// end exec().
TEST_F(DialogFormTest, ClosingIsRefusedWhileFormCanCloseIsOff)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtOk}, kBothKeys, false);
    bool stillOpen = false;
    bool closeButtonEnabled = true;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog*) {
        dialog.SetFormCanClose(false);
        closeButtonEnabled = dialog.BtnCloseWin()->isEnabled();
        dialog.ButtonOK()->click();
        dialog.close();
        stillOpen = dialog.isVisible();
        dialog.SetFormCanClose(true);
        dialog.ButtonOK()->click();
    });
    EXPECT_EQ(dialog.exec(), mrOk);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(closeButtonEnabled);
    // Showing again allows closing again.
    dialog.SetFormCanClose(false);
    dialog.show();
    EXPECT_TRUE(dialog.FormCanClose());
}

TEST_F(DialogFormTest, SkinsChooseImagesTopLineAndTitleColour)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtOk}, kBothKeys, false);
    // The dialog has to be shown, since RectTopLine would report itself invisible in a hidden
    // window whatever the skin.
    dialog.show();
    TResourceManager& res = GetResourceManager();
    struct Case {
        TDialogSkin Skin;
        const char* CloseImage;
        bool TopLine;
        QColor Title;
    };
    const Case cases[] = {
        {TDialogSkin::DsDefault, "winClose", true, QColor(0x99, 0x99, 0x99)},
        {TDialogSkin::DsLight, "winClose", false, QColor(0x99, 0x99, 0x99)},
        {TDialogSkin::DsDark, "winClose_b", false, QColor(0xD0, 0xD0, 0xD0)},
    };
    // One dialog goes through the skins in turn, so each switch must also replace the look of the
    // skin before it.
    for (const Case& c : cases) {
        dialog.SetSkin(c.Skin);
        const QImage* expected = res.GetPicRes(c.CloseImage);
        ASSERT_NE(expected, nullptr) << c.CloseImage;
        EXPECT_EQ(dialog.BtnCloseWin()->Image(), *expected);
        EXPECT_EQ(dialog.RectTopLine()->isVisible(), c.TopLine);
        // Applies any pending style to the label first, because its palette is read here without
        // waiting for a paint.
        dialog.TitleLabel()->ensurePolished();
        EXPECT_EQ(dialog.TitleLabel()->palette().color(QPalette::WindowText), c.Title);
    }
    EXPECT_EQ(dialog.BtnAddition()->Image(), *res.GetPicRes("winMenuDown"));
    EXPECT_FALSE(dialog.BtnAddition()->isVisible());
}

TEST_F(DialogFormTest, FloatingTitleBarLiesOverTheContent)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtOk}, kBothKeys, false);
    dialog.show();
    const int contentTop = dialog.ClientArea()->y();
    dialog.SetTitleBarMode(TTitleBarMode::tmFloat);
    // The new width checks that the floating bar follows the panel: it must span RectBack's full
    // width at a height of 48.
    dialog.resize(dialog.width() + 10, dialog.height());
    // Qt normally applies layout changes later, through posted events. No event loop runs here, so
    // the layout is activated by hand before positions are read.
    dialog.RectBack()->layout()->activate();
    EXPECT_LT(dialog.ClientArea()->y(), contentTop);
    EXPECT_EQ(dialog.RectTitleBar()->geometry(), QRect(0, 0, dialog.RectBack()->width(), 48));
    dialog.SetTitleBarMode(TTitleBarMode::tmNormal);
    dialog.RectBack()->layout()->activate();
    EXPECT_EQ(dialog.ClientArea()->y(), contentTop);
}

// Where the window system cannot move a window itself (as offscreen), the
// window follows the mouse from the press.
TEST_F(DialogFormTest, PressOnTheTitleBarOrTheLineUnderItDragsTheWindow)
{
    struct Case {
        const char* Name;
        QWidget* (TFrm_Dialog::*Part)() const;
        bool CanMove;
    };
    const Case cases[] = {{"title bar", &TFrm_Dialog::RectTitleBar, true},
                          {"top line", &TFrm_Dialog::RectTopLine, true},
                          {"top line, fixed dialog", &TFrm_Dialog::RectTopLine, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestDialog dialog;
        dialog.DoCreateInitia({TDialogButtonType::BtOk}, kBothKeys, false);
        dialog.SetCanMove(c.CanMove);
        dialog.show();
        dialog.move(40, 50);
        QWidget* part = (dialog.*c.Part)();
        ASSERT_TRUE(part->isVisible());
        // The row y = 0 lies inside a part of any height, so the same point also hits a thin line.
        const QPointF local(20, 0);
        const QPointF from = part->mapToGlobal(local);
        const QPointF to = from + QPointF(30, 20);
        // Each event is made just before it is sent: events of one device
        // share their point's data.
        const auto send = [part](QEvent::Type type, QPointF at, QPointF global, Qt::MouseButton button,
                                 Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, global, button, buttons, {});
            QApplication::sendEvent(part, &event);
        };
        // Press, move and release form one drag. The move names no changed button but lists the
        // left one as held, which is how Qt reports dragging.
        send(QEvent::MouseButtonPress, local, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, local + QPointF(30, 20), to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, local + QPointF(30, 20), to, Qt::LeftButton, {});
        // The window shifts by the path of the mouse, from (40, 50) by (30, 20) to (70, 70); with
        // moving switched off it stays where it was.
        EXPECT_EQ(dialog.pos(), c.CanMove ? QPoint(70, 70) : QPoint(40, 50));
    }
}

TEST_F(DialogFormTest, ShowingCentresOnTheMainWindowScreen)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtOk}, kBothKeys, false);
    // Starts near the corner, so that a position near the centre can only come from show().
    dialog.move(3, 3);
    dialog.show();
    // Without a main window the dialog's panel is centred on the screen; the
    // shadow around it may be deeper below than above.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint off = dialog.geometry().center() - area.center();
    EXPECT_LE(std::abs(off.x()), 16) << off.x();
    EXPECT_LE(std::abs(off.y()), 40) << off.y();
}

TEST_F(DialogFormTest, WindowInputIsBroadcastAndFannedOutBeforeTheControls)
{
    TTestDialog dialog;
    dialog.DoCreateInitia({TDialogButtonType::BtOk}, kBothKeys, false);
    auto* edit = new QCheckBox(dialog.ClientArea());
    dialog.show();
    // Gives the keys a control they could go to. The messages must arrive all the same, even for
    // Tab, which Qt otherwise uses to move the focus.
    edit->setFocus();

    auto& messages = Rtl::TMessageManager::DefaultManager();
    QList<quint16> keys;
    QList<QPointF> presses;
    const int keySub = messages.SubscribeToMessage<TFormKeyDownMessage>(
        [&](const TFormKeyDownMessage& m) { keys << m.Key; });
    const int mouseSub = messages.SubscribeToMessage<TFormMouseDownMessage>(
        [&](const TFormMouseDownMessage& m) { presses << QPointF(m.X, m.Y); });
    int fanned = 0;
    const int tag = 0;
    dialog.FormUIManager().HookMouseDown(
        TUIMouseHandler::Bind(&tag, 1, [&](QObject*, Fmx::TMouseButton, Fmx::TShiftState, float, float) { ++fanned; }));

    QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_A);
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(100, 120));
    // The callbacks capture locals by reference while the manager is a shared one, so both
    // subscriptions are removed before those locals go out of scope.
    messages.Unsubscribe(keySub);
    messages.Unsubscribe(mouseSub);

    // Tab arrives as 9 and A as 65, in the order typed. The press carries window coordinates, and
    // one click reaches the hook once.
    EXPECT_EQ(keys, (QList<quint16>{9, 65}));
    EXPECT_EQ(presses, (QList<QPointF>{QPointF(100, 120)}));
    EXPECT_EQ(fanned, 1);
}

TEST_F(DialogFormTest, ReviewMessageBoxLook)
{
    TTestDialog dialog;
    auto* label = new QLabel(QStringLiteral("The project has unsaved changes. Save them before closing?"),
                             dialog.ClientArea());
    label->setWordWrap(true);
    label->setGeometry(50, 20, 400, 60);
    dialog.DoCreateInitia({TDialogButtonType::BtYes, TDialogButtonType::BtNo, TDialogButtonType::BtCancel}, kBothKeys,
                          false);
    dialog.SetTitle(QStringLiteral("Prompt"));
    dialog.show();
    QImage shot(dialog.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(QColor(0xEE, 0xEE, 0xEE));
    // Only the children are drawn, without the window background, so the grey fill stays where
    // nothing paints and the shadow shows as a darker tone over it.
    dialog.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    TestSupport::SaveImageForReview(shot, "dialog_base");
    // The panel is white and its shadow falls below it.
    const QRect panel = dialog.RectBack()->geometry();
    EXPECT_EQ(shot.pixelColor(panel.center()), QColor(Qt::white));
    EXPECT_LT(shot.pixelColor(panel.center().x(), panel.bottom() + 20).lightness(), 0xEE);
}
