// An icon picked in the icon library goes to the selected components that
// carry an icon, as one step of the history.
#include "UndoTestHarness.h"
#include "ui/editor/UCanvasClipboard.h"

#include "model/components/kinds/icons/UVellComExtsIconButton.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "model/history/TUndoPage.h"

#include <gtest/gtest.h>

using namespace UndoTest;

namespace {

// The label carries no icon, which makes the selection a mixed one: a pick has to reach I1 and
// pass L1 by.
const QString IconControls = QStringLiteral(
    R"(<controls><control controlID="I1" controlTypeID="Icon" x="10" y="10" w="24" h="24" zOrder="0"/>)"
    R"(<control controlID="L1" controlTypeID="Label" x="10" y="60" w="40" h="17" zOrder="1"/></controls>)");

class PageWorkerIconsTest : public ::testing::Test {
protected:
    // The order matters: the button is created after the load because the page text lacks it, the
    // history is emptied next so that CanUndo answers for the picks alone, and the snapshot comes
    // last so that it includes the button.
    void SetUp() override
    {
        h.Load(IconControls);
        button = dynamic_cast<TVellIconButtonBase*>(h.Root()->CreateNewCom("IconButton2", QPointF(100, 10), false, ""));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(dynamic_cast<TVellIcon*>(h.Com("I1")), nullptr);
        h.Manager().CurrentPage()->Clear();
        h.Root()->SelOneItem(h.Com("I1"));
        h.Root()->AddToSelection(h.Com("L1"));
        h.Root()->AddToSelection(button);
        before = h.PageXml();
    }

    // The tests pass either a bitmap or a glyph and null for the other one. The targets are
    // whatever is selected at the moment of the call.
    void Pick(const IIconAssetData* icon, const ISvgAssetData* glyph)
    {
        h.W.Clipboard().SetComsIconAsset(icon, glyph, h.W.ActiveGroup()->SelItems(), {});
    }

    TRealHarness h;
    TVellIconButtonBase* button = nullptr;
    QString before;
};

TEST_F(PageWorkerIconsTest, APickIsOneStepThatUndoTakesBack)
{
    const TSvgAssetData glyph(QStringLiteral("kxiconfontB"), 0xE904, QString());
    Pick(nullptr, &glyph);
    // The pointer is read again after Undo and Redo, so both must change this component in place
    // and not build a new one.
    auto* icon = dynamic_cast<TVellIcon*>(h.Com("I1"));
    EXPECT_EQ(icon->SvgData().FontCode, 0xE904);
    EXPECT_EQ(button->IconPart()->SvgData().FontCode, 0xE904);
    EXPECT_NE(h.PageXml(), before);

    h.Manager().Undo();
    EXPECT_EQ(h.PageXml().toStdString(), before.toStdString());
    EXPECT_FALSE(h.Manager().CanUndo());
    h.Manager().Redo();
    EXPECT_EQ(icon->SvgData().FontCode, 0xE904);
    EXPECT_EQ(button->IconPart()->SvgData().FontCode, 0xE904);
}

TEST_F(PageWorkerIconsTest, ABitmapPickReplacesAGlyphAndUndoBringsItBack)
{
    const TSvgAssetData glyph(QStringLiteral("kxiconfontB"), 0xE904, QString());
    Pick(nullptr, &glyph);
    // The state between the two picks. The first undo must land exactly here and the second on the
    // page without either pick.
    const QString withGlyph = h.PageXml();
    TIconAssetData bitmap;
    bitmap.ID = QStringLiteral("home.png");
    Pick(&bitmap, nullptr);
    auto* icon = dynamic_cast<TVellIcon*>(h.Com("I1"));
    EXPECT_EQ(icon->IconData().ID, "home.png");
    EXPECT_TRUE(icon->SvgData().IsEmpty());

    h.Manager().Undo();
    EXPECT_EQ(h.PageXml(), withGlyph);
    h.Manager().Undo();
    EXPECT_EQ(h.PageXml(), before);
}

TEST_F(PageWorkerIconsTest, NothingHappensWithoutAnIconInTheSelection)
{
    // This replaces the three components selected by SetUp, leaving the label alone.
    h.Root()->SelOneItem(h.Com("L1"));
    const TSvgAssetData glyph(QStringLiteral("kxiconfontB"), 0xE904, QString());
    Pick(nullptr, &glyph);
    EXPECT_FALSE(h.Manager().CanUndo());
    EXPECT_EQ(h.PageXml(), before);
}

} // namespace
