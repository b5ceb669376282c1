// The icon side panel: the tag panel's layout, the pickers' lists, mouse and
// key handling, the zoomer's text, and a look at the whole panel.
#include "ui/iconpanel/FrameClassicIcons.h"
#include "TestPaths.h"
#include "ui/iconpanel/FrameIconPanel.h"
#include "ui/iconpanel/FrameVectorIcons.h"
#include "ui/iconpanel/UIconZoomer.h"
#include "ui/iconpanel/UVellIconTagPanel.h"
#include "model/icons/UIconManager.h"

#include "common/TestSupport.h"
#include "ui/controls/TQXListBox.h"
#include "ui/controls/TQXSpeedButton.h"
#include "base/texts/UMessageID.h"

#include <QPainter>
#include <QListWidgetItem>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Fills entries of the MessageTexts table, which outlives the single test. Call it before building
// a tag panel or an icon panel, so that captions created from the table have known words.
void SetPanelTexts()
{
    MessageTexts[MessageIndex(TVellMessageID::msgAll)] = "All";
    MessageTexts[MessageIndex(TVellMessageID::msgRecent)] = "Recent";
    MessageTexts[MessageIndex(TVellMessageID::msgIcon)] = "Icons";
    MessageTexts[MessageIndex(TVellMessageID::msgMainVectorIcon)] = "Vector";
    MessageTexts[MessageIndex(TVellMessageID::msgMainClassicIcon)] = "Classic";
    MessageTexts[MessageIndex(TVellMessageID::msgSearch)] = "Search";
}

// Tags titled by the icons given, each icon in its own group.
struct TTagFixture {
    // Owns the icons that Tags is loaded from. Each one has its own allocation, so the raw
    // pointers collected in the constructor stay valid when the vector grows. Declared before
    // Tags, it is destroyed after it.
    std::vector<std::unique_ptr<TVellSvgAsset>> Assets;
    TIconTags Tags;

    explicit TTagFixture(const QStringList& titles)
    {
        QList<TVellBaseIconAsset*> list;
        for (const QString& title : titles) {
            Assets.push_back(std::make_unique<TVellSvgAsset>(nullptr));
            Assets.back()->SetShowTags(title);
            list.append(Assets.back().get());
        }
        Tags.LoadTags(list, {});
    }
};

TEST(IconTagPanel, WrapsRowsAndPutsTheRestBehindTheMoreButton)
{
    SetPanelTexts();
    QStringList titles;
    // Titles run from T00 to T59. The zero padding keeps them equally long and makes text order
    // match number order, so T59 is last either way.
    for (int i = 0; i < 60; ++i)
        titles << QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
    TTagFixture fixture(titles);
    QWidget host;
    // Declared after the fixture and the host, the panel is destroyed first. It leaves its parent
    // before the host goes, so the host does not try to delete a stack object.
    TVellIconTagPanel panel(&host);
    panel.resize(200, 20);
    QList<TIconTagSource*> changes;
    panel.SetIconTags(&fixture.Tags);
    panel.SetOnTagChange([&](TIconTagSource* tag) { changes << tag; });

    // Collects distinct y positions, because the tags of one row share theirs.
    QSet<int> rows;
    for (TVellIconTag* tag : panel.TagList()) {
        rows.insert(tag->y());
        EXPECT_LE(tag->x() + tag->width(), 200);
    }
    // Rows lie 22 pixels apart, so the seventh and last one starts at 6 * 22 = 132.
    EXPECT_EQ(QSet<int>({0, 22, 44, 66, 88, 110, 132}), rows);
    ASSERT_NE(nullptr, panel.MoreButton());
    // The host is never shown, so isVisible() would be false for every child. isVisibleTo() tells
    // whether the button would appear if the host did.
    EXPECT_TRUE(panel.MoreButton()->isVisibleTo(&host));
    // The button closes the last row flush with the panel's right edge: 182 + 18 = 200.
    EXPECT_EQ(QRect(182, 132, 18, 20), panel.MoreButton()->geometry());
    const int shown = int(panel.TagList().size());
    // Each tag is either a button or a menu entry. The total comes from GetTags() and not from the
    // 60 titles, because the tag set adds entries of its own.
    EXPECT_EQ(fixture.Tags.GetTags().size() - shown, panel.OverflowMenu()->actions().size());
    // The height is the top of the last row plus 21, the height that a single row measures in the
    // next test.
    EXPECT_EQ(132 + 21, panel.MeasureHeight());
    // The All tag was checked before anybody listened.
    EXPECT_TRUE(panel.TagList()[0]->IsChecked());
    EXPECT_TRUE(changes.isEmpty());

    QAction* last = panel.OverflowMenu()->actions().last();
    panel.SelectMenuItem(last);
    // Stops the test here on a wrong count, since the next line reads changes[0].
    ASSERT_EQ(1, changes.size());
    EXPECT_EQ("T59", changes[0]->Title);
    for (TVellIconTag* tag : panel.TagList())
        EXPECT_FALSE(tag->IsChecked());

    // A click on a button selects it; a new layout selects it again.
    panel.TagList()[2]->SetIsChecked(true);
    EXPECT_EQ(changes.last(), panel.TagList()[2]->TagSource());
    panel.resize(400, 20);
    EXPECT_TRUE(panel.TagList()[2]->IsChecked());
    EXPECT_EQ(changes.last()->Title, panel.CurrentTagTitle());
}

TEST(IconTagPanel, WithRoomForAllTagsShowsNoMoreButton)
{
    SetPanelTexts();
    TTagFixture fixture({"Arrows", "Shapes"});
    QWidget host;
    TVellIconTagPanel panel(&host);
    panel.resize(300, 20);
    panel.SetIconTags(&fixture.Tags);
    // Two titles give four tags, since All and Recent are there as well.
    EXPECT_EQ(4, panel.TagList().size());
    // Both outcomes are accepted: a button that was never created and one that exists but is
    // hidden.
    EXPECT_TRUE(panel.MoreButton() == nullptr || !panel.MoreButton()->isVisibleTo(&host));
    EXPECT_EQ(21, panel.MeasureHeight());
}

TEST(IconZoomerText, ShowsAtMostFiveParts)
{
    QImage image(144, 100, QImage::Format_ARGB32_Premultiplied);
    // Draws the text and returns the indexes of the 14-pixel bands that hold at least one
    // non-white pixel. Seven bands cover 98 of the 100 rows, so a sixth part drawn below the fifth
    // would be noticed.
    auto inkRows = [&](const QString& text) {
        // The image is shared by all calls, so ink from the previous text has to be wiped first.
        image.fill(Qt::white);
        QPainter p(&image);
        DrawZoomerText(p, QPointF(0, 0), text);
        p.end();
        QList<int> rows;
        for (int line = 0; line < 7; ++line) {
            bool ink = false;
            for (int y = line * 14; y < line * 14 + 14 && y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink = ink || image.pixel(x, y) != 0xFFFFFFFFu;
            if (ink)
                rows << line;
        }
        return rows;
    };
    // Six parts go in and only bands 0 to 4 have ink, so the sixth part is not drawn in a band of
    // its own.
    EXPECT_EQ(QList<int>({0, 1, 2, 3, 4}), inkRows("a,b,c,d,e,f"));
    EXPECT_EQ(QList<int>({0}), inkRows("single"));
    EXPECT_TRUE(inkRows("").isEmpty());
}

TEST(IconPickers, ColumnCountFollowsTheListWidth)
{
    EXPECT_EQ(6, TIconPickerBase::ColumnCount(400));
    // Even a very narrow list keeps one column; the count does not drop to zero.
    EXPECT_EQ(1, TIconPickerBase::ColumnCount(79));
}

class IconPanelTest : public ::testing::Test {
protected:
    // The order matters. Texts and the panel factory are in place before the manager creates its
    // panel, and the panel exists before it is fetched. The event handlers come last, so the lists
    // record only what a test itself causes.
    void SetUp() override
    {
        SetPanelTexts();
        RegisterIconPanelFactory();
        manager = std::make_unique<TIconManager>(QStringLiteral(PLV_ICONS_FOLDER), TestSupport::NewTempFolder());
        manager->LoadLibrary("English");
        host.resize(280, 640);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        manager->CreateLibPanel(&host);
        host.show();
        manager->BuildLibrary();
        panel = dynamic_cast<TFrame_IconPanel*>(manager->Panel());
        manager->Event().OnStartDragEvent = [this](QObject*, TVellBaseIconAsset* a) { started << a; };
        manager->Event().OnEndDragEvent = [this](QObject*, TVellBaseIconAsset* a) { ended << a; };
        manager->Event().OnSearchEvent = [this](TVellBaseIconAsset* a) { picked << a; };
    }
    // Members are destroyed in reverse order, which would take the host before the manager.
    // Resetting here lets the manager go while the host widget still exists.
    void TearDown() override { manager.reset(); }

    std::unique_ptr<TIconManager> manager;
    QWidget host;
    // Not owned. It is the frame found during SetUp, so a test that makes the manager rebuild its
    // panel has to ask for the new one.
    TFrame_IconPanel* panel = nullptr;
    // Icons in the order the events reported them. An entry in ended can be null, which means the
    // drag ended without an icon.
    QList<TVellBaseIconAsset*> started, ended, picked;
};

TEST_F(IconPanelTest, SwitchingPickersFillsEachListWhenShown)
{
    ASSERT_NE(nullptr, panel);
    TFrame_VectorIcons* vector = panel->VectorIcons();
    EXPECT_EQ(TVellIconLibraryType::iltVectorIcon, panel->LibraryType());
    EXPECT_EQ(manager->SvgLibrary()->GetAllAssets().size(), vector->AllList()->count());
    // The icon the user picked stays picked: the list is not filled again.
    ASSERT_GT(vector->AllList()->count(), 2);
    vector->AllList()->setCurrentRow(2);
    QListWidgetItem* picked = vector->AllList()->currentItem();
    // The classic list stays empty until its picker is first shown.
    EXPECT_EQ(0, panel->ClassicIcons()->List()->count());

    panel->ClassicItem()->trigger();
    EXPECT_EQ(TVellIconLibraryType::iltClassicIcon, panel->LibraryType());
    EXPECT_EQ(manager->IconLibrary()->GetAllAssets().size(), panel->ClassicIcons()->List()->count());
    EXPECT_TRUE(panel->ClassicItem()->isChecked());
    EXPECT_FALSE(panel->VectorItem()->isChecked());
    panel->VectorItem()->trigger();
    // Comparing item pointers as well as rows shows that the list was left alone: refilling it
    // would have created new items.
    EXPECT_EQ(vector->AllList()->currentItem(), picked);
    EXPECT_EQ(vector->AllList()->currentRow(), 2);
    EXPECT_TRUE(vector->AllList()->isVisibleTo(panel));

    // A tag of its own goes to the third list.
    TIconTagSource* arrows = nullptr;
    for (TIconTagSource* tag : manager->SvgLibrary()->GetIconTags()->GetTags())
        if (tag->Title == "Arrows")
            arrows = tag;
    ASSERT_NE(nullptr, arrows);
    // Setting the current tag comes first, because BuildLibrary then fills the list that belongs
    // to that tag.
    manager->SvgLibrary()->GetIconTags()->SetCurrent(arrows);
    vector->BuildLibrary();
    EXPECT_EQ(vector->TagList(), vector->TargetList());
    EXPECT_EQ(arrows->List().size(), vector->TagList()->count());
    EXPECT_FALSE(vector->AllList()->isVisibleTo(panel));
}

TEST_F(IconPanelTest, AClickEndsTheDragWithItsIconAndAMoveWithNone)
{
    TQXListBox* list = panel->VectorIcons()->AllList();
    list->SetAllowDrag(false);
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    // No move event is sent, so the distance between press and release decides. Three pixels still
    // count as a click and five as a move.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at + QPoint(3, 0));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at + QPoint(5, 0));
    TVellBaseIconAsset* first = TIconPickerBase::ItemAsset(list->item(0));
    // Both presses report the icon under the mouse as started, whatever the release turns out to
    // be.
    EXPECT_EQ(QList<TVellBaseIconAsset*>({first, first}), started);
    EXPECT_EQ(QList<TVellBaseIconAsset*>({first, nullptr}), ended);
}

TEST_F(IconPanelTest, EnterPicksTheSelectedIconOnly)
{
    panel->SwitchTo(TVellIconLibraryType::iltClassicIcon);
    TQXListBox* list = panel->ClassicIcons()->List();
    // With no current item, Enter must not report a pick, not even a null one.
    list->setCurrentItem(nullptr);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(picked.isEmpty());
    list->setCurrentRow(3);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(QList<TVellBaseIconAsset*>({TIconPickerBase::ItemAsset(list->item(3))}), picked);
}

TEST_F(IconPanelTest, SearchPickOfABitmapIconOutsideTheTagSelectsNothing)
{
    panel->SwitchTo(TVellIconLibraryType::iltClassicIcon);
    TFrame_ClassicIcons* classic = panel->ClassicIcons();
    auto tags = manager->IconLibrary()->GetIconTags();
    tags->SetCurrent(tags->GetRecent());
    classic->BuildLibrary();
    // No icon has been used in this fresh setup, so the Recent tag is empty and the searched icon
    // cannot be in the list.
    EXPECT_EQ(0, classic->List()->count());
    TVellIconAsset* glass = manager->FindPngAsset("glass.png");
    classic->SearchResult(std::make_shared<TIconSearchData>(glass, true));
    // The pick is still reported although no list item stands for the icon.
    EXPECT_EQ(QList<TVellBaseIconAsset*>({glass}), picked);
    EXPECT_EQ(nullptr, classic->List()->currentItem());
}

TEST_F(IconPanelTest, LanguageNotificationRebuildsThePanelOnTheVectorPicker)
{
    panel->SwitchTo(TVellIconLibraryType::iltClassicIcon);
    Rtl::TMessage message;
    manager->LoadLibrary(QString()); // what the notification reloads for
    manager->DoObserverNotify(message);
    // Asks the manager again, because the panel member was fetched before the rebuild.
    auto* fresh = dynamic_cast<TFrame_IconPanel*>(manager->Panel());
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(TVellIconLibraryType::iltVectorIcon, fresh->LibraryType());
}

TEST_F(IconPanelTest, ThePanelShowsGlyphsAndTags)
{
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage shot = host.grab().toImage();
    // Saved before the check, so the path can be named in the failure message.
    const QString path = TestSupport::SaveImageForReview(shot, "icon_panel");
    ASSERT_FALSE(shot.isNull()) << qPrintable(path);
    // Dark glyph pixels in the list area, below the header, search box and tags.
    TQXListBox* list = panel->VectorIcons()->AllList();
    // The list's rectangle is moved into host coordinates, because the shot shows the whole host.
    const QRect area(list->mapTo(&host, QPoint(0, 0)), list->size());
    int ink = 0;
    // Every second pixel in both directions is sampled, about a quarter of the area. Each one
    // darker than gray 100 adds one to the count.
    for (int y = area.top(); y < area.bottom(); y += 2)
        for (int x = area.left(); x < area.right(); x += 2)
            ink += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(ink, 200);
    EXPECT_GE(panel->VectorIcons()->TagPanel()->TagList().size(), 3);
}

} // namespace

#include "ui/iconpanel/UImageBlinker.h"
#include "platform/rtl/TScheduler.h"

namespace {

// The button side of a blink: whether its image shows now.
class TBlinkTarget : public IImageBlinkTarget {
public:
    void ShowBlinkImage(bool shown) override { Shown = shown; }
    // Starts as shown, so the first false can only come from the blinker.
    bool Shown = true;
};

TEST(ImageBlinker, BlinksEveryIntervalAndStopsWithTheImageShown)
{
    // Time moves only through Advance, so the test needs no real waiting.
    Rtl::TManualClockScope clock;
    TBlinkTarget button;
    TImageBlinker blinker(button);
    blinker.Play();
    // Two running blinks would flip the image twice in the same 600 step and leave it shown, which
    // the check after the first Advance would catch.
    blinker.Play(); // one blink running, not two
    clock.Advance(600);
    EXPECT_FALSE(button.Shown);
    // A new image while hidden shows at once; the next step hides it.
    blinker.ShowNow();
    EXPECT_TRUE(button.Shown);
    clock.Advance(600);
    EXPECT_FALSE(button.Shown);
    clock.Advance(600);
    EXPECT_TRUE(button.Shown);
    // This step hides the image again, so Stop has to bring it back itself.
    clock.Advance(600);
    blinker.Stop();
    EXPECT_TRUE(button.Shown);
    EXPECT_FALSE(blinker.IsPlay());
    clock.Advance(1200);
    EXPECT_TRUE(button.Shown);
}

} // namespace
