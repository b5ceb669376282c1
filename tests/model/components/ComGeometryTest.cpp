/*
 * Builds components in a fake group tree and checks how the base component handles identity,
 * grouping, size, hit area, stacking, locking, opacity and visibility. Tests place components with
 * NewCom in a fresh root, call setters and read the result back through getters. Side effects are
 * read from what the fakes record, such as layer.ZOrderUndo and root->Selection. Tests of platform
 * or preview change the layer's fields directly.
 */
#include "ComTestKinds.h"

#include "base/core/Error.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ComTest;

namespace {

class ComGeometryTest : public ::testing::Test {
protected:
    TFakePageLayer layer;
    // Declared after the layer so that it is destroyed first, while the layer its components point
    // to still exists.
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);

    QStringList ItemIDs(const TFakeGroup& group) const
    {
        QStringList ids;
        for (TVellComponent* com : group.Items())
            ids << com->Alias();
        return ids;
    }
    TTestKind* Named(const QString& alias, TFakeGroup& group)
    {
        auto* com = NewCom<TTestKind>(group, &layer);
        com->SetAlias(alias);
        return com;
    }
};

TEST_F(ComGeometryTest, NewComponentIdentityAndDefaults)
{
    auto* com = NewCom<TTestKind>(*root, &layer);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(com->ID())
                    .hasMatch());
    EXPECT_NE(com->ID(), NewCom<TTestKind>(*root, &layer)->ID());
    EXPECT_EQ(root->ID(), RootGroupID);
    EXPECT_EQ(com->Caption(), "Test kind");
    EXPECT_EQ(com->Size(), QSizeF(60, 60));
    EXPECT_EQ(com->ComMinSize(), QSizeF(4, 4));
    EXPECT_EQ(com->Color(), 0xFFFFFFFFu);
    EXPECT_EQ(com->BorderColor(), 0xFF666666u);
    EXPECT_TRUE(com->BorderVisible());
    EXPECT_FALSE(com->IsCreateRuning());
    EXPECT_EQ(com->SizeModes(), (TComSizeModes{TComSizeMode::SmHori, TComSizeMode::SmVert}));
    try {
        // Construction with this type ID has to throw; if it returns, FAIL() ends the test. The
        // message is compared exactly, trailing space included.
        TVellComponent::Construct<TTestKind>(root.get(), "", &layer, -1);
        FAIL();
    } catch (const EKarvexError& e) {
        EXPECT_EQ(e.Message(), "Com type ID error. ");
    }
}

TEST_F(ComGeometryTest, GroupWalks)
{
    auto* outer = NewCom<TFakeGroup>(*root, &layer, "__group__");
    auto* inner = NewCom<TFakeGroup>(*outer, &layer, "__group__");
    auto* leaf = NewCom<TTestKind>(*inner, &layer);
    // The path runs from the outermost group inward and leaves out the root itself: leaf sits in
    // inner, inner in outer, which gives outer's ID, a comma, inner's ID.
    EXPECT_EQ(leaf->GetGroupPathToRootGroup(), outer->ID() + "," + inner->ID());
    EXPECT_EQ(outer->GetGroupPathToRootGroup(), "");
    EXPECT_EQ(&leaf->GetGroupGroup(), root.get());
    auto lone = TVellComponent::Construct<TTestKind>(nullptr, "TestKind", &layer, -1);
    EXPECT_THROW(lone->GetGroupGroup(), EKarvexError);
}

TEST_F(ComGeometryTest, AcceptedChildKinds)
{
    auto* group = NewCom<TFakeGroup>(*root, &layer, "__group__");
    EXPECT_TRUE(root->AcceptsChildType("PopupPanel"));
    EXPECT_TRUE(root->AcceptsChildType("Master"));
    EXPECT_FALSE(group->AcceptsChildType("PopupPanel"));
    EXPECT_FALSE(group->AcceptsChildType("Master"));
    EXPECT_TRUE(group->AcceptsChildType("Button"));

    // A root group inside a pop-up container takes no pop-up kinds.
    group->PopupContainer = true;
    auto* innerRoot = NewCom<TFakeGroup>(*group, &layer, "__group__");
    innerRoot->RootGroup = true;
    EXPECT_FALSE(innerRoot->AcceptsChildType("HoverPanel"));
    EXPECT_TRUE(innerRoot->AcceptsChildType("Master"));
}

TEST_F(ComGeometryTest, MinimumSizeDropsSmallerSizes)
{
    auto* com = NewCom<TTestKind>(*root, &layer);
    // Both values lie under the 4 by 4 minimum and are dropped, not raised to it, so the size
    // stays 60 by 60. A value equal to the minimum is accepted.
    com->SetWidth(3);
    com->SetHeight(2);
    EXPECT_EQ(com->Size(), QSizeF(60, 60));
    com->SetWidth(4);
    EXPECT_EQ(com->Width(), 4);
    com->SetComMinSize(QSizeF(0, 0));
    com->SetWidth(1);
    EXPECT_EQ(com->Width(), 1);
    com->SetComMinSize(QSizeF(10, 0)); // one side 0: no minimum at all
    com->SetWidth(2);
    EXPECT_EQ(com->Width(), 2);
}

TEST_F(ComGeometryTest, HitAreaHasAOneUnitMargin)
{
    auto* com = NewCom<TTestKind>(*root, &layer);
    // The body spans 0 to 60 and the hit area one unit more on each side, edges included: -1 and
    // 61 hit, -2 and 62 miss.
    EXPECT_TRUE(com->PointInObjectLocal(-1, 30));
    EXPECT_FALSE(com->PointInObjectLocal(-2, 30));
    EXPECT_TRUE(com->PointInObjectLocal(30, 61));
    EXPECT_FALSE(com->PointInObjectLocal(61, 62));
    com->SetPoisition(10, 20);
    // At (10, 20) the margin moves the corner to (9, 19) and makes each side 60 + 2 = 62, which
    // puts the right edge at 71. A rectangle starting at x = 71 merely touches it and does not
    // intersect.
    EXPECT_EQ(com->AbsoluteRect(), QRectF(9, 19, 62, 62));
    EXPECT_TRUE(com->IntersectsWith(QRectF(69, 79, 5, 5)));
    EXPECT_FALSE(com->IntersectsWith(QRectF(71, 20, 5, 5)));
}

TEST_F(ComGeometryTest, ZOrderMovesAndRenumbers)
{
    auto* a = Named("a", *root);
    auto* b = Named("b", *root);
    auto* c = Named("c", *root);
    // The last item is the front one. Moving a there shifts the others down, and ZOrder() follows
    // the new index: b 0, c 1, a 2.
    a->BringtoFrontSelf();
    EXPECT_EQ(ItemIDs(*root), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(root->Child(2), a);
    EXPECT_EQ(a->ZOrder(), 2);
    EXPECT_EQ(b->ZOrder(), 0);
    a->BringtoFrontSelf();
    a->BringForwardBy(1);
    EXPECT_EQ(ItemIDs(*root), (QStringList{"b", "c", "a"}));
    // A negative step is ignored, not taken as a move the other way.
    b->SendBackwardBy(-1);
    EXPECT_EQ(ItemIDs(*root), (QStringList{"b", "c", "a"}));
    b->BringForwardBy(1);
    EXPECT_EQ(ItemIDs(*root), (QStringList{"c", "b", "a"}));
    a->SendToBackSelf();
    EXPECT_EQ(ItemIDs(*root), (QStringList{"a", "c", "b"}));
    EXPECT_TRUE(layer.ZOrderUndo.empty());

    // c stands at index 1 in a, c, b. With true as second argument the move is recorded for undo
    // with the index it came from; the moves above recorded nothing.
    c->DoChangeZOrder(2, true);
    ASSERT_EQ(layer.ZOrderUndo.size(), 1u);
    EXPECT_EQ(layer.ZOrderUndo[0], std::make_pair(static_cast<TVellComponent*>(c), 1));
}

TEST_F(ComGeometryTest, SizeLockEmptiesAndRestoresSizeModes)
{
    auto* com = NewCom<TTestKind>(*root, &layer);
    QStringList messages;
    struct TListener {
        QStringList* Log;
        void On(TVellCustomMessage& m)
        {
            auto& change = static_cast<TVellComPropertyChangeMessage&>(m);
            *Log << change.PropName() + "=" + change.PropValue().toString();
        }
    } listener{&messages};
    com->AddEventListener<TVellComPropertyChangeMessage>(TVellCustomMessageEvent(&listener, &TListener::On));

    com->SetSizeLocked(true);
    EXPECT_TRUE(com->SizeModes().IsEmpty());
    EXPECT_EQ(layer.Notified, QStringList{"SizeLocked"}); // the kind publishes it
    EXPECT_TRUE(layer.Enabled.contains("IsAutoSize=0"));
    // Locking a locked component sends no second message: the log holds one true and one false for
    // three calls.
    com->SetSizeLocked(true);
    com->SetSizeLocked(false);
    EXPECT_EQ(com->SizeModes(), (TComSizeModes{TComSizeMode::SmHori, TComSizeMode::SmVert}));
    EXPECT_EQ(messages, (QStringList{"SizeLocked=true", "SizeLocked=false"}));

    com->SetSizeLocked(true);
    // Turning auto size on during the lock changes what unlocking restores: the size modes stay
    // empty.
    com->SetIsAutoSize(true);
    com->SetSizeLocked(false);
    EXPECT_TRUE(com->SizeModes().IsEmpty());
}

TEST_F(ComGeometryTest, LockingSwitchesHitTestOnlyInAnEditedGroup)
{
    auto* com = NewCom<TTestKind>(*root, &layer);
    com->SetIsLocked(true, true);
    EXPECT_TRUE(com->Locked());
    EXPECT_TRUE(com->HitTest());
    root->SetIsEditing(true);
    // The lock is already set, yet the call is not skipped: with the root being edited it now
    // switches the hit test off.
    com->SetIsLocked(true, true);
    EXPECT_FALSE(com->HitTest());
    com->SetIsLocked(false, true);
    EXPECT_TRUE(com->HitTest());
    EXPECT_EQ(root->Selection, (QStringList{"none", "none", com->ID()}));
    layer.Preview = true;
    com->SetIsLocked(true, false);
    EXPECT_TRUE(com->HitTest());
}

TEST_F(ComGeometryTest, OpacityInPercent)
{
    auto* com = NewCom<TTestKind>(*root, &layer);
    TRange half(50, 0, 100, 10);
    // Percent is divided by 100 on the way in, frequency included: 50 becomes 0.5 and 10 becomes
    // 0.1. Alpha100() scales back.
    com->SetAlpha100(&half);
    EXPECT_FLOAT_EQ(com->Alpha().Value(), 0.5f);
    EXPECT_FLOAT_EQ(com->Alpha().Frequency(), 0.1f);
    EXPECT_FLOAT_EQ(float(com->Opacity()), 0.5f);
    EXPECT_FLOAT_EQ(com->Alpha100()->Value(), 50);
    EXPECT_FLOAT_EQ(com->Alpha100()->Max(), 100);
}

TEST_F(ComGeometryTest, VisibilityFollowsTheParent)
{
    auto* group = NewCom<TFakeGroup>(*root, &layer, "__group__");
    auto* com = NewCom<TTestKind>(*group, &layer);
    group->SetIsShow(false);
    com->SetIsShow(true);
    EXPECT_TRUE(com->IsShow());
    EXPECT_FALSE(com->IsShowInParent());
    group->SetIsShow(true);
    com->SetIsShow(true);
    EXPECT_TRUE(com->IsShowInParent());
}

TEST_F(ComGeometryTest, DefaultSizesByPagePlatform)
{
    auto* com = NewCom<TTestKind>(*root, &layer);
    struct Case {
        TVellPlatform platform;
        float button, check, input, item;
        int text;
    };
    const Case cases[] = {{TVellPlatform::MtMobile, 48, 36, 39, 48, 14},
                          {TVellPlatform::MtPad, 48, 36, 39, 48, 14},
                          {TVellPlatform::MtWeb, 28, 19, 24, 25, 14},
                          {TVellPlatform::MtDesktop, 28, 16, 24, 25, 12},
                          {TVellPlatform::MtCustom, 28, 16, 24, 25, 12}};
    for (const Case& c : cases) {
        // The component stays the same while the layer's platform changes, so the sizes have to be
        // worked out from the page when asked.
        layer.Platform = c.platform;
        SCOPED_TRACE(EnumToText(c.platform).toStdString());
        EXPECT_EQ(com->DefaultButtonHeight(), c.button);
        EXPECT_EQ(com->DefaultCheckBoxHeight(), c.check);
        EXPECT_EQ(com->DefaultRadioButtonHeight(), c.check);
        EXPECT_EQ(com->DefaultInputHeight(), c.input);
        EXPECT_EQ(com->DefaultItemHeight(), c.item);
        EXPECT_EQ(com->DefaultTextSize(), c.text);
        EXPECT_EQ(com->DefaultBarHeight(), 48);
        EXPECT_EQ(com->DefaultIconbarHeight(), 56);
    }
    layer.Orientation = TVellScreenOrientation::MoLandscape;
    EXPECT_TRUE(com->IsOnLandscapePage());
}

} // namespace
