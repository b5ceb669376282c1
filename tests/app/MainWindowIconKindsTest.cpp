// The icon kinds on the canvas of a signed-in user's window: Return on a
// selected icon, and a double click or Return on the older icon button and
// alarm icon, bring up the icon library where the user picks the icon; the
// parts kinds draw on themselves (the avatar's plate, the combo box's arrow)
// follow the kind's look and hide with it.
#include "ProgramWindowFixture.h"

#include "model/components/core/UVellRootGroup.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/UMainLibraryButtonBar.h"
#include "platform/widgethost/TControlHost.h"

#include "MainWindowProbe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace {

// Simulated clicks and keys drive the editor window, and the outcome is read from the library
// shown, the selection and the pixels of a window grab. Each test inserts a component, clicks it
// and makes sure it alone is selected, because the keys and property rows that follow apply to the
// selection. Looks are judged by Count, which puts a colour test to the pixels of a component's
// area; those colour tests rest on NearRgb, which lets each channel differ by up to 15 and ignores
// alpha.
bool NearRgb(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16 &&
           std::abs(qBlue(a) - qBlue(b)) < 16;
}

class MainWindowIconKindsTest : public TProgramWindowTest {
protected:
    // GoogleTest builds the fixture anew for each test, so each one starts in a new mobile
    // project.
    MainWindowIconKindsTest() : TProgramWindowTest(QSize(1200, 800))
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
    }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    // FormPointOfCom gives window coordinates while the mouse events are sent to the host, hence
    // the mapping.
    QPoint At(const TVellComponent& com) const { return Host().mapFrom(window.get(), FormPointOfCom(com)); }
    TPropLayout* Row(const QString& propName) const
    {
        // The first panel that has the row wins. Null means that no panel shows it, so callers
        // check the result before using it.
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return row;
        return nullptr;
    }
    // Pixels of a part of a component (all of it by default) in the window
    // as shown now.
    int Count(const TVellComponent& com, const std::function<bool(QRgb)>& match, QRectF part = QRectF()) const
    {
        // Events still queued are handled before the grab, so a change just made is in the
        // picture.
        QApplication::processEvents();
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A null rectangle, the default, stands for the whole component.
        if (part.isNull())
            part = com.LocalRect();
        // Both corner points belong to this QRect, so the loops run up to and including bottom and
        // right: a part 16 wide, mapped one to one, covers 17 columns.
        const QRect area(FormPointOfCom(com, part.topLeft()), FormPointOfCom(com, part.bottomRight()));
        int n = 0;
        // Each matching pixel adds one. The bounds test comes first, so a point outside the grab
        // is never read and counts as no match.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += shot.rect().contains(x, y) && match(shot.pixel(x, y));
        return n;
    }
    // The selected component hidden by its "Visible" box in the property area.
    void UntickShown(const TVellComponent& com)
    {
        // The rows belong to the selected component, so the caller must have selected com already;
        // com itself serves only for the wait at the end.
        TPropLayout* shown = Row(QStringLiteral("IsShow"));
        ASSERT_NE(shown, nullptr);
        auto* check = dynamic_cast<QCheckBox*>(shown->Editor());
        ASSERT_NE(check, nullptr);
        // The click toggles the box. Starting unticked, it would show the component and the wait
        // below would run out.
        ASSERT_TRUE(check->isChecked());
        QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
        // This waits for the component to change, not just for the box; the picture is brought up
        // to date later, by Count.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !com.IsShowInParent(); }, 5000));
    }
    void ShowComponents()
    {
        QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtCom), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(TMainWindowProbe::LibsButtonBar(*window)->LibType(), TLibType::LtCom);
    }
};

TEST_F(MainWindowIconKindsTest, ReturnAndDoubleClickOnIconKindsShowTheIconLibrary)
{
    const struct {
        const char* Kind;
        bool ByDoubleClick;
    } cases[] = {{"Icon", false}, {"IconButton", true}, {"IconButton", false}, {"AlarmIcon", true}, {"AlarmIcon", false}};
    qreal y = 20;
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.Kind) + (each.ByDoubleClick ? " double click" : " Return"));
        // The round before left the icon library open. Without going back to the components, the
        // LtIcon check below would pass even if the key or double click did nothing.
        ShowComponents();
        TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(each.Kind), QPointF(20, y));
        // The five components go in at y 20, 90, 160, 230 and 300, so a round does not click at
        // the spot of an earlier one.
        y += 70;
        ASSERT_NE(com, nullptr);
        QApplication::processEvents();
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, At(*com));
        QApplication::processEvents();
        ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{com});
        // The double click goes to the canvas host, but the key goes to whichever widget has the
        // focus, as typing would, and to the host only if none has it.
        if (each.ByDoubleClick)
            QTest::mouseDClick(&Host(), Qt::LeftButton, {}, At(*com));
        else
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &Host(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(TMainWindowProbe::LibsButtonBar(*window)->LibType(), TLibType::LtIcon);
        EXPECT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{com}) << "still selected";
    }
}

TEST_F(MainWindowIconKindsTest, AnAvatarsPlateFollowsItsColourStyleAndHidesWithIt)
{
    AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtProperty;
    ShowComponents();
    TVellComponent* avatar = window->InsertComAtContentPoint(QStringLiteral("AvatarEx2"), QPointF(40, 40));
    ASSERT_NE(avatar, nullptr);
    QApplication::processEvents();
    // With a tolerance of 15, grey 0x99 (153) takes channels from 138 to 168 and white takes 240
    // and up, so no pixel counts as both.
    const auto grey = [](QRgb c) { return NearRgb(c, 0xFF999999); };
    const auto white = [](QRgb c) { return NearRgb(c, 0xFFFFFFFF); };
    EXPECT_GT(Count(*avatar, grey), 5000) << "the grey plate";

    QTest::mouseClick(&Host(), Qt::LeftButton, {}, At(*avatar));
    QApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{avatar});
    TPropLayout* style = Row(QStringLiteral("IconColorStyle"));
    ASSERT_NE(style, nullptr);
    auto* box = dynamic_cast<QComboBox*>(style->Editor());
    ASSERT_NE(box, nullptr);
    // The colour style's list, one down from "normal": black on white.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // The keys are meant for the opened list, so they wait until its view is visible. Down then
    // moves one entry on and Return takes it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->view()->isVisible(); }, 5000));
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    // Each poll takes a new grab, so the wait covers the repaint as well as the change of the
    // property.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(*avatar, grey) < 500; }, 5000)) << "the plate turns white";
    EXPECT_GT(Count(*avatar, white), 5000);

    // Hidden: only the mark of a hidden component, no plate.
    UntickShown(*avatar);
    EXPECT_LT(Count(*avatar, white), 500);
}

TEST_F(MainWindowIconKindsTest, AComboBoxsArrowShowsOnItsButtonAndHidesWithIt)
{
    AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtProperty;
    ShowComponents();
    TVellComponent* combo = window->InsertComAtContentPoint(QStringLiteral("CompositeComboBox"), QPointF(40, 200));
    ASSERT_NE(combo, nullptr);
    const auto arrow = [](QRgb c) { return NearRgb(c, 0xFF666666); };
    // Inside the button's border, at the combo box's right end.
    const QRectF button = QRectF(combo->Width() - 20, 4, 16, combo->Height() - 8);
    // A triangle of that size fills about half of its 42 pixels, some 21, so more than 8 still
    // holds when smoothed edges fall outside the tolerance.
    EXPECT_GT(Count(*combo, arrow, button), 8) << "a 7 x 6 triangle";
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, At(*combo));
    QApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{combo});
    UntickShown(*combo);
    // The same area is counted again after hiding; up to two stray pixels of a similar grey are
    // let through.
    EXPECT_LT(Count(*combo, arrow, button), 3);
}

} // namespace
