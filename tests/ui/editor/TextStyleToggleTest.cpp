// The bold / italic / underline toggle of the text tool bar: all selected
// text components follow the first one, one undo step, and a selection that
// is not text of one kind is left alone.
#include "UndoTestHarness.h"
#include "ui/editor/UPageComponentEdits.h"
#include "common/ModifiedMarkAccess.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

class TextStyleToggleTest : public ::testing::Test {
protected:
    // Two labels, a button and an image sit side by side at the root, so a test can pick text
    // alone, mixed kinds or no text at all.
    void SetUp() override
    {
        H.Load(Controls(Ctl("Label", "A", 10, 10, 80, 20, 0) + Ctl("Label", "B", 10, 40, 80, 20, 1) +
                        Ctl("Button", "C", 10, 80, 80, 30, 2) + Ctl("Image", "D", 10, 120, 40, 40, 3)));
        // The mark is cleared once the page is loaded, so a later IsModified() tells what the
        // toggle did and not what loading did.
        SetModifiedMark(H.Page, false);
    }
    void Select(const QStringList& ids)
    {
        // The old selection is dropped first and the ids are added in list order. That order
        // matters, because the first one decides the direction of the toggle.
        H.Active()->SelNone(false);
        for (const QString& id : ids)
            H.Active()->AddToSelection(H.Com(id));
    }
    // The cast is to a reference, so an id that is not a text component throws std::bad_cast and
    // fails the test instead of reading through a null pointer.
    TFontStyles Styles(const QString& id) { return dynamic_cast<TVellTextComponent&>(*H.Com(id)).TextFontStyles(); }
    int Steps() { return H.Manager().CurrentPage()->Header(); }

    TRealHarness H;
    // Bound to the worker inside H, so it has to be declared after H.
    TVellPageWorker& W = H.W;
};

} // namespace

TEST_F(TextStyleToggleTest, TheFirstComponentDecidesOnOrOffForAll)
{
    // B starts out italic, set directly on the component, to show that toggling bold leaves it
    // alone.
    dynamic_cast<TVellTextComponent&>(*H.Com("B")).SetTextFontStyles(TFontStyle::fsItalic);
    Select({"A", "B"});
    ASSERT_TRUE(W.ComEdits().SetSelectedTextComponentFontStyle(TFontStyle::fsBold));
    EXPECT_EQ(Styles("A"), TFontStyles(TFontStyle::fsBold));
    EXPECT_EQ(Styles("B"), TFontStyle::fsBold | TFontStyle::fsItalic) << "other styles are kept";
    EXPECT_TRUE(H.Page->IsModified());

    // B has italic, A does not: A decides, so both get it.
    ASSERT_TRUE(W.ComEdits().SetSelectedTextComponentFontStyle(TFontStyle::fsItalic));
    EXPECT_TRUE(Styles("A").testFlag(TFontStyle::fsItalic));
    EXPECT_TRUE(Styles("B").testFlag(TFontStyle::fsItalic));

    // Now the first has bold: off for everyone.
    ASSERT_TRUE(W.ComEdits().SetSelectedTextComponentFontStyle(TFontStyle::fsBold));
    EXPECT_FALSE(Styles("A").testFlag(TFontStyle::fsBold));
    EXPECT_FALSE(Styles("B").testFlag(TFontStyle::fsBold));

    // A has gone from no style to bold, bold and italic, then italic, so underline must leave it
    // with italic and underline.
    ASSERT_TRUE(W.ComEdits().SetSelectedTextComponentFontStyle(TFontStyle::fsUnderline));
    EXPECT_EQ(Styles("A"), TFontStyle::fsItalic | TFontStyle::fsUnderline);
}

TEST_F(TextStyleToggleTest, EachToggleIsOneUndoStep)
{
    Select({"A", "B"});
    const QString before = H.PageXml();
    ASSERT_TRUE(W.ComEdits().SetSelectedTextComponentFontStyle(TFontStyle::fsUnderline));
    const QString after = H.PageXml();
    // Without this check a toggle that did nothing would also pass the comparison after Undo.
    ASSERT_NE(after, before);
    EXPECT_EQ(Steps(), 1);
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml(), before);
    EXPECT_EQ(Styles("A"), TFontStyles());
    H.Manager().Redo();
    EXPECT_EQ(H.PageXml(), after);
}

TEST_F(TextStyleToggleTest, ASelectionThatIsNotTextOfOneKindIsLeftAlone)
{
    // No selection, text mixed with a button, an image alone, and an image ahead of text. The last
    // shows that a label further back does not rescue a selection whose first member has no text
    // styles.
    const QStringList cases[] = {{}, {"A", "C"}, {"D"}, {"D", "A"}};
    for (const QStringList& ids : cases) {
        SCOPED_TRACE(ids.join(',').toStdString());
        Select(ids);
        const QString before = H.PageXml();
        EXPECT_FALSE(W.ComEdits().SetSelectedTextComponentFontStyle(TFontStyle::fsBold));
        EXPECT_EQ(H.PageXml(), before);
        // The cases share one page and history, so a step left by an earlier case would show up
        // here too.
        EXPECT_EQ(Steps(), 0);
        EXPECT_FALSE(H.Page->IsModified());
    }
}
