/*
 * Checks the tab bar's layout, selection, painting and hover states, then draws a panel of several
 * controls into one image and checks its pixels. The fixture hooks both callbacks of the bar
 * before a test sets any text, so its vectors and counters also hold the selection that SetText
 * makes by itself. The panel test runs on a manual clock: it builds the controls, types into the
 * search edit, advances the time and opens the drop-down. It then joins the pictures of panel and
 * popup, saves the result and samples it for the accent colour and dark text.
 */
#include "ui/controls/QxTabButtons.h"
#include "ui/controls/TQXSpeedButton.h"

#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

namespace {

// The callbacks capture this, and the bar is a member, so both share one lifetime. Tests that only
// care about later events must reset selected and changes after SetText.
struct TabButtonsTest : testing::Test {
    TQxTabButtonBar bar;
    std::vector<int> selected;
    int changes = 0;

    TabButtonsTest()
    {
        bar.SetOnSelected([this](QObject* sender, int index) {
            EXPECT_EQ(sender, &bar);
            selected.push_back(index);
        });
        bar.SetOnChange([this](QObject*) { ++changes; });
    }

    // Rectangles are relative to the bar, in item order, so a test can compare the whole layout at
    // once.
    std::vector<QRect> Geometries() const
    {
        std::vector<QRect> result;
        for (const TQxTabButton* tab : bar.Items())
            result.push_back(tab->geometry());
        return result;
    }
};

TEST_F(TabButtonsTest, TextBuildsEqualTabsAndSelectsTheFirst)
{
    EXPECT_EQ(bar.size(), QSize(100, 30));
    bar.SetText(QStringLiteral("A,B,C"));
    ASSERT_EQ(bar.Items().size(), 3u);
    // 100 / 3 gives 33 pixels a tab, and the one pixel left over stays free at the right.
    EXPECT_EQ(Geometries(), (std::vector<QRect>{{0, 0, 33, 30}, {33, 0, 33, 30}, {66, 0, 33, 30}}));
    EXPECT_EQ(bar.Items()[1]->Text(), QStringLiteral("B"));
    EXPECT_EQ(bar.SelectedIndex(), 0);
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_EQ(changes, 1);

    bar.SetText(QStringLiteral("A,B,C"));
    EXPECT_EQ(selected.size(), 1u) << "the same text again changes nothing";
    EXPECT_EQ(changes, 1);

    bar.show(); // a hidden widget hears of its new size only when shown
    bar.resize(200, 30);
    // 200 / 3 gives 66, so the third tab starts at 2 * 66 = 132.
    EXPECT_EQ(bar.Items()[2]->geometry(), QRect(132, 0, 66, 30));
}

TEST_F(TabButtonsTest, CaptionsSplitAtCommasOnly)
{
    // Quotes protect a comma and are dropped themselves. The blank before c is kept, and two
    // commas in a row give an empty caption.
    EXPECT_EQ(SplitTabCaptions(QStringLiteral("\"a,b\", c,,d")),
              QStringList({QStringLiteral("a,b"), QStringLiteral(" c"), QString(), QStringLiteral("d")}));
    // No text means no tabs, not one tab with an empty caption.
    EXPECT_TRUE(SplitTabCaptions(QString()).isEmpty());
}

TEST_F(TabButtonsTest, SelectedIndexIsClampedAndEmptyBarHasNoSelection)
{
    bar.SetText(QStringLiteral("A,B,C"));
    // With three tabs 7 becomes 2, and -2 becomes 0. Each call moves the selection, so the record
    // reads 0 from SetText, then 2, then 0.
    bar.SetSelectedIndex(7);
    EXPECT_EQ(bar.SelectedIndex(), 2);
    bar.SetSelectedIndex(-2);
    EXPECT_EQ(bar.SelectedIndex(), 0);
    EXPECT_EQ(selected, (std::vector<int>{0, 2, 0}));

    bar.SetText(QString());
    EXPECT_TRUE(bar.Items().empty());
    EXPECT_EQ(bar.SelectedItem(), nullptr);
    // On an empty bar there is no tab to clamp to, so the index stays -1.
    bar.SetSelectedIndex(0);
    EXPECT_EQ(bar.SelectedIndex(), -1);
}

TEST_F(TabButtonsTest, ClickSelectsAnotherTabOnly)
{
    bar.SetText(QStringLiteral("One,Two"));
    // SetText has already selected the first tab and reported it; without this reset the counts
    // below would include that.
    changes = 0;
    selected.clear();

    QTest::mouseClick(bar.Items()[0], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(selected.empty()) << "clicking the selected tab selects nothing new";
    EXPECT_EQ(changes, 0);
    QTest::mouseClick(bar.Items()[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(selected, std::vector<int>{1});
    EXPECT_EQ(changes, 1);
}

TEST_F(TabButtonsTest, FlatStyleUnderlinesTheSelectedTab)
{
    bar.resize(120, 30);
    bar.SetStyle(TQxTabButtonBarStyle::tsFlat);
    bar.SetText(QStringLiteral("A,B"));
    // The colour is compared as an opaque value, which is what an ARGB32 image filled with white
    // and painted over yields.
    const QRgb sel = QColor::fromRgba(0xFF41C7D6).rgb();
    auto shot = [this] {
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        // DrawChildren without the window background leaves the white fill wherever the tabs paint
        // nothing, so the checks against white hold.
        bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    QImage image = shot();
    // Two tabs share 120 pixels, so x 30 and x 90 are their middles. The last row is 29, and a
    // 4-pixel strip covers rows 26 to 29.
    EXPECT_EQ(image.pixel(30, 29), sel);
    EXPECT_EQ(image.pixel(30, 26), sel) << "selected: 4-pixel strip";
    EXPECT_EQ(image.pixel(90, 29), sel) << "every tab: 1-pixel line";
    EXPECT_EQ(image.pixel(90, 27), qRgb(255, 255, 255));
    // Only the thin line goes; the strip of the selected tab does not depend on this setting.
    bar.SetBottomLineVisible(false);
    image = shot();
    EXPECT_EQ(image.pixel(90, 29), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(30, 29), sel);
}

TEST_F(TabButtonsTest, HoverTintsOnlyUnselectedCaptions)
{
    bar.SetText(QStringLiteral("A,B"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The event is sent straight to the tab, so the result does not depend on where the real
    // cursor is.
    QApplication::sendEvent(bar.Items()[1], &enter);
    EXPECT_EQ(bar.Items()[1]->CaptionColor(), QColor::fromRgba(0xFF2EADBC));
    EXPECT_EQ(bar.Items()[1]->MouseState(), TQxTabButton::TMouseState::MsOver);
    // The first tab is selected, so entering it changes neither its colour nor its state.
    QApplication::sendEvent(bar.Items()[0], &enter);
    EXPECT_EQ(bar.Items()[0]->CaptionColor(), QColor::fromRgba(0xFF1A1A1A));
    EXPECT_EQ(bar.Items()[0]->MouseState(), TQxTabButton::TMouseState::MsNone);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar.Items()[1], &leave);
    EXPECT_EQ(bar.Items()[1]->CaptionColor(), QColor::fromRgba(0xFF1A1A1A));
    // After a leave the state is MsOut, not the MsNone of a tab that never reacted to the mouse.
    EXPECT_EQ(bar.Items()[1]->MouseState(), TQxTabButton::TMouseState::MsOut);
}

TEST_F(TabButtonsTest, ClassicTabsKeepTheirWidthWhileTheyFitAndShareTheBarWhenNot)
{
    // Three tabs of 120 pixels with shared borders start at 0, 119 and 238 and end before 358,
    // which fits in 400.
    bar.resize(400, 30);
    bar.SetStyle(TQxTabButtonBarStyle::tsOld);
    bar.SetText(QStringLiteral("A,B,C"));
    // Neighbours share their border pixel; the selected tab reaches over the
    // base line.
    EXPECT_EQ(Geometries(), (std::vector<QRect>{{0, 2, 120, 28}, {119, 2, 120, 27}, {238, 2, 120, 27}}));

    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("Tab %1").arg(i);
    // At full width ten tabs would need 10 * 120 - 9 = 1191 pixels. In 300 they shrink to about 30
    // each, and the last must still end within column 299.
    bar.resize(300, 30);
    bar.SetText(names.join(QLatin1Char(',')));
    EXPECT_EQ(bar.Items()[1]->geometry(), QRect(29, 2, 30, 27));
    EXPECT_FALSE(bar.Items()[9]->isHidden());
    EXPECT_LE(bar.Items()[9]->geometry().right(), 299);
}

} // namespace

// ---- a panel of the toolkit's own controls, saved for a person to look at

#include "../../common/TestSupport.h"
#include "ui/controls/QxNumbers.h"
#include "ui/controls/QxSearchEdit.h"
#include "ui/controls/TQxButtonGroup.h"
#include "base/utils/UAppRes.h"

#include <QPainter>

namespace {

// One name serves as match text, display text and key, so the matches can be told from the names
// alone.
class TNamedEntry : public ISearchData {
public:
    TNamedEntry(const QString& name, const QImage& image) : FName(name), FImage(image) {}
    QString GetMatchContent() const override { return FName; }
    QString GetDisplayName() const override { return FName; }
    QString GetKey() const override { return FName; }
    QImage GetBitmap() const override { return FImage; }

private:
    QString FName;
    QImage FImage;
};

class TNamedAdapter : public ISearchDataAdapter {
public:
    std::vector<ISearchDataPtr> Entries;
    int GetCount() const override { return int(Entries.size()); }
    // The index is not checked: callers must stay within 0 and GetCount() - 1.
    ISearchDataPtr GetItem(int index) const override { return Entries[size_t(index)]; }
};

// An unknown name gives a null image instead of a null pointer, so callers can pass the result on
// unchecked.
QImage NamedImage(const char* name)
{
    const QImage* image = GetResourceManager().GetPicRes(QString::fromLatin1(name));
    return image ? *image : QImage();
}

TEST(ControlsPanelReview, PanelShowsSelectionsAndTheDropDown)
{
    // Declared before the panel and so destroyed after it: the controls go while the manual clock
    // is still in place.
    Rtl::TManualClockScope clock;
    QWidget panel;
    panel.resize(480, 330);
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel.setPalette(palette);

    // The panel is the parent of every control made here and deletes them, so the raw pointers
    // need no cleanup.
    auto* number = new TNumberEdit(&panel);
    number->setGeometry(10, 10, 80, 24);
    number->SetText(QStringLiteral("42"));
    auto* combo = new TNumberComboEdit(&panel);
    combo->setGeometry(100, 10, 80, 24);
    combo->addItems({QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("16")});
    combo->setCurrentIndex(1);

    auto* help = new TQXSpeedButton(&panel);
    help->move(200, 10);
    help->SetBitmap(NamedImage("help"));
    auto* checked = new TQXSpeedButton(&panel);
    checked->move(230, 10);
    checked->SetBitmap(NamedImage("tips"));
    checked->SetCanChecked(true);
    checked->SetIsChecked(true);
    auto* dropDown = new TQXSpeedButton(&panel);
    dropDown->setGeometry(260, 10, 40, 24);
    dropDown->SetBitmap(NamedImage("winclose"));
    dropDown->SetArrowVisible(true);
    dropDown->SetBorderVisible(true);
    auto* group = new TQxButtonGroup(&panel);
    group->setGeometry(310, 10, 160, 24);
    group->SetButtonBitmapSize(12);
    group->SetItemCount(4);
    // The buttons are placed by hand at x 0, 24, 48 and 72, which needs the items that
    // SetItemCount has just made.
    for (size_t i = 0; i < group->Items().size(); ++i) {
        group->Items()[i]->move(int(i) * 24, 0);
        group->Items()[i]->SetGroupIndex(1);
        group->Items()[i]->SetBitmap(NamedImage("help"));
    }
    group->SetSelectedIndex(2);

    const QString captions = QStringLiteral("Page,Master,Library");
    // The bars are 300 wide, so three equal tabs take 100 pixels each. The samples at x + 50, 150
    // and 250 below rely on that to hit the tabs' middles.
    auto addBar = [&](TQxTabButtonBarStyle style, int y) {
        auto* bar = new TQxTabButtonBar(&panel);
        bar->setGeometry(10, y, 300, 28);
        bar->SetStyle(style);
        return bar;
    };
    TQxTabButtonBar* buttons = addBar(TQxTabButtonBarStyle::tsButton, 50);
    buttons->SetText(captions);
    buttons->SetSelectedIndex(1);
    TQxTabButtonBar* flat = addBar(TQxTabButtonBarStyle::tsFlat, 90);
    flat->SetText(captions);
    TQxTabButtonBar* old = addBar(TQxTabButtonBarStyle::tsOld, 130);
    old->SetText(QStringLiteral("Home,Products,Pricing,About us,Contact,Careers,Blog"));
    old->SetSelectedIndex(2);
    TQxTabButtonBar* oldFit = addBar(TQxTabButtonBarStyle::tsOld, 165);
    oldFit->SetText(captions);

    auto* search = new TQxSearchEdit(&panel);
    search->setGeometry(10, 205, 200, 24);
    search->SetPromptText(QStringLiteral("Search components"));
    search->SetDropItemWidth(220);
    // Four of the five names below contain the typed word if case is ignored, one more than the
    // list shows at a time.
    search->SetDropDownCount(3);
    search->SetNavigationBarMode(TNavigationBarMode::nbmUseBar);
    auto adapter = std::make_shared<TNamedAdapter>();
    for (const char* name : {"Button", "Icon Button", "Radio Button", "Label", "Toggle Button"})
        adapter->Entries.push_back(std::make_shared<TNamedEntry>(QString::fromLatin1(name), NamedImage("tips")));
    search->SetAdapter(adapter);
    panel.show();
    QTest::keyClicks(search, QStringLiteral("button"));
    // Typing alone is not enough under the manual clock; time has to pass for whatever the edit
    // has scheduled to run before Down is pressed.
    clock.Advance(10);
    QTest::keyClick(search, Qt::Key_Down);
    // Must stop the test on failure, because the popup is used below without a check.
    ASSERT_TRUE(search->IsDropDownOpen());

    QImage image(panel.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    panel.render(&image);
    {
        // The popup's picture is copied to the spot just under the edit, where the text check
        // looks for it. The inner block ends the painter before the image is saved and read.
        QPainter painter(&image);
        const QPoint below = search->mapTo(&panel, QPoint(0, search->height()));
        painter.drawImage(below, search->Popup()->grab().toImage());
    }
    TestSupport::SaveImageForReview(image, QStringLiteral("qxcoms_controls_panel"));
    const QRgb accent = QColor::fromRgba(0xFF41C7D6).rgb();
    // Alpha is forced to opaque so that only the colour itself is compared.
    const auto isAccent = [accent](QRgb p) { return (p | 0xFF000000) == accent; };
    // The accent colour shows on the selected segmented tab, and only there.
    EXPECT_EQ(image.pixel(buttons->x() + 150, buttons->y() + 6), accent);
    EXPECT_NE(image.pixel(buttons->x() + 50, buttons->y() + 6), accent);
    EXPECT_NE(image.pixel(buttons->x() + 250, buttons->y() + 6), accent);
    // The flat bar draws its base line in the accent colour and underlines
    // its first, selected tab more thickly, at the bottom.
    const auto tabArea = [&](int index) {
        const TQxTabButton* tab = flat->Items().at(size_t(index));
        // A tab's geometry is relative to its bar, so it is mapped through the bar to the panel,
        // whose coordinates are those of the image.
        return QRect(flat->mapTo(&panel, tab->geometry().topLeft()), tab->size());
    };
    const QRect underline = TestSupport::MatchingBounds(image, tabArea(0), isAccent);
    ASSERT_FALSE(underline.isNull());
    // QRect::bottom() is the last row inside the tab, so the accent pixels may begin at most four
    // rows above it.
    EXPECT_GE(underline.top(), tabArea(0).bottom() - 4);
    EXPECT_GE(underline.width(), tabArea(0).width() - 2);
    // For a tab 100 wide, a 4-pixel strip gives about 400 accent pixels and a 1-pixel line about
    // 100. The margin of half a width tells them apart without fixing exact counts.
    EXPECT_GT(TestSupport::MatchingCount(image, tabArea(0), isAccent),
              TestSupport::MatchingCount(image, tabArea(1), isAccent) + tabArea(0).width() / 2);
    // The drop-down under the search edit lists the three first matches, one
    // line of dark text each.
    const QRect list(search->mapTo(&panel, QPoint(0, search->height())), search->Popup()->size());
    const auto dark = [](QRgb p) { return qGray(p) < 128; };
    for (int row = 0; row < 3; ++row) {
        // Multiplying before dividing keeps the rounding from adding up: a height of 73 gives
        // bands starting at 0, 24 and 48.
        const QRect band(list.x(), list.y() + row * list.height() / 3, list.width(), list.height() / 3);
        EXPECT_GT(TestSupport::MatchingCount(image, band, dark), 20) << row;
    }
}

} // namespace
