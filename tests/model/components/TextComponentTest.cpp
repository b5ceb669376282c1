/*
 * Checks what text components share: fallback texts, fonts, alignment, automatic size, item links
 * and XML storage. The small kinds publish different properties, since the base class acts on what
 * a kind publishes, and the label kind records its hook calls so that a test can tell a call from
 * a changed value. Components are created under one root on a fake layer, which records what the
 * inspector is told. Derived fixtures add a model catalogue, titled links and entries, or reading
 * back from an element. The catalogue and the interactions factory are global, so fixtures and
 * tests that change them put them back.
 */
#include "ComFakeLinks.h"
#include "ComTestKinds.h"
#include "common/ComPlacement.h"

#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellTextComponent.h"
#include "platform/fmx/TCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ComTest;

namespace TextTest {

// A label-like kind: publishes what a label's panel shows and sizes itself
// to its text when automatic size is on.
class TTestLabel : public TVellTextComponent, public IAutoResetPositionCom {
    // The published names steer the base class. SelectedIndex makes a text set refresh the panel,
    // LineSpacingMultiple makes measuring work out a line distance, and Text instead of
    // MultilineText makes this a one-line input. The IAutoResetPositionCom base lets automatic
    // size move the component to keep its aligned edge.
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TRange* LineSpacingMultiple READ LineSpacingMultiple WRITE SetLineSpacingMultiple)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)

public:
    using TVellTextComponent::TVellTextComponent;

    // When set, automatic size takes this size instead of the text's.
    QSizeF ForcedSize;
    // Counts from creation on, so tests that compare calls take the value first and look at the
    // difference.
    int TextChangedCalls = 0;
    QStringList ItemsChanged;
    QList<int> SelectedChanged;
    int HAlignChanged = 0;
    int ColorChanged = 0;

protected:
    void DoTextChanged() override
    {
        // Counted before the check for automatic size, so the calls show up for labels of fixed
        // size too.
        ++TextChangedCalls;
        if (!IsAutoSize())
            return;
        // A default QSizeF is invalid, so the text is measured until a test sets a size. The
        // result is rounded up so that the text fits: "Hello" at 12 px is 30.4 wide and gives 31,
        // plus the padding on both sides.
        const QSizeF size = ForcedSize.isValid() ? ForcedSize : TextSizeOf(FText);
        SetSize(QSizeF(std::ceil(size.width()) + 2 * FTextPadding, std::ceil(size.height()) + 2 * FTextPadding));
    }
    void DoTextItemsChanged(const QString& value) override { ItemsChanged << value; }
    void DoSelectedIndexChanged(int index) override { SelectedChanged << index; }
    void DoTextHAlignChanged() override { ++HAlignChanged; }
    void DoTextColorChanged() override { ++ColorChanged; }
    // Writes the field directly, so the sample does not pass through the text hooks as a set value
    // would.
    void InitDefaultText() override { FText = QStringLiteral("Sample"); }

public:
    // The size the text takes on one line with the kind's font.
    QSizeF TextSizeOf(const QString& text) const
    {
        // The huge area and the switched-off wrapping leave only the breaks in the text itself to
        // start a new line.
        return Fmx::TCanvas::MeasureText(TextFont(), QRectF(0, 0, 100000, 100000), text, false, {},
                                         Fmx::TTextAlign::Leading, Fmx::TTextAlign::Leading)
                .size();
    }
};

// A kind with a multi-line text, as the text area.
class TTestMemo : public TVellTextComponent {
    // The counterpart to the label: the same setter is published as MultilineText, line spacing is
    // not published, and the marker for moving with automatic size is missing.
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QString MultilineText READ MultiLineText WRITE SetText)
public:
    using TVellTextComponent::TVellTextComponent;
};

// A layer that is no page worker: preview, export, snapshots.
class TExportLayer : public TFakePageLayer {
public:
    // Without a page worker a component counts as being away from the editor and puts off its
    // measuring until it is drawn.
    IVellPageWorker* GetPageWorker() override { return nullptr; }
};

// A page document with its own text defaults.
class TPageWithFonts : public TFakePageLayer, public IVellPageTextDefaults {
public:
    // 0 means that the page gives no size, and the platform's default is used instead.
    int FontSize = 0;
    QString Family;
    int PageDefaultFontSize() const override { return FontSize; }
    QString PageDefaultFontFamily() const override { return Family; }
};

// The model manager is global and other tests switch its skin, so the skin is set again before
// each test.
class TextComponentTest : public ::testing::Test {
protected:
    // The sketch skin without a catalogue: no family is installed, so the
    // canvas's own family is used.
    void SetUp() override { ComModelManager().Init(TVellComponentSkinType::McNone); }

    // Declared before root on purpose: members are destroyed in reverse order, so the components
    // go while their layer still exists.
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);

    // Creates a component under root, so tests hold plain pointers that end with root. Without a
    // layer argument the fixture's own layer is used.
    template <class T = TTestLabel>
    T* New(IPageWorkerLayer* onLayer = nullptr, const QString& typeID = QStringLiteral("Label"))
    {
        return TestSupport::CreateCom<T>(root.get(), typeID, onLayer ? onLayer : &layer, -1);
    }
};

TEST_F(TextComponentTest, EmptyTextFallsBackToTypeIDFirstAndToTheSampleLater)
{
    auto* label = New(nullptr, QStringLiteral("NoModelKind"));
    // Created without a catalogue entry: the first (empty) text set gave the type ID.
    EXPECT_EQ("NoModelKind", label->Text());
    // Creation has already made one text set. That count is how the first empty text, which gives
    // the type ID, differs from a later one, which gives the sample.
    EXPECT_EQ(1, label->CountOfSetText());
    label->SetText("Hello");
    EXPECT_EQ("Hello", label->Text());
    label->SetText("");
    EXPECT_EQ("Sample", label->Text());
    // The hook sees the value as set, not as stored.
    EXPECT_EQ(QStringList({"Hello", ""}), label->ItemsChanged);
    // Publishing SelectedIndex makes every text set refresh it in the panel.
    EXPECT_EQ(2, layer.Notified.count("SelectedIndex"));
}

// A catalogue of two text kinds.
class TextCatalogueTest : public TextComponentTest {
protected:
    void SetUp() override
    {
        TextComponentTest::SetUp();
        ComModelManager().Init(TVellComponentSkinType::McWireframe);
        ASSERT_TRUE(ComModelManager().LoadFromText(R"({"comModels":[
            {"ID":"Label","textColor":"336699","textAlpha":0.5},
            {"ID":"List","isParseText":true}]})"));
    }
    // The components point into the catalogue, so they are destroyed before it is cleared. The
    // skin is then put back for whatever test runs next.
    void TearDown() override
    {
        root.reset();
        ComModelManager().Clear();
        ComModelManager().Init(TVellComponentSkinType::McNone);
    }
};

TEST_F(TextCatalogueTest, CatalogueGivesTextColourParseFlagAndTypeIDAsText)
{
    auto* label = New();
    EXPECT_EQ("Label", label->Text());
    // Alpha 0.5 is 127.5, rounded to the even 128.
    EXPECT_EQ(0x80336699u, label->TextColor());
    // The Label entry does not name the flag, so it reads as false, while the List entry turns it
    // on.
    EXPECT_FALSE(label->IsParseText());
    EXPECT_TRUE(New(nullptr, QStringLiteral("List"))->IsParseText());
    EXPECT_TRUE(label->TextWordwrap());
    EXPECT_TRUE(label->UseDefaultFamily());
    EXPECT_TRUE(label->UseDefaultTextSize());
    EXPECT_EQ(14, label->TextSize()); // mobile page
}

TEST_F(TextComponentTest, PageDefaultsGiveSizeAndFamily)
{
    TPageWithFonts page;
    page.FontSize = 17;
    page.Family = QStringLiteral("DejaVu Serif");
    auto* label = New(&page);
    EXPECT_EQ(17, label->TextSize());
    EXPECT_EQ("DejaVu Serif", label->TextFontFamily());
    EXPECT_TRUE(label->UseDefaultFamily());
    // A page without a size keeps the platform's.
    page.FontSize = 0;
    // The platform is read when a component is created, so it has to be set before the second
    // label is made. Desktop gives 12 where the mobile page gave 14.
    page.Platform = TVellPlatform::MtDesktop;
    EXPECT_EQ(12, New(&page)->TextSize());
}

TEST_F(TextComponentTest, SelectedIndexIsPulledBackToTheItems)
{
    // An index past the end goes to the last item: with 3 items, 5 becomes 2, and the hook gets
    // the 2. Without items it becomes -1. A negative index such as -3 is stored as it is. The hook
    // stays silent in both negative cases.
    struct {
        int Items;
        int Set;
        int Stored;
        QList<int> Hook;
    } cases[] = {{3, 5, 2, {2}}, {3, 1, 1, {1}}, {0, 5, -1, {}}, {3, -3, -3, {}}};
    for (const auto& c : cases) {
        auto* label = New();
        QStringList items;
        for (int i = 0; i < c.Items; ++i)
            items << QString::number(i);
        label->SetItems(items);
        label->SetSelectedIndex(c.Set);
        EXPECT_EQ(c.Stored, label->SelectedIndex()) << c.Items << " " << c.Set;
        EXPECT_EQ(c.Hook, label->SelectedChanged) << c.Items << " " << c.Set;
    }
}

TEST_F(TextComponentTest, SplitTextLinesAndBlankText)
{
    // The text is changed in place. Empty lines are dropped, also at the start and the end, and a
    // lone line feed comes out as a carriage return with line feed.
    QString text = "a\r\n\r\nb";
    TVellTextComponent::SplitTextLines(text);
    EXPECT_EQ("a\r\nb", text);
    text = "\r\none\n\ntwo\r\n";
    TVellTextComponent::SplitTextLines(text);
    EXPECT_EQ("one\r\ntwo", text);

    // Breaks, spaces, tabs and the ideographic space U+3000 all count as blank. One other
    // character anywhere makes the text not blank.
    struct {
        QString Text;
        bool Blank;
    } cases[] = {{"", true},
                 {"\r\n\r\n", true},
                 {QString("\r\n") + QChar(0x3000) + " \t", true},
                 {QString(QChar(0x3000)) + "x", false},
                 {" a ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Blank, TVellTextComponent::IsBlankText(c.Text)) << qPrintable(c.Text);
}

TEST_F(TextComponentTest, AutoSizeKeepsTheAlignedEdge)
{
    // Moved is the part of the size difference that the position takes up. From 100 x 20 to 60 x
    // 18, right and bottom take all of it (40, 2), left and top nothing, and the centre half (20,
    // 1).
    struct {
        THoriAlign H;
        TVertAlign V;
        QSizeF NewSize;
        QPointF Moved;
    } cases[] = {
        {THoriAlign::HaRight, TVertAlign::VaBottom, {60, 18}, {40, 2}},
        {THoriAlign::HaLeft, TVertAlign::VaTop, {60, 18}, {0, 0}},
        {THoriAlign::HaCenter, TVertAlign::VaMiddle, {60, 18}, {20, 1}},
        // Half of 41 is 20.5 and of 3 is 1.5: halves go to the even neighbour.
        {THoriAlign::HaCenter, TVertAlign::VaMiddle, {59, 17}, {20, 2}},
    };
    for (const auto& c : cases) {
        auto* label = New();
        label->SetTextHAlign(c.H);
        label->SetTextVAlign(c.V);
        label->SetBounds(100, 50, 100, 20);
        // Has to be set before automatic size is turned on, because turning it on resizes the
        // label at once.
        label->ForcedSize = c.NewSize;
        label->SetIsAutoSize(true);
        EXPECT_EQ(c.NewSize, label->Size());
        EXPECT_EQ(QPointF(100, 50) + c.Moved, label->Position()) << int(c.H) << " " << c.NewSize.width();
    }
}

TEST_F(TextComponentTest, KindsWithoutTheMarkerDoNotMove)
{
    // The memo lacks the IAutoResetPositionCom marker, so its position stays even though it is
    // aligned right, where a label would move when its width changed.
    auto* memo = New<TTestMemo>();
    memo->SetTextHAlign(THoriAlign::HaRight);
    memo->SetBounds(100, 50, 100, 20);
    memo->SetIsAutoSize(true);
    EXPECT_EQ(QPointF(100, 50), memo->Position());
}

TEST_F(TextComponentTest, AutoSizeFollowsTextAndFontOnTheEditingCanvas)
{
    auto* label = New();
    label->SetTextSize(12);
    label->SetIsAutoSize(true);
    label->SetText("Hello");
    // DejaVu Sans 12 px: "Hello" is 30.4 wide, a line 14 high.
    EXPECT_EQ(QSizeF(31, 14), label->Size());
    // A font change alone measures again. Twice the size gives 60.8, rounded up to 61, and 28 for
    // the line; two equal lines then keep the width and double the height to 56.
    label->SetTextSize(24);
    EXPECT_EQ(QSizeF(61, 28), label->Size());
    label->SetText("Hello\r\nHello");
    EXPECT_EQ(QSizeF(61, 56), label->Size());
    const QSizeF plain = label->Size();
    label->SetTextFontStyles(TFontStyle::fsBold);
    EXPECT_GT(label->Width(), plain.width());
}

TEST_F(TextComponentTest, MeasureWaitsForTheNextDrawingAwayFromTheEditor)
{
    TExportLayer exportLayer;
    auto* label = New(&exportLayer);
    label->SetTextSize(12);
    label->SetIsAutoSize(true);
    label->SetText("Hello");
    const int calls = label->TextChangedCalls;
    EXPECT_TRUE(label->IsMeasurePending());
    EXPECT_EQ(0, calls);
    // Drawing carries out the pending measure. The size, the automatic size and the text all
    // changed before it, yet the hook runs once for all of them.
    label->MakeScreenshot();
    EXPECT_FALSE(label->IsMeasurePending());
    EXPECT_EQ(1, label->TextChangedCalls);
    EXPECT_EQ(QSizeF(31, 14), label->Size());
}

TEST_F(TextComponentTest, SuspendedDrawingDefersTheMeasureToTheResume)
{
    auto* label = New();
    label->SetIsAutoSize(true);
    label->SuspendDrawing();
    // Taken after automatic size was turned on, which may already have run the hook, so that only
    // the text set below is counted.
    const int calls = label->TextChangedCalls;
    label->SetText("Hello Hello");
    EXPECT_EQ(calls, label->TextChangedCalls);
    label->ResumeDrawing();
    EXPECT_EQ(calls + 1, label->TextChangedCalls);
    // The width was rounded up to a whole number, so it may exceed the measured one by less than
    // 1.
    EXPECT_NEAR(label->TextSizeOf("Hello Hello").width(), label->Width(), 1);
}

TEST_F(TextComponentTest, UnchangedAlignmentDoesNothingWhileColourAlwaysNotifies)
{
    auto* label = New();
    const int calls = label->TextChangedCalls;
    // A new label is already aligned left, so this is no change and neither hook may run.
    label->SetTextHAlign(THoriAlign::HaLeft);
    EXPECT_EQ(0, label->HAlignChanged);
    EXPECT_EQ(calls, label->TextChangedCalls);
    label->SetTextHAlign(THoriAlign::HaRight);
    EXPECT_EQ(1, label->HAlignChanged);
    EXPECT_EQ(calls + 1, label->TextChangedCalls);
    EXPECT_EQ(THoriAlign::HaRight, label->TextHAlignEnum()->TextHAlign());

    // The colour setter does not compare with the old value: two sets of the very same colour give
    // two hook calls.
    label->SetTextColor(label->TextColor());
    label->SetTextColor(label->TextColor());
    EXPECT_EQ(2, label->ColorChanged);
}

// The property panel keeps the views it was given: later changes of the
// component show through them without asking again.
TEST_F(TextComponentTest, PanelViewsFollowLaterChanges)
{
    auto* label = New();
    // The views are fetched before the changes and read after them, so a view that held a copy of
    // the values would fail here. Asking again must also return the same object.
    TTextHAlignEnum* hAlign = label->TextHAlignEnum();
    TTextVAlignEnum* vAlign = label->TextVAlignEnum();
    TFontStylesEnum* styles = label->StylesEnum();
    label->SetTextHAlign(THoriAlign::HaCenter);
    label->SetTextVAlign(TVertAlign::VaBottom);
    label->SetTextFontStyles(TFontStyle::fsItalic | TFontStyle::fsUnderline);
    EXPECT_EQ(THoriAlign::HaCenter, hAlign->TextHAlign());
    EXPECT_EQ(TVertAlign::VaBottom, vAlign->TextVAlign());
    EXPECT_EQ(TFontStyle::fsItalic | TFontStyle::fsUnderline, styles->FontStyles());
    EXPECT_EQ(hAlign, label->TextHAlignEnum());
}

TEST_F(TextComponentTest, LineSpacingIsMeasuredForKindsThatPublishIt)
{
    // The value is the font's line height times the multiple, rounded last. Size 10 has a line of
    // 11.64, and 11.64 x 3 = 34.92 gives 35; rounding the line first would give 36.
    struct {
        int Size;
        float Multiple;
        float Value;
    } cases[] = {{12, 1.5f, 21}, {20, 1, 23}, {10, 3, 35}};
    for (const auto& c : cases) {
        auto* label = New();
        label->SetTextSize(c.Size);
        TRange spacing(c.Multiple, 1, 10, 0.1f);
        label->SetLineSpacingMultiple(&spacing);
        label->MeasureText();
        EXPECT_EQ(c.Value, label->LineSpacingValue()) << c.Size;
    }
    // A kind without the property never measures it.
    auto* memo = New<TTestMemo>();
    memo->MeasureText();
    EXPECT_EQ(0, memo->LineSpacingValue());
}

TEST_F(TextComponentTest, FontEventsReachTheInspector)
{
    auto* label = New();
    // Creating the label may already have told the inspector something, so the list is emptied to
    // leave only what follows.
    layer.Notified.clear();
    label->SetTextFontFamily("DejaVu Serif");
    EXPECT_FALSE(label->UseDefaultFamily());
    EXPECT_EQ("DejaVu Serif", label->TextFontFamily());

    label->SetTextFontStyles(TFontStyle::fsItalic);
    EXPECT_TRUE(layer.Notified.contains("StylesEnum"));
    // Underline is not part of the face and must be reported all the same.
    layer.Notified.clear();
    label->SetTextFontStyles(TFontStyle::fsItalic | TFontStyle::fsUnderline);
    EXPECT_TRUE(layer.Notified.contains("StylesEnum"));
    EXPECT_EQ(TFontStyle::fsItalic | TFontStyle::fsUnderline, label->TextFontStyles());

    // The property panel's own change is not echoed back to it.
    layer.Notified.clear();
    TFontStylesEnum styles;
    styles.SetFontStyles(TFontStyle::fsBold);
    // This is the setter the panel uses, in contrast to SetTextFontStyles above. It must stay
    // silent towards the panel but still change the styles and the weight.
    label->SetStylesEnum(&styles);
    EXPECT_FALSE(layer.Notified.contains("StylesEnum"));
    EXPECT_EQ(TFontStyles(TFontStyle::fsBold), label->StylesEnum()->FontStyles());
    EXPECT_EQ(700, label->FontWeight());
}

TEST_F(TextComponentTest, TextInputerFaceDependsOnThePublishedText)
{
    auto* label = New();
    auto* memo = New<TTestMemo>();
    // Used through the interface, as an inline editor would, which has to learn from it which
    // property to edit and whether line breaks are allowed.
    IComTextInputer& one = *label;
    IComTextInputer& multi = *memo;
    EXPECT_FALSE(one.IsMultiLine());
    EXPECT_EQ("Text", one.GetTextPropName());
    EXPECT_TRUE(multi.IsMultiLine());
    EXPECT_EQ("MultilineText", multi.GetTextPropName());
    multi.SetText("a\r\nb");
    EXPECT_EQ("a\r\nb", multi.GetText());
    EXPECT_EQ(QPointF(0, 0), one.GetInputPos());
    EXPECT_FALSE(one.IsTextInputIgnored());

    // The layer records each answer as name=flag. Across the two kinds line spacing must be
    // reported once as off and once as on.
    layer.Enabled.clear();
    label->SetPropInitiaToInspector();
    memo->SetPropInitiaToInspector();
    EXPECT_TRUE(layer.Enabled.contains("LineSpacingMultiple=0"));
    EXPECT_TRUE(layer.Enabled.contains("LineSpacingMultiple=1"));
}

TEST_F(TextComponentTest, PublishedPropertiesWorkByName)
{
    auto* label = New();
    label->SetComponentPropValue("TextHAlignEnum", "HaCenter");
    EXPECT_EQ(THoriAlign::HaCenter, label->TextHAlign());
    // Styles travel as one text in brackets, and reading the property by name gives the same form
    // back.
    label->SetComponentPropValue("StylesEnum", "[fsBold,fsStrikeOut]");
    EXPECT_EQ(TFontStyle::fsBold | TFontStyle::fsStrikeOut, label->TextFontStyles());
    EXPECT_EQ("[fsBold,fsStrikeOut]", label->GetComponentPropValue("StylesEnum").toString());
    label->SetComponentPropValue("Text", "By name");
    EXPECT_EQ("By name", label->Text());
}

TEST(FontStylesText, NamesInBrackets)
{
    EXPECT_EQ("[]", FontStylesToText({}));
    // The names come out in a fixed order, whatever order the styles were combined in.
    EXPECT_EQ("[fsBold,fsUnderline]", FontStylesToText(TFontStyle::fsUnderline | TFontStyle::fsBold));
    EXPECT_EQ(TFontStyles(TFontStyle::fsUnderline), FontStylesFromText("[fsUnderline]"));
    // Reading is more lenient than writing: the brackets may be missing and spaces around the
    // names are ignored. An unknown name, however, throws instead of being skipped.
    EXPECT_EQ(TFontStyle::fsItalic | TFontStyle::fsStrikeOut, FontStylesFromText(" fsItalic , fsStrikeOut "));
    EXPECT_EQ(TFontStyles(), FontStylesFromText(""));
    EXPECT_THROW(FontStylesFromText("[fsBold,fsNope]"), EConvertError);
}

// ---------------------------------------------------------------- items and links

class TTitledLinks : public TListLinks, public IVellTitledItems {
public:
    using TListLinks::TListLinks;
    // Runs parallel to the links, one title for each. It starts with one empty title because a new
    // list already holds one link, and adding or deleting must change both lists at the same
    // index.
    QStringList Titles{""};
    int AddLink(const QString& target, const QRectF& area) override
    {
        Titles << QString();
        return TListLinks::AddLink(target, area);
    }
    void SetItemTitle(int index, const QString& title) override { Titles[index] = title; }
    void DeleteItem(int index) override
    {
        Items.erase(Items.begin() + index);
        Titles.removeAt(index);
    }
};

class TTitledEntries : public TListEntries, public IVellTitledItems, public IVellLastInteractiveRecord {
public:
    using TListEntries::TListEntries;
    // The record is plain data that tests set directly to act as if an entry had been used last.
    // -1 stands for no record.
    int LastIndex = -1;
    QString LastEvent;
    QString ResetWith;
    void SetItemTitle(int index, const QString& title) override { Items[index].Title = title; }
    void DeleteItem(int index) override { Items.erase(Items.begin() + index); }
    int LastRecordEntryIndex() const override { return LastIndex; }
    QString LastRecordEventType() const override { return LastEvent; }
    // Keeps the event type it was given, so a test can see both that a reset happened and with
    // which event.
    void ResetLastRecord(const QString& eventType) override
    {
        ResetWith = eventType;
        LastIndex = 0;
    }
};

class TTitledInteractions : public IVellInteractionsFactory {
public:
    // Installs itself for as long as the object lives. Components that ask for links or entries in
    // that time get the titled kinds below.
    TTitledInteractions() { SetInteractionsFactory(this); }
    ~TTitledInteractions() override { SetInteractionsFactory(nullptr); }
    std::unique_ptr<IVellComLinks> CreateLinks(TVellComponent&, const QRectF& defaultArea) override
    {
        return std::make_unique<TTitledLinks>(defaultArea);
    }
    std::unique_ptr<IVellInteractiveEntries> CreateEntries(TVellComponent&, const QRectF& defaultArea) override
    {
        return std::make_unique<TTitledEntries>(defaultArea);
    }
};

class TextItemLinksTest : public TextComponentTest {
protected:
    // As a member it is in place before a test body creates its first component, so the casts
    // below hold for the links and entries made in the tests.
    TTitledInteractions interactions;
    static TTitledLinks& LinksOf(TVellComponent* com) { return static_cast<TTitledLinks&>(*com->Links()); }
    static TTitledEntries& EntriesOf(TVellComponent* com)
    {
        return static_cast<TTitledEntries&>(*com->InteractiveEntries());
    }
};

TEST_F(TextItemLinksTest, ItemsTrimSurplusLinksAndEntries)
{
    auto* list = New<TVellMultiLinksTextComponent>();
    list->SetText("A\r\nB\r\nC");
    list->RebuildItemLinks(0, true);
    EXPECT_EQ(3, list->Links()->Count());
    EXPECT_EQ(3, list->InteractiveEntries()->Count());
    list->SetSelectedIndex(2);

    list->SetText("A\r\nB");
    // With one item fewer, the third link and the third entry are deleted along with their titles.
    // The selection pointed at the item that is gone and is pulled back from 2 to 1.
    list->RebuildItemLinks(0, true);
    EXPECT_EQ(QStringList({"A", "B"}), list->Items());
    EXPECT_EQ(QStringList({"A", "B"}), LinksOf(list).Titles);
    ASSERT_EQ(2, list->InteractiveEntries()->Count());
    EXPECT_EQ("B", list->InteractiveEntries()->Title(1));
    EXPECT_EQ(1, list->SelectedIndex());
    EXPECT_NE(nullptr, dynamic_cast<IInnerInteractiveCom*>(list));
}

TEST_F(TextItemLinksTest, SurplusStaysWhenTheListWasEmptyOrTrimIsOff)
{
    auto* list = New<TVellMultiLinksTextComponent>();
    // The list starts with one link, so two more make three before there is any item.
    LinksOf(list).AddLink({}, {});
    LinksOf(list).AddLink({}, {});
    list->SetText("x,y");
    // Trimming is on, but the list had no items before, so the third link is kept and its title
    // stays empty. The text without line breaks is split at the comma.
    list->RebuildItemLinks(1, true);
    EXPECT_EQ(QStringList({"x", "y"}), list->Items());
    EXPECT_EQ(3, list->Links()->Count());
    EXPECT_EQ(QStringList({"x", "y", ""}), LinksOf(list).Titles);
    list->SetText("z");
    list->RebuildItemLinks(1, false);
    EXPECT_EQ(3, list->Links()->Count());
}

TEST_F(TextItemLinksTest, LastRecordBeyondTheItemsIsReset)
{
    auto* list = New<TVellMultiLinksTextComponent>();
    list->SetText("A\r\nB\r\nC");
    list->RebuildItemLinks(0, true);
    // Points the record at the third entry, which goes when the text shrinks to one item. The
    // reset has to pass on the event type that was recorded.
    EntriesOf(list).LastIndex = 2;
    EntriesOf(list).LastEvent = "atDoubleClick";
    list->SetText("A");
    list->RebuildItemLinks(0, true);
    EXPECT_EQ("atDoubleClick", EntriesOf(list).ResetWith);
    EXPECT_EQ(0, EntriesOf(list).LastIndex);
    // Without an event the record falls back to clicks.
    EntriesOf(list).LastIndex = 5;
    EntriesOf(list).LastEvent.clear();
    list->RebuildItemLinks(0, true);
    EXPECT_EQ("atClick", EntriesOf(list).ResetWith);
}

TEST_F(TextItemLinksTest, PressingAnItemInPreviewSelectsIt)
{
    auto* list = New<TVellMultiLinksTextComponent>();
    list->SetBounds(0, 0, 100, 90);
    list->SetText("A\r\nB\r\nC");
    list->RebuildItemLinks(0, true);
    // Gives each item a row 30 high. The press at y 75 then falls into the third one, from 60 to
    // 90, which is index 2.
    for (int i = 0; i < 3; ++i)
        LinksOf(list).SetAreaRect(i, QRectF(0, 30 * i, 100, 30));
    layer.Preview = true;
    list->SetIsPreview(true);
    list->MouseMove({}, 50, 75);
    list->MouseDown(Fmx::TMouseButton::Left, {}, 50, 75);
    EXPECT_EQ(2, list->SelectedIndex());
}

TEST_F(TextItemLinksTest, ParseTextKindsLeaveTheDefaultAreaAlone)
{
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ASSERT_TRUE(ComModelManager().LoadFromText(R"({"comModels":[{"ID":"List","isParseText":true}]})"));
    auto* list = New<TVellMultiLinksTextComponent>(nullptr, QStringLiteral("List"));
    auto* plain = New<TVellMultiLinksTextComponent>(nullptr, QStringLiteral("Label"));
    EXPECT_TRUE(list->IsParseText());
    for (TVellComponent* com : {static_cast<TVellComponent*>(list), static_cast<TVellComponent*>(plain)}) {
        com->SetBounds(0, 0, 80, 40);
        // An area unlike the component's bounds, so it shows whether drawing replaced it. The
        // plain kind's default area is stretched to the full 80 x 40, while the kind that parses
        // its text keeps what it was given.
        LinksOf(com).SetAreaRect(0, QRectF(1, 2, 3, 4));
        com->MakeScreenshot();
    }
    EXPECT_EQ(QRectF(1, 2, 3, 4), list->Links()->AreaRect(0));
    EXPECT_EQ(QRectF(0, 0, 80, 40), plain->Links()->AreaRect(0));
    // The components point into the catalogue.
    root.reset();
    ComModelManager().Init(TVellComponentSkinType::McNone);
}

// ---------------------------------------------------------------- XML

class TextXmlTest : public TextComponentTest {
protected:
    static QString Child(pugi::xml_node node, const char* name)
    {
        const pugi::xml_node child = node.child(name);
        return child ? QString::fromUtf8(child.text().get()) : QStringLiteral("<none>");
    }
    // A fresh component of the same kind read from the element.
    TTestLabel* ReadBack(pugi::xml_node node)
    {
        auto* copy = New();
        copy->SetXmlNode(node);
        return copy;
    }
};

TEST_F(TextXmlTest, DefaultsAreLeftOut)
{
    auto* label = New();
    // Both are set to the values that the element leaves out, so the check below does not depend
    // on how a new label starts.
    label->SetTextVAlign(TVertAlign::VaMiddle);
    label->SetTextSize(14);
    const pugi::xml_node node = label->XmlNode();
    for (const char* name : {"textSize", "textAlign", "textVAlign", "textWordWrap", "textStyles", "lineSpacingMultiple",
                             "useDefaultTextSize", "selectedIndex", "textPadding"})
        EXPECT_EQ("<none>", Child(node, name)) << name;
    EXPECT_EQ("Label", Child(node, "text"));
    // The font element is written even when nothing in it departs from the default; only the flag
    // for the default family is left out.
    EXPECT_TRUE(node.child("font"));
    EXPECT_FALSE(node.child("font").attribute("useDefaultFontFamily"));
}

TEST_F(TextXmlTest, RoundTripKeepsEveryTextProperty)
{
    auto* label = New();
    // Mixes characters that need encoding: umlauts, markup signs, a line break, a percent sign and
    // quotes. In the element a space becomes a plus sign and other characters their UTF-8 bytes,
    // so "ü" is %C3%BC.
    label->SetText("Grüße & <tags>\r\n100% \"quoted\"");
    label->SetTextSize(20);
    label->SetTextColor(0x80FF0000);
    label->SetTextHAlign(THoriAlign::HaRight);
    label->SetTextVAlign(TVertAlign::VaBottom);
    label->SetTextWordwrap(false);
    label->SetTextFontFamily("DejaVu Serif");
    label->SetTextFontStyles(TFontStyle::fsItalic | TFontStyle::fsUnderline);
    TRange spacing(1.5f, 1, 10, 0.1f);
    label->SetLineSpacingMultiple(&spacing);
    label->SetUseDefaultTextSize(false);
    // The items come before the index, since an index without items would be pulled back to -1 at
    // once.
    label->SetItems({"a", "b", "c"});
    label->SetSelectedIndex(2);
    label->SetSelectedColor(0xFF112233);
    label->SetTextPadding(4);

    const pugi::xml_node node = label->XmlNode();
    EXPECT_EQ("Gr%C3%BC%C3%9Fe+%26+%3Ctags%3E%0D%0A100%25+%22quoted%22", Child(node, "text"));
    // Colours are stored as an unsigned decimal number with the alpha on top: 0x80FF0000 is
    // 2147483648 + 16711680 = 2164195328.
    EXPECT_EQ("2164195328", Child(node, "textColor"));
    EXPECT_EQ("HaRight", Child(node, "textAlign"));
    EXPECT_EQ("VaBottom", Child(node, "textVAlign"));
    EXPECT_EQ("False", Child(node, "textWordWrap"));
    EXPECT_EQ("[fsItalic,fsUnderline]", Child(node, "textStyles"));
    EXPECT_EQ("1.5", Child(node, "lineSpacingMultiple"));
    EXPECT_EQ("35", Child(node, "lineSpacing")); // Round(23.28 x 1.5)
    EXPECT_EQ("DejaVu+Serif", QString::fromUtf8(node.child("font").attribute("family").value()));
    EXPECT_STREQ("False", node.child("font").attribute("useDefaultFontFamily").value());

    auto* copy = ReadBack(node);
    EXPECT_EQ(label->Text(), copy->Text());
    EXPECT_EQ(20, copy->TextSize());
    EXPECT_EQ(0x80FF0000u, copy->TextColor());
    EXPECT_EQ(THoriAlign::HaRight, copy->TextHAlign());
    EXPECT_EQ(TVertAlign::VaBottom, copy->TextVAlign());
    EXPECT_FALSE(copy->TextWordwrap());
    EXPECT_EQ("DejaVu Serif", copy->TextFontFamily());
    EXPECT_FALSE(copy->UseDefaultFamily());
    EXPECT_EQ(TFontStyle::fsItalic | TFontStyle::fsUnderline, copy->TextFontStyles());
    EXPECT_EQ(1.5f, copy->LineSpacingMultiple()->Value());
    EXPECT_FALSE(copy->UseDefaultTextSize());
    EXPECT_EQ(0xFF112233u, copy->SelectedColor());
    EXPECT_EQ(4, copy->TextPadding());
    // The copy has no items, so the stored index is pulled back.
    EXPECT_EQ(-1, copy->SelectedIndex());
    // Written again, the element is the same.
    EXPECT_EQ(Child(node, "text"), Child(copy->XmlNode(), "text"));
}

TEST_F(TextXmlTest, WeightStyleComesBackWithItsFace)
{
    auto* label = New();
    label->SetTextFontFamily("DejaVu Sans");
    // The weight style is the name of a face, so the family is chosen first. Reading the name back
    // must also restore the weight of 700 and the bold flag that belong to it.
    label->SetFontWeightStyle("Bold");
    ASSERT_EQ("Bold", label->FontWeightStyle());
    auto* copy = ReadBack(label->XmlNode());
    EXPECT_EQ("Bold", copy->FontWeightStyle());
    EXPECT_EQ(700, copy->FontWeight());
    EXPECT_TRUE(copy->TextFontStyles().testFlag(TFontStyle::fsBold));
}

TEST_F(TextXmlTest, UnreadableValuesAndMissingFont)
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("control");
    node.append_attribute("controlTypeID") = "Label";
    // A size or colour that is no number reads as 0, and an unknown alignment name as left. None
    // of these stops the component from loading.
    node.append_child("textSize").text() = "big";
    node.append_child("textColor").text() = "red";
    node.append_child("textAlign").text() = "HaNowhere";
    node.append_child("lineSpacing").text() = "99";
    auto* label = New();
    label->SetXmlNode(node);
    EXPECT_EQ(0, label->TextSize());
    EXPECT_EQ(0u, label->TextColor());
    EXPECT_EQ(THoriAlign::HaLeft, label->TextHAlign());
    EXPECT_TRUE(label->UseDefaultFamily());
    // A missing text gives the kind's sample.
    EXPECT_EQ("Sample", label->Text());
    // The measured line distance is not read back, nor kept when there is none.
    EXPECT_FALSE(label->XmlNode().child("lineSpacing"));

    // Unlike the values above, an unknown style name is not replaced by a default: the error from
    // reading the styles reaches the caller. It is added last because the same element had to load
    // before.
    node.append_child("textStyles").text() = "[fsBold,fsNope]";
    EXPECT_THROW(New()->SetXmlNode(node), EConvertError);
}

} // namespace TextTest

#include "TextComponentTest.moc"
