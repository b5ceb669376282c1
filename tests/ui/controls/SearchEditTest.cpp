/*
 * Drives the search field with synthetic keys and clicks while a manual clock decides when the
 * delayed search runs. Typed text leads to a search 10 ms after the last key; the search reads the
 * entries through the adapter, and its hits fill a paged drop-down below the field. The fixture
 * shares the field, the adapter and the list of chosen names, so a test first calls UseEntries,
 * then Type, and then looks at results, pages and selection. Choosing a row, pressing outside or
 * pressing Escape closes the drop-down and drops the results.
 */
#include "ui/controls/QxSearchEdit.h"

#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

namespace {

// The name serves as both match text and display text and keeps its capitals, so a hit for a query
// in other case shows that the search itself ignores case.
class TEntry : public ISearchData {
public:
    explicit TEntry(const QString& name) : FName(name) {}
    QString GetMatchContent() const override { return FName; }
    QString GetDisplayName() const override { return FName; }
    QString GetKey() const override { return FName.toLower(); }
    QImage GetBitmap() const override { return {}; }

private:
    QString FName;
};

class TListAdapter : public ISearchDataAdapter {
public:
    explicit TListAdapter(const QStringList& names)
    {
        // An empty name becomes a null entry, which lets a test put a gap in the list that the
        // search has to skip.
        for (const QString& name : names)
            FEntries.push_back(name.isEmpty() ? nullptr : std::make_shared<TEntry>(name));
    }
    int GetCount() const override
    {
        ++Counted;
        return int(FEntries.size());
    }
    // The index is not checked, so it must lie between 0 and GetCount() - 1, and the result may be
    // null.
    ISearchDataPtr GetItem(int index) const override { return FEntries[size_t(index)]; }
    // Tests read this as the number of searches, which holds only while a search asks for the
    // count exactly once. It is mutable because GetCount is const.
    mutable int Counted = 0;

private:
    std::vector<ISearchDataPtr> FEntries;
};

// Numbers are padded to two digits, so a count of 25 gives "Item 00" to "Item 24", and the query
// "item" hits them all.
QStringList NumberedItems(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

struct SearchEditTest : testing::Test {
    // Declared before the widgets so that manual time is in force when they are built and still is
    // when they are destroyed.
    Rtl::TManualClockScope clock;
    QWidget host;
    // Owned by host as its child, so it is not deleted here.
    TQxSearchEdit* edit = new TQxSearchEdit(&host);
    std::shared_ptr<TListAdapter> adapter;
    std::vector<QString> chosen;

    SearchEditTest()
    {
        host.resize(400, 60);
        edit->setGeometry(10, 10, 200, 24);
        // Stores the name and not the entry, so the check still works after the drop-down has
        // closed and its results are gone.
        edit->SetOnSearchResult([this](const ISearchDataPtr& data) { chosen.push_back(data->GetDisplayName()); });
        host.show();
    }

    // The fixture keeps its own reference to the adapter, through which tests read Counted after
    // handing it to the field.
    void UseEntries(const QStringList& names)
    {
        adapter = std::make_shared<TListAdapter>(names);
        edit->SetAdapter(adapter);
    }

    // Advances by exactly the search delay, so a search started by the last key has run when this
    // returns.
    void Type(const QString& text)
    {
        QTest::keyClicks(edit, text);
        clock.Advance(10);
    }

    QStringList Results() const
    {
        QStringList names;
        for (const ISearchDataPtr& data : edit->SearchResults())
            names << data->GetDisplayName();
        return names;
    }

    // Gives an empty text when the list has no item for the current index.
    QString SelectedRowText() const
    {
        TSearchListViewItem* row = edit->ListView()->GetItem(edit->ListView()->ItemIndex());
        return row ? row->Text() : QString();
    }
};

TEST_F(SearchEditTest, BurstOfTypingSearchesOnceAfterTenMilliseconds)
{
    UseEntries({QStringLiteral("Button"), QString(), QStringLiteral("Icon Button"), QStringLiteral("Label")});
    // One row per page turns the two expected hits into two pages.
    edit->SetDropDownCount(1);
    // The spaces and capitals must not matter: "but" is found in "Button" and "Icon Button", while
    // the null entry and "Label" drop out. All five keys fall on the same clock time, so 9 ms
    // later nothing has run, and the tenth millisecond brings a single search.
    QTest::keyClicks(edit, QStringLiteral(" BUT "));
    clock.Advance(9);
    EXPECT_EQ(adapter->Counted, 0);
    EXPECT_FALSE(edit->IsDropDownOpen());
    clock.Advance(1);
    EXPECT_EQ(adapter->Counted, 1);
    EXPECT_EQ(Results(), QStringList({QStringLiteral("Button"), QStringLiteral("Icon Button")}));
    EXPECT_EQ(edit->TotalNumberPages(), 2);
    EXPECT_EQ(edit->CurrentShowIndex(), 0);
    EXPECT_TRUE(edit->IsDropDownOpen());
    EXPECT_EQ(edit->ListView()->ShowCount(), 1);
    EXPECT_EQ(SelectedRowText(), QStringLiteral("Button"));
    EXPECT_TRUE(edit->NextButton()->isEnabled());
    EXPECT_FALSE(edit->PreviousButton()->isEnabled());
}

TEST_F(SearchEditTest, QueryWithoutHitsClosesDropDown)
{
    UseEntries({QStringLiteral("Button"), QStringLiteral("Label")});
    // "b" hits both names, since "Label" contains it too. The second key makes the query "bx",
    // which hits neither.
    Type(QStringLiteral("b"));
    ASSERT_TRUE(edit->IsDropDownOpen());
    Type(QStringLiteral("x"));
    EXPECT_FALSE(edit->IsDropDownOpen());
    EXPECT_TRUE(edit->SearchResults().empty());
    EXPECT_EQ(edit->CurrentShowIndex(), -1);
}

TEST_F(SearchEditTest, PressOutsideClosesDropDown)
{
    UseEntries({QStringLiteral("Button")});
    Type(QStringLiteral("b"));
    // y 60 is below the only row, which is 22 pixels high, so this press chooses nothing and tests
    // just the rule for closing.
    QTest::mouseClick(edit->ListView(), Qt::LeftButton, {}, QPoint(5, 60));
    EXPECT_TRUE(edit->IsDropDownOpen()) << "a press inside the drop-down keeps it";
    // The field covers x 10 to 209 and y 10 to 33, so (300,40) meets the bare host.
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(300, 40));
    EXPECT_FALSE(edit->IsDropDownOpen());
    EXPECT_TRUE(edit->SearchResults().empty());
}

TEST_F(SearchEditTest, ModifiersAndNavigationKeysStartNoSearch)
{
    UseEntries({QStringLiteral("Button")});
    QTest::keyClick(edit, Qt::Key_B, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Home);
    // Five times the delay, so a search started by one of these keys would have been counted by
    // now.
    clock.Advance(50);
    EXPECT_EQ(adapter->Counted, 0);
    // Puts the cursor back at the end after Home, so the next letter is appended.
    QTest::keyClick(edit, Qt::Key_End);
    Type(QStringLiteral("u"));
    EXPECT_EQ(adapter->Counted, 1);
    EXPECT_TRUE(edit->IsDropDownOpen());
}

TEST_F(SearchEditTest, WithoutAdapterTypingNeverSearches)
{
    Type(QStringLiteral("button"));
    EXPECT_FALSE(edit->IsDropDownOpen());
    // Nothing is left waiting in the scheduler either, so typing without an adapter leaves no task
    // behind.
    EXPECT_FALSE(Rtl::TScheduler::Instance().NextDueMs().has_value());
}

TEST_F(SearchEditTest, EnterChoosesFirstRowWhenNoneIsSelected)
{
    UseEntries({QStringLiteral("Button"), QStringLiteral("Icon Button")});
    Type(QStringLiteral("button"));
    // A search selects the first row by itself, so the selection has to be removed by hand to
    // reach this case.
    edit->ListView()->SetItemIndex(-1);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("Button")});
    EXPECT_FALSE(edit->IsDropDownOpen());
    EXPECT_TRUE(edit->SearchResults().empty());
}

TEST_F(SearchEditTest, ArrowsAndPageKeysWalkThePages)
{
    // With ten rows to a page, 25 entries make pages of 10, 10 and 5.
    UseEntries(NumberedItems(25));
    Type(QStringLiteral("item"));
    ASSERT_EQ(edit->TotalNumberPages(), 3);
    // Row 0 is selected from the start, so nine steps reach row 9, the last of the first page.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->ListView()->ItemIndex(), 9);
    EXPECT_EQ(edit->text(), QStringLiteral("Item 09"));

    // One step beyond the last row turns the page and goes on at its first row: entry 10 of the
    // whole list.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->CurrentShowIndex(), 1);
    EXPECT_EQ(edit->ListView()->ItemIndex(), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("Item 10"));
    EXPECT_EQ(adapter->Counted, 1) << "putting a row's text into the field starts no search";

    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_EQ(edit->CurrentShowIndex(), 2);
    EXPECT_EQ(edit->ListView()->ShowCount(), 5);
    // The list keeps its row objects when a page is short and hides those not in use, so item 5
    // exists but does not show.
    EXPECT_TRUE(edit->ListView()->GetItem(5)->isHidden());
    EXPECT_FALSE(edit->NextButton()->isEnabled());
    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_EQ(edit->CurrentShowIndex(), 2) << "paging past the end keeps the last page";
    EXPECT_TRUE(edit->IsDropDownOpen());

    // Going up from the first row of the last page lands on the last row of the page before: 1 *
    // 10 + 9 = 19.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->CurrentShowIndex(), 1);
    EXPECT_EQ(SelectedRowText(), QStringLiteral("Item 19"));
    EXPECT_EQ(edit->text(), QStringLiteral("Item 19"));
    EXPECT_EQ(edit->ListView()->SelectionRect(), QRect(0, 9 * 22, edit->ListView()->width(), 22));

    QTest::keyClick(edit, Qt::Key_PageUp);
    EXPECT_EQ(edit->CurrentShowIndex(), 0);
    // Chooses "Item 00", which shows that paging back selected the first row and did not keep row
    // 9.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("Item 00")});

    // The field still holds text from the walk above; without clearing it, "0" would be added to
    // that text.
    edit->clear();
    Type(QStringLiteral("0"));
    ASSERT_TRUE(edit->IsDropDownOpen());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->IsDropDownOpen());
    EXPECT_EQ(edit->TotalNumberPages(), 0);
}

TEST_F(SearchEditTest, ClickOnRowChoosesItsEntry)
{
    UseEntries({QStringLiteral("Button"), QStringLiteral("Icon Button")});
    int styled = 0;
    // Called once for each row filled, so two hits give two calls.
    edit->SetOnDropItemApplyStyle([&](TSearchListViewItem*, const ISearchDataPtr&) { ++styled; });
    Type(QStringLiteral("button"));
    EXPECT_EQ(styled, 2);
    QTest::mouseClick(edit->ListView()->GetItem(1), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("Icon Button")});
    EXPECT_FALSE(edit->IsDropDownOpen());
}

TEST_F(SearchEditTest, FocusClearsPreviousQuery)
{
    edit->SetPromptText(QStringLiteral("Search"));
    edit->setText(QStringLiteral("old query"));
    // The event is sent directly, so the test does not depend on the window system making the
    // window active.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Search"));
}

TEST_F(SearchEditTest, DropDownSizeAndPageBarFollowWidth)
{
    UseEntries(NumberedItems(3));
    Type(QStringLiteral("item"));
    // The width stays 350 although the field is 200 wide. The height is three rows of 22 plus 2,
    // which is 68.
    EXPECT_EQ(edit->Popup()->size(), QSize(350, 2 + 3 * 22)) << "fixed width, rows in use only";
    edit->CloseDropDown();

    edit->SetNavigationBarMode(TNavigationBarMode::nbmUseBar);
    edit->SetDropSizeMode(TDropSizeMode::ddmFllowParentSize);
    edit->resize(150, 24);
    edit->clear();
    Type(QStringLiteral("item"));
    ASSERT_TRUE(edit->IsDropDownOpen());
    // The width now follows the field. The height is 2 + 50 + 220 = 272, although only three rows
    // are filled.
    EXPECT_EQ(edit->Popup()->size(), QSize(150, 2 + 50 + 10 * 22)) << "the bar keeps room for a full page";
    EXPECT_FALSE(edit->NavigationBar()->isHidden());
    EXPECT_EQ(edit->PreviousButton()->size(), QSize(40, 20));
    EXPECT_EQ(edit->PageToolbar()->width(), 90);
    edit->CloseDropDown();

    // At 110 pixels the field is too narrow for the page bar, which is hidden while the drop-down
    // itself still opens.
    edit->resize(110, 24);
    edit->clear();
    Type(QStringLiteral("item"));
    ASSERT_TRUE(edit->IsDropDownOpen());
    EXPECT_TRUE(edit->NavigationBar()->isHidden());
    edit->resize(200, 24);
    // The added space does not change what is searched for, but it starts a new search, and that
    // lays out the drop-down for the new width. The buttons grow from 40 by 20 to 60 by 30.
    Type(QStringLiteral(" "));
    EXPECT_FALSE(edit->NavigationBar()->isHidden());
    EXPECT_EQ(edit->PreviousButton()->size(), QSize(60, 30));
}

TEST_F(SearchEditTest, UnknownDropSizeModeIsAnError)
{
    UseEntries({QStringLiteral("Button")});
    edit->setText(QStringLiteral("b"));
    edit->SetDropSizeMode(TDropSizeMode(5));
    try {
        // Called directly and not through the clock, so the exception arrives in this try block.
        edit->Search();
        FAIL() << "expected an error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Error.");
    }
}

TEST(SearchListViewItemTest, SearchModeShowsImageOrGlyph)
{
    TSearchListView list;
    // Rows exist only after this call, so it has to come before GetItem.
    list.SetCreateItemCount(1);
    TSearchListViewItem* row = list.GetItem(0);
    row->SetSearchMode(TSearchMode::siFontIcon);
    EXPECT_TRUE(row->IsGlyphShown());
    EXPECT_FALSE(row->IsImageShown());
    row->SetSearchMode(TSearchMode::siNone);
    EXPECT_FALSE(row->IsGlyphShown() || row->IsImageShown());
    // A value outside the enumeration throws; it is not treated like siNone, which merely hides
    // both.
    EXPECT_THROW(row->SetSearchMode(TSearchMode(7)), std::out_of_range);
}

} // namespace
