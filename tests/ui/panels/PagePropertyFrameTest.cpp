// The page's own properties: what Apply hands on, when it may be pressed,
// and the remark stored when its editor is left.
#include "PropertyPanelFixture.h"
#include "common/ModifiedMarkAccess.h"

#include "ui/controls/TQxComboColorBox.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellPageDocument.h"
#include "ui/props/FramePageProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace PropPanelTest;

namespace {

// Checks which page properties the frame passes on and when its Apply is available. Open loads a
// page that matches the project's defaults and hooks OnApply, which only records its arguments
// here in TApplied. A test then ticks boxes, changes values, calls Apply and reads the record,
// where Count tells whether the call arrived at all. The remark takes another path: CommitRemark
// writes it straight to the page's document.
struct TApplied {
    TPageProperties Properties;
    TPageProps Props;
    bool IsApplyToAll = false;
    int Count = 0;
};

class PagePropertyFrameTest : public PropertyPanelFixture {
protected:
    void Open(TVellPlatform platform)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = QSize(800, 600);
        params.FBackgroundColor = 0xFFFFFFFF;
        Frame.SetProjectParams(params);
        // The page gets the same size and colour as the project's defaults, so a ticked value
        // differs only after a test changes it.
        H.Page->PageDocument()->SetPageSize(QSize(800, 600));
        H.Page->PageDocument()->SetBackgroundColor(0xFFFFFFFF);
        Frame.SetPage(H.Page);
        Frame.OnApply = [this](const TPageProperties& properties, TPageProps props, bool all, bool& success) {
            Applied.Properties = properties;
            Applied.Props = props;
            Applied.IsApplyToAll = all;
            ++Applied.Count;
            // The callback answers through this reference; true tells the frame that the
            // properties were applied.
            success = true;
        };
    }
    void TickOnly(QCheckBox* box)
    {
        // Ticks one box and clears the other three. With nullptr no box matches, so all four are
        // cleared.
        for (QCheckBox* each : {Frame.SizeCheck(), Frame.ColorCheck(), Frame.FontSizeCheck(), Frame.FontFamilyCheck()})
            each->setChecked(each == box);
    }

    TFrame_PageProperty Frame{nullptr};
    TApplied Applied;
};

} // namespace

TEST_F(PagePropertyFrameTest, ApplySendsTheTickedValuesForTheChosenPages)
{
    Open(TVellPlatform::MtWeb);
    TickOnly(Frame.ColorCheck());
    EXPECT_FALSE(Frame.IsApplyEnabled()); // still the page's colour
    Frame.ColorBox()->SetColor(0xFF336699);
    Frame.CurrentPageRadio()->setChecked(true);
    ASSERT_TRUE(Frame.IsApplyEnabled());
    Frame.Apply();
    ASSERT_EQ(Applied.Count, 1);
    EXPECT_EQ(Applied.Properties.BackgroundColor, 0xFF336699u);
    EXPECT_TRUE(Applied.Props.Contains(TPageProp::PageColor));
    EXPECT_FALSE(Applied.Props.Contains(TPageProp::PageSize));
    EXPECT_FALSE(Applied.IsApplyToAll);
    // The choice of pages is also kept in the options, not just passed to the callback.
    EXPECT_EQ(AppOption()->PagePropertyData()->ApplyTo, UPlotvaneOptionsTypes::TPagePropsApplyRang::paCurrent);

    TickOnly(Frame.SizeCheck());
    Frame.AllPagesRadio()->setChecked(true);
    Frame.WidthBox()->setValue(1000);
    Frame.Apply();
    ASSERT_EQ(Applied.Count, 2);
    // Only the width was edited; the height of 600 comes from the page as it was loaded.
    EXPECT_EQ(Applied.Properties.PageSize, QSize(1000, 600));
    EXPECT_TRUE(Applied.IsApplyToAll);
}

TEST_F(PagePropertyFrameTest, ApplyStaysOffUntilSomethingTickedDiffers)
{
    Open(TVellPlatform::MtDesktop);
    TickOnly(nullptr);
    // Both values now differ from the page but neither is ticked, so there is still nothing to
    // apply.
    Frame.ColorBox()->SetColor(0xFF000000);
    Frame.WidthBox()->setValue(1200);
    EXPECT_FALSE(Frame.IsApplyEnabled());
    TickOnly(Frame.FontSizeCheck());
    EXPECT_EQ(Frame.FontSizeBox()->value(), 12); // a page without its own size, on a desktop project
    EXPECT_FALSE(Frame.IsApplyEnabled());
    Frame.FontSizeBox()->setValue(16);
    EXPECT_TRUE(Frame.IsApplyEnabled());
    Frame.Apply();
    EXPECT_EQ(Applied.Properties.FontSize, 16);
}

TEST_F(PagePropertyFrameTest, PhonePagesHaveNoSizeToApply)
{
    Open(TVellPlatform::MtMobile);
    EXPECT_EQ(Frame.FontSizeBox()->value(), 14);
    // The size is ticked too, yet it must be missing from what is sent. The colour is changed so
    // that Apply has something to send.
    for (QCheckBox* box : {Frame.SizeCheck(), Frame.ColorCheck()})
        box->setChecked(true);
    Frame.ColorBox()->SetColor(0xFF000000);
    Frame.Apply();
    ASSERT_EQ(Applied.Count, 1);
    EXPECT_FALSE(Applied.Props.Contains(TPageProp::PageSize));
    // The frame is never shown, so isVisible would be false for any child; isHidden tells that
    // this group was hidden on purpose.
    EXPECT_TRUE(Frame.WidthBox()->parentWidget()->isHidden());
}

TEST_F(PagePropertyFrameTest, TheRemarkIsStoredOnlyWhenChanged)
{
    Open(TVellPlatform::MtWeb);
    // Clears the mark first, so that only CommitRemark can set it. The first commit has unchanged
    // text and must leave it clear.
    SetModifiedMark(H.Page, false);
    Frame.CommitRemark();
    EXPECT_FALSE(H.Page->IsModified());
    Frame.RemarkEdit()->setPlainText("Checkout flow");
    Frame.CommitRemark();
    EXPECT_EQ(H.Page->PageDocument()->Remark(), "Checkout flow");
    EXPECT_TRUE(H.Page->IsModified());
    // Text beyond 5000 characters is cut off, so 1000 of these 6000 are dropped.
    Frame.RemarkEdit()->setPlainText(QString(6000, 'x'));
    EXPECT_EQ(Frame.RemarkEdit()->toPlainText().size(), 5000);
}
