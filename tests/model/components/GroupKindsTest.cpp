/*
 * Checks the specialised group kinds: groups that build their own children, the panel, the
 * composite, the edge fields and the invisible components that show as an icon until they are
 * opened. Each test makes its own TFakeGroupWorker, creates the component under the worker's Root
 * and then reads back its state or the pixels it paints into a QImage. Some tests set the worker's
 * Preview or Platform before the call that depends on it. The icon test also loads the shared
 * component model manager, which has to be initialised before it is loaded and is cleared again
 * when the test ends.
 */
#include "GroupTestWorker.h"
#include "common/ComPlacement.h"

#include "model/components/core/UVellComModels.h"
#include "model/components/kinds/mobile/UVellComRapid.h"
#include "model/components/kinds/containers/UVellCreateChildableGroup.h"
#include "model/components/core/UVellInvisualInteractiveCom.h"
#include "model/components/core/UVellPanelGroupBase.h"

#include "../../common/TestSupport.h"

#include <gtest/gtest.h>

using namespace GroupTest;

namespace {

// CreateDefaultChildren reaches this override; the alias "made" lets the test tell that the child
// came from here.
class DefaultChildrenGroup : public TVellCreateChildableGroup {
public:
    using TVellCreateChildableGroup::TVellCreateChildableGroup;
    void doCreateNewComChildren() override { CreateNewCom("Button", QPointF(1, 1), false, "made"); }
};

// An invisible interactive component with two children, as made by the user.
TVellInvisualInteractiveCom* NewHidden(TFakeGroupWorker& w)
{
    // The bounds checked by the tests below count from position 20,30. Both children exist before
    // doAfterNewComCreated runs, and after it the tests expect a 46 x 46 icon with its children
    // hidden.
    auto* com = TestSupport::CreateCom<TVellInvisualInteractiveCom>(w.Root, "Timer", &w, -1);
    com->SetPosition(QPointF(20, 30));
    com->CreateNewCom("Button", QPointF(5, 5), false, "b1");
    com->CreateNewCom("Button", QPointF(50, 50), false, "b2");
    com->doAfterNewComCreated();
    return com;
}

} // namespace

TEST(GroupKinds, ChildableGroupsBuildTheirDefaultChildrenAndMayBeEmpty)
{
    TFakeGroupWorker w;
    auto* group = TestSupport::CreateCom<DefaultChildrenGroup>(w.Root, "__group__", &w, -1);
    EXPECT_TRUE(group->IsAllowEmpty());
    // Exactly one child afterwards also shows that CreateCom alone did not run the hook, or there
    // would be two.
    group->CreateDefaultChildren();
    ASSERT_EQ(group->Items().size(), 1);
    EXPECT_EQ(group->Items()[0]->Alias(), "made");
    auto* empty = TestSupport::CreateCom<TVellCanEmptyGroup>(w.Root, "CanEmptyGroup", &w, -1);
    EXPECT_TRUE(empty->IsAllowEmpty());
}

TEST(GroupKinds, NewPanelDefaults)
{
    TFakeGroupWorker w;
    auto* panel = TestSupport::CreateCom<TVellPanelGroupBase>(w.Root, "TestPanel", &w, -1);
    EXPECT_EQ(panel->Size(), QSizeF(300, 300));
    // Colours carry alpha in the top byte, so the panel starts opaque white with an opaque grey
    // border.
    EXPECT_EQ(panel->Color(), 0xFFFFFFFFu);
    EXPECT_EQ(panel->BorderColor(), 0xFF666666u);
    EXPECT_TRUE(panel->BorderVisible());
    EXPECT_TRUE(panel->ClipChildren());
    EXPECT_EQ(panel->ComMinSize(), QSizeF(4, 4));
    EXPECT_EQ(panel->ChildrenCoordinateMode(), TGroupChildCoordinateMode::cmRelative);
    EXPECT_FALSE(panel->IsChildrenLayoutAutoSize());
    EXPECT_TRUE(panel->BackgroundVisible());
}

TEST(GroupKinds, PanelPaintsItsBackgroundOnlyWithAColour)
{
    struct Case {
        Fmx::TAlphaColor color;
        bool background;
        QRgb centre;
    };
    // Both conditions are needed for a fill: green with the background on gives a green centre,
    // green with it off leaves 0, and colour 0 leaves 0 even with the background on.
    for (const Case& c : {Case{0xFF00FF00, true, qRgba(0, 255, 0, 255)}, Case{0xFF00FF00, false, 0},
                          Case{0, true, 0}}) {
        TFakeGroupWorker w;
        auto* panel = TestSupport::CreateCom<TVellPanelGroupBase>(w.Root, "TestPanel", &w, -1);
        panel->SetSize(QSizeF(40, 40));
        panel->SetColor(c.color);
        panel->SetBackgroundVisible(c.background);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so without this fill the cases that expect an
        // untouched 0 would prove nothing.
        image.fill(0);
        panel->PaintTo(image);
        EXPECT_EQ(image.pixel(20, 20), c.centre) << c.color << c.background;
    }
}

TEST(GroupKinds, HiddenComponentStartsClosedAsAnIcon)
{
    TFakeGroupWorker w;
    TVellInvisualInteractiveCom* com = NewHidden(w);
    EXPECT_EQ(com->Size(), QSizeF(46, 46));
    EXPECT_TRUE(com->SizeModes().IsEmpty());
    for (TVellComponent* child : com->Items())
        EXPECT_FALSE(child->Visible());
    // The caption below the icon takes hits 50 px to each side.
    EXPECT_EQ(com->AbsoluteRect().left(), 20 - 50 - 1);
    // The bottom adds up to 30 + 46 + 40 + 1 = 117 and the left edge to 20 - 50 - 1 = -31, so the
    // hit area is larger than the 46 x 46 that Size reports.
    EXPECT_EQ(com->AbsoluteRect().bottom(), 30 + 46 + 40 + 1);
}

TEST(GroupKinds, EditingOpensOverThePageAndLeavingRestoresTheIcon)
{
    TFakeGroupWorker w;
    TVellInvisualInteractiveCom* com = NewHidden(w);
    com->Items()[1]->SetIsLocked(true, false);
    com->SetIsEditing(true);
    EXPECT_TRUE(com->IsOpened());
    // The bounds change from the icon's 46 x 46 at 20,30 to the whole 400 x 600 page, so the old
    // ones have to be kept for closing.
    EXPECT_EQ(com->BoundsRect(), QRectF(0, 0, 400, 600));
    EXPECT_TRUE(com->Items()[0]->Visible());
    EXPECT_TRUE(com->Items()[0]->HitTest());
    // Opening again keeps the bounds remembered first.
    com->Open();
    // If the second Open stored the current bounds, closing would bring back 0,0,400,600 instead
    // of the icon.
    EXPECT_EQ(com->OldBound(), QRectF(20, 30, 46, 46));
    com->SetIsEditing(false);
    EXPECT_FALSE(com->IsOpened());
    EXPECT_EQ(com->BoundsRect(), QRectF(20, 30, 46, 46));
    EXPECT_FALSE(com->Items()[0]->Visible());
    EXPECT_FALSE(com->Items()[0]->HitTest());
}

TEST(GroupKinds, LeavingPreviewAndLeavingThePageClose)
{
    TFakeGroupWorker w;
    TVellInvisualInteractiveCom* com = NewHidden(w);
    // The worker's flag changes before the component is told, on entering and on leaving, so
    // whatever asks the worker during the call finds the new state.
    w.Preview = true;
    com->SetIsPreview(true);
    EXPECT_TRUE(com->ClipChildren());
    com->Open();
    EXPECT_TRUE(com->IsOpened());
    // Running shows the children through the interaction, not by opening.
    EXPECT_FALSE(com->Items()[0]->Visible());
    w.Preview = false;
    com->SetIsPreview(false);
    EXPECT_FALSE(com->IsOpened());
    EXPECT_FALSE(com->ClipChildren());

    com->Open();
    // True lets the page be left; closing the component is a side effect of being asked.
    EXPECT_TRUE(com->doBeforeSkipPage());
    EXPECT_FALSE(com->IsOpened());
}

TEST(GroupKinds, HiddenComponentsDisableTheirPageProperties)
{
    TFakeGroupWorker w;
    TVellInvisualInteractiveCom* com = NewHidden(w);
    // Creating the component may already have recorded entries, so the list is emptied to count
    // just what RefreshInspectorPropStates reports. An entry reads name=0 for a disabled property.
    w.Enabled.clear();
    com->RefreshInspectorPropStates();
    for (const char* name : {"SizeLocked=0", "ExternalURL=0", "IsCommentCom=0", "IsShow=0", "Alpha100=0"})
        EXPECT_TRUE(w.Enabled.contains(name)) << name;
}

TEST(GroupKinds, CompositeBuildsItsPartsInTheRealGroup)
{
    TFakeGroupWorker w;
    auto* composite = TestSupport::CreateCom<TVellCompositeComBase>(w.Root, "Composite", &w, -1);
    // The flat list is read in pairs of component type and alias: four strings give a Button
    // called "left" and a Label called "right".
    composite->SetChildComMap({"Button", "left", "Label", "right"});
    composite->CreateDefaultChildren();
    composite->doAfterNewComCreated();
    EXPECT_EQ(composite->Items().size(), 2);
    EXPECT_TRUE(composite->HasAllMappedChildren());
    EXPECT_FALSE(composite->ChildByAlias("left")->CanMove());
    // Parts are fixed: without force nothing more is created or deleted.
    EXPECT_EQ(composite->CreateNewCom("Button", QPointF(), false, "more"), nullptr);
    // A part is selected first so that the refusal is about deleting that part and not about an
    // empty selection.
    composite->SelOneItem(composite->ChildByAlias("left"));
    EXPECT_FALSE(composite->CanDeleteChildCom());
    // A composite keeps its own size modes; parts that cannot be resized
    // add none.
    for (TVellComponent* part : composite->Items())
        part->SetSizeModes({});
    // A plain group takes its modes from its children in ConfirmSizeModeAndMinSize and would end
    // with none here; the composite has to keep the SmHori set on itself.
    composite->SetSizeModes(TComSizeModes{TComSizeMode::SmHori});
    composite->SetIsChildrenLayoutAutoSize(true);
    composite->ConfirmSizeModeAndMinSize();
    EXPECT_TRUE(composite->SizeModes() == TComSizeModes{TComSizeMode::SmHori});
}

TEST(GroupKinds, EdgeFieldsAreGroupsThatMayBeEmpty)
{
    TFakeGroupWorker w;
    for (const char* type : {"TopField", "BottomField"}) {
        TVellComponent* com = w.Root->CreateNewCom(type, QPointF(), false, "");
        // CreateNewCom picks the class from the type name, so the cast checks that choice. The
        // ASSERT stops the test before a null field is used.
        auto* field = dynamic_cast<TVellAlignContainerGroup*>(com);
        ASSERT_NE(field, nullptr) << type;
        EXPECT_TRUE(field->IsAllowEmpty());
    }
}

TEST(GroupKinds, HiddenComponentsOfferTheirCaptionAsText)
{
    TFakeGroupWorker w;
    // The component is used through the interface alone, and this assignment compiles only while
    // the class derives from IComTextInputer.
    IComTextInputer* text = NewHidden(w);
    text->SetText("Menu");
    EXPECT_EQ(text->GetText(), "Menu");
    EXPECT_EQ(text->GetTextPropName(), "Caption");
    EXPECT_TRUE(text->IsTextInputIgnored());
    EXPECT_FALSE(text->IsMultiLine());
}

namespace {

// The closed icon with the strip of its caption around it.
QImage DrawIcon(TVellComponent* com)
{
    // The width is 50 + 46 + 50, the icon with 50 px of caption room on each side. The icon is
    // painted at x = 50, so icon column 23 is image column 73.
    QImage image(146, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    com->PaintTo(image, 1, QPointF(50, 0));
    return image;
}

// Pixels with ink in a band of rows.
int InkInRows(const QImage& image, int from, int to)
{
    // The row given as to is not counted, and it may not exceed the image height. Faint edge
    // pixels with an alpha of 128 or less are not ink.
    int ink = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return ink;
}

} // namespace

TEST(GroupKinds, ClosedIconIsTheKindsThumbnailOnAShadedTileWithTheCaptionBelow)
{
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ASSERT_TRUE(ComModelManager().Load());
    // The destructor clears the shared manager on each way out from here on, also when an ASSERT
    // returns early. As it is declared before w, the components are destroyed first, while the
    // models are still loaded.
    struct Unload {
        ~Unload() { ComModelManager().Clear(); }
    } unload;
    TFakeGroupWorker w;
    TVellComponent* timer = w.Root->CreateNewCom("Timer", QPointF(0, 0), false, "");
    ASSERT_NE(dynamic_cast<TVellInvisualInteractiveCom*>(timer), nullptr);
    timer->SetCaption("Timer");
    const QImage image = DrawIcon(timer);
    // The same view four times larger, so the offset grows from 50 to 200 as well. It is saved for
    // a person to look at; no check reads it.
    QImage review(146 * 4, 90 * 4, QImage::Format_ARGB32_Premultiplied);
    review.fill(0);
    timer->PaintTo(review, 4, QPointF(200, 0));
    TestSupport::SaveImageForReview(review, "hidden_component_icon");

    // Rounded corners, a black outline, lighter at the top than at the bottom.
    EXPECT_EQ(qAlpha(image.pixel(50, 0)), 0);
    EXPECT_EQ(image.pixel(50 + 23, 0), qRgb(0, 0, 0));
    // Column 3 lies just inside the left outline. Rows 12 and 34 are both 11 away from the middle
    // row 23, one in the upper and one in the lower half of the tile.
    const QRgb top = image.pixel(50 + 3, 12), bottom = image.pixel(50 + 3, 34);
    EXPECT_GT(qGray(top), qGray(bottom) + 20);
    EXPECT_GE(qGray(top), 0xE8);
    EXPECT_LE(qGray(bottom), 0xDC);
    // The thumbnail's accent hand stands in the middle of the tile.
    const QRgb hand = image.pixel(50 + 23, 20);
    // A grey pixel has equal channels and would fail, so this tells the coloured hand from the
    // tile behind it.
    EXPECT_GT(qBlue(hand), qRed(hand) + 40);
    // The caption is written below the icon.
    EXPECT_GT(InkInRows(image, 50, 80), 10);

    // No icon while it is open, none for a kind the catalogue lacks.
    timer->SetIsEditing(true);
    // Opening made the component page-sized. With the icon's size put back, the empty pixels below
    // come from its being open and not from its bounds.
    timer->SetBounds(0, 0, 46, 46);
    const QImage open = DrawIcon(timer);
    EXPECT_EQ(qAlpha(open.pixel(50 + 23, 20)), 0);
    EXPECT_EQ(InkInRows(open, 50, 80), 0);
    auto* stranger = TestSupport::CreateCom<TVellInvisualInteractiveCom>(w.Root, "NoSuchKind", &w, -1);
    stranger->SetCaption("Stranger");
    // All 90 rows are counted: without a catalogue entry even the caption is left out, although it
    // is set.
    EXPECT_EQ(InkInRows(DrawIcon(stranger), 0, 90), 0);
}

TEST(GroupKinds, PopupKindsAreContainersThatPopUpAndTheTimerIsNot)
{
    TFakeGroupWorker w;
    // A sliding drawer belongs on phone and tablet pages only.
    w.Platform = TVellPlatform::MtMobile;
    for (const char* type : {"PopupPanel", "HoverPanel", "AlertWindow", "PopupMenu", "SlidingDrawer", "Timer"}) {
        auto* com = dynamic_cast<TVellInvisualInteractiveCom*>(w.Root->CreateNewCom(type, QPointF(), false, ""));
        ASSERT_NE(com, nullptr) << type;
        EXPECT_EQ(com->IsPopupContainer(), QString(type) != "Timer") << type;
        EXPECT_EQ(com->Size(), QSizeF(46, 46)) << type;
    }
    // One read from a page holds its parts, closed, and writes them back.
    w.Load(Controls(Ctl("PopupPanel", "P", 10, 10, 46, 46, 0,
                        Ctl("Panel", "bg", 0, 0, 400, 600, 0) + Ctl("PopupPanelContent", "c", 50, 50, 200, 100, 1))));
    auto* popup = dynamic_cast<TVellInvisualInteractiveCom*>(w.Com("P"));
    ASSERT_NE(popup, nullptr);
    // The parts keep the stacking order of the page, bg at 0 and c at 1, and this is why the last
    // descriptor written below must be c.
    EXPECT_EQ(TFakeGroupWorker::Ids(popup), "bg,c");
    EXPECT_FALSE(popup->IsOpened());
    for (TVellComponent* part : popup->Items())
        EXPECT_FALSE(part->Visible());
    pugi::xml_document out;
    popup->ComPropertyToXML(out.append_child("control"));
    EXPECT_EQ(out.first_child().child("groupChildrenDescriptors").last_child().attribute("controlID").value(),
              std::string("c"));
}
