/*
 * Checks how a root group gets its children, by loading page XML on the one hand and by creating,
 * cloning or importing components on the other. A TFakeGroupWorker supplies the root and serves as
 * its page layer, and it collects the undo commands, changes and calls that the tests look at
 * afterwards. Ctl and Controls put the XML text together, Load passes it to the root, and the
 * results are read back as ids, orders and bounds. Worker settings such as Platform, Preview or
 * Masters are set before the load or creation that has to see them. The kind registry and the
 * message manager outlive a test, so whatever is changed there is put back.
 */
#include "GroupTestWorker.h"
#include "model/components/kinds/mobile/UVellComExtsMobilePictures.h"
#include "common/ComPlacement.h"

#include "base/core/Error.h"
#include "platform/rtl/TMessageManager.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellUnknownCom.h"
#include "base/texts/UMessageID.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace GroupTest;

namespace {

// Lists the order numbers in the sequence of Items(), so comparing with 0, 1, 2 and so on shows at
// once that the numbers have no gap or repeat and that the list is sorted by them.
QStringList ZOrders(const TVellGroup* group)
{
    QStringList list;
    for (const TVellComponent* com : group->Items())
        list << QString::number(com->ZOrder());
    return list;
}

// Ten buttons "C0".."C9" in the root.
QString TenChildren()
{
    QString body;
    for (int i = 0; i < 10; ++i)
        body += Ctl("Button", "C" + QString::number(i), 0, 0, 10, 10, i);
    return Controls(body);
}

// Every id under the group, children before their own children.
void CollectIds(TVellGroup* group, QStringList& ids)
{
    for (TVellComponent* com : group->Items()) {
        ids << com->ID();
        // AsVellGroup gives null for a component that holds no children, which ends the recursion
        // on that branch.
        if (TVellGroup* inner = AsVellGroup(com))
            CollectIds(inner, ids);
    }
}

} // namespace

TEST(RootGroup, NeedsAPageLayer)
{
    try {
        TVellRootGroup::CreateRoot(nullptr);
        // Reached only if nothing was thrown. The test then fails here instead of passing without
        // having checked the message.
        FAIL();
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), "UnKnown Error.");
    }
}

TEST(RootGroup, HasTheFixedIdAndIsEditedFromTheStart)
{
    TFakeGroupWorker w;
    EXPECT_EQ(w.Root->ID(), RootGroupID);
    EXPECT_EQ(w.Root->TypeID(), "__group__");
    EXPECT_TRUE(w.Root->IsEditing());
    EXPECT_TRUE(w.Root->IsRootGroup());
    EXPECT_EQ(w.Root->DisplayName(), MessageText(TVellMessageID::msgRootGroup));
    // The centre of the fake page, which is 400 wide and 600 high in the tests below.
    EXPECT_EQ(w.Root->CenterPoint(), QPointF(200, 300));
    Fmx::TControl host;
    // The same worker serves a second root, this time placed in a control chosen by the caller,
    // which must be its parent as soon as the call returns.
    TVellRootGroup& placed = TVellRootGroup::CreateRootIn(host, &w);
    EXPECT_EQ(placed.Parent(), &host);
}

TEST(RootGroupLoad, KeepsTheFileOrderAndIds)
{
    TFakeGroupWorker w;
    w.Load(Controls(Ctl("Button", "A", 0, 0, 10, 10, 0) + Ctl("Label", "B", 0, 0, 10, 10, 1) +
                    Ctl("Button", "C", 0, 0, 10, 10, 2)));
    EXPECT_EQ(TFakeGroupWorker::Ids(w.Root), "A,B,C");
    EXPECT_EQ(ZOrders(w.Root), QStringList({"0", "1", "2"}));
    // The children are the control tree's children in the same order.
    EXPECT_EQ(w.Root->IndexOf(w.Com("A")) < w.Root->IndexOf(w.Com("C")), true);
}

// The stored orders refer to the children as they were before the call. N1 refers to 3 and goes to
// index 4, which pushes the old child 4 to index 5. N2 refers to that child and so goes to 6, not
// to 5. Afterwards all twelve children are numbered again from 0 to 11.
TEST(RootGroupLoad, ReferenceModeInsertsAboveTheReferencedPlaceWithNewIds)
{
    TFakeGroupWorker w;
    w.Load(TenChildren());
    QList<TVellComponent*> result;
    w.Root->CreateComItemsByXMLStr(Controls(Ctl("Button", "N1", 0, 0, 10, 10, 3) +
                                            Ctl("Button", "N2", 0, 0, 10, 10, 4)),
                                   result, QPointF(5, 7), TCreateComFromXMLZOrderMode::zmReference, false);
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(w.Root->Items().indexOf(result[0]), 4);
    EXPECT_EQ(w.Root->Items().indexOf(result[1]), 6);
    EXPECT_NE(result[0]->ID(), "N1");
    EXPECT_NE(result[1]->ID(), "N2");
    EXPECT_EQ(result[0]->ZOrder(), 4);
    // The element stores 0,0, so the point passed to the call is where the copy ends up.
    EXPECT_EQ(result[1]->Position(), QPointF(5, 7));
    QStringList expected;
    for (int i = 0; i < 12; ++i)
        expected << QString::number(i);
    EXPECT_EQ(ZOrders(w.Root), expected);
}

// A component read with a stored id is made without one and given it at
// once; every other way of making one must still give a fresh id, and no
// component may be left with none.
TEST(RootGroupLoad, EveryComponentEndsWithAUniqueIdAndStoredOnesAreKept)
{
    TFakeGroupWorker w;
    // Stored ids, none, an unknown kind with and without one, a group whose
    // children have none, and a kind read with its id.
    w.Load(Controls(Ctl("Button", "A", 0, 0, 10, 10, 0) + Ctl("Label", "", 0, 0, 10, 10, 1) +
                    Ctl("NoSuchKind", "U", 0, 0, 10, 10, 2) + Ctl("NoSuchKind", "", 0, 0, 10, 10, 3) +
                    Ctl("__group__", "G", 0, 0, 50, 50, 4,
                        Ctl("Button", "", 0, 0, 10, 10, 0) + Ctl("Button", "", 0, 0, 10, 10, 1)) +
                    Ctl("CompositeComboBox", "K", 0, 60, 120, 30, 5)));
    // A failed kind must not leave the next component without an id.
    QList<TVellComponent*> result;
    // An empty type id makes the call throw, unlike the unknown kind above, which is loaded. The
    // components made after it show that the failure did not upset the giving of ids.
    EXPECT_ANY_THROW(w.Root->CreateComItemsByXMLStr(Controls(Ctl("", "E", 0, 0, 10, 10, 0)), result, QPointF(),
                                                    TCreateComFromXMLZOrderMode::zmForceEqualEx, false));
    w.Root->CreateNewCom("Button", QPointF(1, 1), false, QString());
    // A new kind that makes its own three parts as it is built.
    w.Root->CreateNewCom("CompositeComboBox", QPointF(1, 100), false, QString());
    // Placed by reference, a copy gets a new id even where the element has one.
    w.Root->CreateComItemsByXMLStr(Controls(Ctl("Button", "A", 0, 0, 10, 10, 0)), result, QPointF(),
                                   TCreateComFromXMLZOrderMode::zmReference, false);
    // The same list was passed to the failed call, so a size of 1 also means that nothing of "E"
    // is in it.
    ASSERT_EQ(result.size(), 1);
    EXPECT_NE(result[0]->ID(), "A");

    QStringList ids;
    CollectIds(w.Root, ids);
    // Eight come from the load: A, the label, U, the second unknown one, G with its two buttons,
    // and K, which counts once. The new button makes 9, the new combo box with its three parts 13,
    // and the copy placed by reference 14.
    EXPECT_EQ(ids.size(), 14) << ids.join(',').toStdString();
    EXPECT_FALSE(ids.contains(QString()));
    // A set drops repeats, so equal sizes mean that no id occurs twice at any depth.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(',').toStdString();
    for (const char* kept : {"A", "U", "G", "K"})
        EXPECT_EQ(ids.count(kept), 1) << kept;
}

TEST(RootGroupLoad, ZOrderBeyondTheChildCountAppends)
{
    TFakeGroupWorker w;
    // B asks for 9 when one child stands, so it is appended at index 1. C then asks for 1 and is
    // inserted there, which moves B to the end.
    w.Load(Controls(Ctl("Button", "A", 0, 0, 10, 10, 0) + Ctl("Button", "B", 0, 0, 10, 10, 9) +
                    Ctl("Button", "C", 0, 0, 10, 10, 1)));
    EXPECT_EQ(TFakeGroupWorker::Ids(w.Root), "A,C,B");
}

TEST(RootGroupLoad, AMasterInsideAnOrdinaryGroupStopsTheWalkThere)
{
    TFakeGroupWorker w;
    // M names no master. G1 was built before the walk came to M and stays; G3 comes after it and
    // is not built, although it is an ordinary button.
    w.Load(Controls(Ctl("__group__", "G", 0, 0, 100, 100, 0,
                        Ctl("Button", "G1", 0, 0, 10, 10, 0) + Ctl("Master", "M", 0, 0, 10, 10, 1) +
                            Ctl("Button", "G3", 0, 0, 10, 10, 2)) +
                    Ctl("Button", "after", 0, 0, 10, 10, 1)));
    EXPECT_EQ(TFakeGroupWorker::Ids(w.Group("G")), "G1");
    // Only the group's own walk stops; its siblings are built.
    EXPECT_NE(w.Com("after"), nullptr);
}

TEST(RootGroupLoad, AnUnknownTypeIsKeptByAStandInWhileTheFactoryStillRefusesIt)
{
    TFakeGroupWorker w;
    w.Load(Controls(Ctl("NoSuchKind", "A", 0, 0, 10, 10, 0) + Ctl("Button", "B", 20, 0, 10, 10, 1)));
    EXPECT_EQ(TFakeGroupWorker::Ids(w.Root), "A,B");
    EXPECT_NE(dynamic_cast<TVellUnknownCom*>(w.Com("A")), nullptr);
    try {
        ComFactory().CreateComponent("NoSuchKind", w.Root, w.Root->PageLayer(), -1);
        FAIL();
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), "NoSuchKind not found.");
    }
}

// The attributes a child is made from, as they may be stored: an order that
// cannot be read (or is beyond an int) counts as 0 and puts the child first,
// one beyond the children appends it; the first of two attributes of a name
// counts; the type id is taken exactly (a wrong case is an unknown kind).
TEST(RootGroupLoad, StoredOrderIdAndTypeAttributesAsWritten)
{
    struct TCase {
        const char* Attributes;
        const char* Order;
        const char* TypeID;
    };
    // N is loaded next to A and B, so its place among them shows which order was read. 4294967297
    // is 2^32 + 1: cut to 32 bits it would be 1 and give A,N,B, so N,A,B proves that it counts as
    // 0. A stored -1 appends. Where zOrder is given as 2 and then as 0, the first gives A,B,N and
    // the second would give N,A,B.
    const TCase cases[] = {
        {R"(controlID="N" controlTypeID="Label" zOrder="1")", "A,N,B", "Label"},
        {R"(controlID="N" controlTypeID="Label" zOrder="7")", "A,B,N", "Label"},
        {R"(controlID="N" controlTypeID="Label" zOrder="x1")", "N,A,B", "Label"},
        {R"(controlID="N" controlTypeID="Label" zOrder="4294967297")", "N,A,B", "Label"},
        {R"(controlID="N" controlTypeID="Label" zOrder="-1")", "A,B,N", "Label"},
        {R"(controlID="N" controlTypeID="Label")", "N,A,B", "Label"},
        {R"(controlID="N" controlTypeID="Label" zOrder="2" zOrder="0")", "A,B,N", "Label"},
        {R"(controlID="N" controlID="M" controlTypeID="Shape" zOrder="1")", "A,N,B", "Shape"},
        {R"(controlID="N" controlTypeID="label" zOrder="1")", "A,N,B", "label"},
        {R"(controlID="N" controlTypeID="Top ActionBar" zOrder="1")", "A,N,B", "Top ActionBar"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Attributes);
        TFakeGroupWorker w;
        w.Load(Controls(Ctl("Button", "A", 0, 0, 10, 10, 0) + Ctl("Button", "B", 0, 0, 10, 10, 1)));
        // A second load adds to the children already in the root instead of replacing them, which
        // is why N meets A and B here.
        w.Load(Controls(QStringLiteral("<control %1/>").arg(QLatin1String(c.Attributes))));
        EXPECT_EQ(TFakeGroupWorker::Ids(w.Root), c.Order);
        ASSERT_NE(w.Com("N"), nullptr);
        // The type id is kept as written even for an unknown kind, so "label" does not turn into
        // "Label".
        EXPECT_EQ(w.Com("N")->TypeID(), c.TypeID);
        // A kind it knows is made of its own class, any other of the stand-in.
        const bool known = TVellFactory::FindKind(c.TypeID) != nullptr;
        EXPECT_EQ(dynamic_cast<TVellUnknownCom*>(w.Com("N")) == nullptr, known);
    }
}

TEST(RootGroupLoad, PreviewKeepsTheStoredZOrderAndPosition)
{
    TFakeGroupWorker w;
    w.Preview = true;
    pugi::xml_document doc;
    const QByteArray xml = Controls(Ctl("Button", "A", 13, 17, 10, 10, 5)).toUtf8();
    doc.load_buffer(xml.constData(), size_t(xml.size()));
    // A becomes the only child of an empty root and a start point of 50,50 is passed, so its index
    // and the point both differ from the stored values. In preview none of this may be written
    // back into the element.
    w.Root->CreateComItemsByXMLNode(doc.document_element(), nullptr, QPointF(50, 50),
                                    TCreateComFromXMLZOrderMode::zmAuto, false);
    pugi::xml_node element = doc.document_element().first_child();
    EXPECT_STREQ(element.attribute("zOrder").value(), "5");
    EXPECT_STREQ(element.attribute("x").value(), "13");
    EXPECT_STREQ(element.attribute("y").value(), "17");
}

TEST(RootGroupLoad, RepeaterConversionTurnsGroupsIntoRepeaterItems)
{
    TFakeGroupWorker w;
    QList<TVellComponent*> result;
    // The last argument, false in the other loads here, asks for the conversion. The stored type
    // is "__group__", so the type read back below can only come from it.
    w.Root->CreateComItemsByXMLStr(Controls(Ctl("__group__", "G", 0, 0, 10, 10, 0, Ctl("Button", "B", 0, 0, 5, 5, 0))),
                                   result, QPointF(), TCreateComFromXMLZOrderMode::zmForceEqual, true);
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result[0]->TypeID(), "RepeaterItem");
}

TEST(RootGroupLoad, PageWithNestedGroupsRoundTripsUnchanged)
{
    TFakeGroupWorker w;
    // Kinds whose elements hold nothing beyond the attributes at their
    // defaults, so that the page text is the whole expectation.
    const QString page = Controls(
        Ctl("Image", "A", -20, 5, 30, 20, 0) +
        Ctl("__group__", "G", 40, 50, 200, 150, 1,
            Ctl("Image", "G1", 0, 0, 40, 20, 0) +
                Ctl("__group__", "H", 10, 30, 100, 100, 1,
                    Ctl("Image", "H1", 0, 0, 50, 50, 0) + Ctl("Image", "H2", 50, 50, 50, 50, 1))) +
        Ctl("Image", "C", 300, 500, 60, 20, 2));
    w.Load(page);

    pugi::xml_document first;
    pugi::xml_node controls = first.append_child("controls");
    w.Root->WriteChildrenXml(controls);
    // Comparing the whole text covers ids, types, bounds, orders and nesting in one step. The
    // position of -20 in A also shows that a child outside the page's left edge is not pulled in.
    EXPECT_EQ(TFakeGroupWorker::Text(controls).toStdString(), page.toStdString());

    // A fresh worker has none of the first one's components, so the ids in the text are free and
    // can be kept.
    TFakeGroupWorker again;
    again.Load(TFakeGroupWorker::Text(controls));
    pugi::xml_document second;
    pugi::xml_node controls2 = second.append_child("controls");
    again.Root->WriteChildrenXml(controls2);
    EXPECT_EQ(TFakeGroupWorker::Text(controls2), TFakeGroupWorker::Text(controls));
    EXPECT_EQ(again.Com("H2")->Position(), QPointF(50, 50));
    EXPECT_EQ(again.Com("A")->Position(), QPointF(-20, 5));
    // The count goes through all levels: A, G, G1, H, H1, H2 and C make 7, while the root itself
    // has just three children.
    EXPECT_EQ(again.Root->GetComCount(), 7);
}

TEST(RootGroupCreate, RefusesPopupKindsInOrdinaryGroupsUnlessForced)
{
    TFakeGroupWorker w;
    w.Load(Controls(Ctl("__group__", "G", 0, 0, 100, 100, 0, Ctl("Button", "G1", 0, 0, 10, 10, 0))));
    TVellGroup* g = w.Group("G");
    // A refusal is reported as a null result, not as an exception, so callers have to test the
    // pointer before they use it.
    EXPECT_EQ(g->CreateNewCom("PopupPanel", QPointF(), false, ""), nullptr);
    g->SetIsForceCreateChild(true);
    EXPECT_NE(g->CreateNewCom("PopupPanel", QPointF(), false, ""), nullptr);
    EXPECT_NE(w.Root->CreateNewCom("PopupPanel", QPointF(), false, ""), nullptr);
    // The edit mode is stronger than the kind: with creation denied, even a plain button in the
    // root is refused.
    w.Root->SetEditMode(TModeGroupEditMode::emCreateDeleteChildDeny);
    EXPECT_EQ(w.Root->CreateNewCom("Button", QPointF(), false, ""), nullptr);
}

TEST(RootGroupCreate, NewComponentIsPlacedAnnouncedAndRecorded)
{
    TFakeGroupWorker w;
    QStringList log;
    // The callback notes the group, the kind and the isGroup flag, so the log shows the order of
    // the calls as well as their arguments.
    w.Root->OnComCreated = [&](TVellGroup* g, TVellComponent* c, bool isGroup) {
        log << (g == w.Root ? "root" : "other") + QString(":") + c->TypeID() + (isGroup ? ":group" : "");
    };
    TVellComponent* timer = w.Root->CreateNewCom("Timer", QPointF(1, 2), false, "t");
    TVellComponent* button = w.Root->CreateNewCom("Button", QPointF(30, 40), true, "b");
    // Invisible interactive kinds stay on top.
    EXPECT_EQ(w.Root->Items(), QList<TVellComponent*>({button, timer}));
    EXPECT_EQ(button->Position(), QPointF(30, 40));
    EXPECT_EQ(button->Alias(), "b");
    EXPECT_EQ(log, QStringList({"root:Timer:group", "root:Button"}));
    // The timer was made with false as third argument: it is announced with isGroup set and leaves
    // no undo command. The button was made with true, is announced without the flag and leaves the
    // only command.
    ASSERT_EQ(w.Undo.size(), 1u);
    EXPECT_EQ(w.Undo[0].Kind, TGroupUndoCommand::TKind::Add);
    EXPECT_EQ(w.Undo[0].Coms.at(0).ComID, button->ID());
    // Both creations are reported as changes, including the timer's, which cannot be found among
    // the undo commands.
    EXPECT_EQ(w.Changes.size(), 2u);
}

TEST(RootGroupCreate, StatusBarSnapsToTheTopOnlyOnMobilePages)
{
    struct Case {
        TVellPlatform platform;
        QRectF expected;
    };
    // On the phone page the bar ignores the requested 30,40 and takes the full width of 400 at the
    // top. On the web page it stays where it was asked for, 340 wide. The height is 20 in both
    // cases.
    for (const Case& c : {Case{TVellPlatform::MtMobile, QRectF(0, 0, 400, 20)},
                          Case{TVellPlatform::MtWeb, QRectF(30, 40, 340, 20)}}) {
        TFakeGroupWorker w;
        w.Platform = c.platform;
        TVellComponent* bar = w.Root->CreateNewCom("StatusBar(IOS)", QPointF(30, 40), false, "");
        EXPECT_EQ(bar->BoundsRect(), c.expected);
    }
}

// The requested point 30,40 has no effect on either kind. 600 / 27.3 is about 21.98, and the width
// is cut to 21, not rounded to 22. The strip touches the right edge, so its left is 400 - 21 =
// 379.
TEST(RootGroupCreate, ModalScreenAndLetterNavigationFillTheirEdges)
{
    TFakeGroupWorker w;
    w.Platform = TVellPlatform::MtPad;
    EXPECT_EQ(w.Root->CreateNewCom("ModalScreen", QPointF(30, 40), false, "")->BoundsRect(), QRectF(0, 0, 400, 600));
    // The strip is as wide as the page's height allows: 600 / 27.3.
    EXPECT_EQ(w.Root->CreateNewCom("LetterNavigation", QPointF(30, 40), false, "")->BoundsRect(),
              QRectF(379, 0, 21, 600));
}

TEST(RootGroupCreate, NewBarsAndInputsSpanAPhonePageAndAre340WideElsewhere)
{
    const char* kinds[] = {"Control PopOver", "ScopeBar", "Tabs", "Top ActionBar", "Contexual ActionBar",
                           "TextField", "Spinner", "StatusBar(Android)", "NavigationBar"};
    for (TVellPlatform platform : {TVellPlatform::MtMobile, TVellPlatform::MtWeb}) {
        TFakeGroupWorker w;
        w.Platform = platform;
        const qreal expected = platform == TVellPlatform::MtMobile ? 400 : 340;
        for (const char* kind : kinds) {
            TVellComponent* com = w.Root->CreateNewCom(QString::fromLatin1(kind), QPointF(30, 40), false, "");
            // Creation can return null, and the width is read through the pointer, so the test has
            // to stop here if a kind is refused.
            ASSERT_TRUE(com) << kind;
            EXPECT_EQ(expected, com->Width()) << kind;
        }
    }
}

TEST(RootGroupCreate, AKeyboardFollowsThePagesOrientationAndSitsOnItsBottom)
{
    TFakeGroupWorker w;
    w.Platform = TVellPlatform::MtMobile;
    w.Orientation = TVellScreenOrientation::MoLandscape;
    auto* keyboard = dynamic_cast<TVellKeyboard*>(w.Root->CreateNewCom("Keyboard", QPointF(30, 40), false, ""));
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(TComSizeMode::SmHori, keyboard->KeyBoardDirection());
    // The height is asked from the keyboard itself for the page width of 400, so the expected
    // bounds hold whatever picture it uses. The top then has to be 600 - h for the keyboard to end
    // at the bottom edge.
    const float h = keyboard->CalRatioHeightBySpecifiedWidth(400);
    EXPECT_EQ(QRectF(0, 600 - h, 400, h), keyboard->BoundsRect()) << "its picture's proportions at the page's width";
    // The orientation is read when a keyboard is created, so changing it on the same worker is
    // enough for the second case.
    w.Orientation = TVellScreenOrientation::MoPortrait;
    auto* upright = dynamic_cast<TVellKeyboard*>(w.Root->CreateNewCom("Keyboard", QPointF(30, 40), false, ""));
    EXPECT_EQ(TComSizeMode::SmVert, upright->KeyBoardDirection());
}

TEST(RootGroupCreate, CloneSelectsTheCopiesEachDirectlyAboveItsOriginal)
{
    TFakeGroupWorker w;
    w.Load(Controls(Ctl("Button", "A", 0, 0, 10, 10, 0) + Ctl("Button", "B", 20, 0, 10, 10, 1) +
                    Ctl("Button", "C", 40, 0, 10, 10, 2) + Ctl("Button", "D", 60, 0, 10, 10, 3)));
    for (const char* id : {"A", "C", "D"})
        w.Root->AddComToSelItems(w.Com(id));
    // AddComToSelItems gathers the three components and SelCurrentItems then makes them the
    // current selection. CloneCom takes no components as arguments and works on what is selected,
    // so both steps have to come first.
    w.Root->SelCurrentItems();
    w.Root->CloneCom(QPointF(5, 5));
    const QList<TVellComponent*> items = w.Root->Items();
    // Four originals and three copies. B was not selected and gets no copy.
    ASSERT_EQ(items.size(), 7);
    QStringList order;
    for (TVellComponent* com : items)
        order << (QStringList({"A", "B", "C", "D"}).contains(com->ID()) ? com->ID() : "copy");
    EXPECT_EQ(order, QStringList({"A", "copy", "B", "C", "copy", "D", "copy"}));
    // The selection moves from the originals to the copies, listed from bottom to top: the indexes
    // 1, 4 and 6 are the places right after A, C and D.
    EXPECT_EQ(w.Root->SelItems(), QList<TVellComponent*>({items[1], items[4], items[6]}));
    EXPECT_EQ(items[1]->Position(), QPointF(5, 5));
    ASSERT_FALSE(w.Undo.empty());
    // One command holds all three copies, so they belong to a single undo step.
    EXPECT_EQ(w.Undo.back().Coms.size(), 3);
}

TEST(RootGroupCreate, ImportAppendsWithFreshIdsAndSelectsThem)
{
    TFakeGroupWorker w;
    w.Load(Controls(Ctl("Button", "A", 0, 0, 10, 10, 0)));
    QList<TVellComponent*> list;
    // The imported button asks for id A, which is taken, and for order 0, which is the place of
    // the existing A. It gets neither: it is put after A under a new id.
    w.Root->ImportCom(Controls(Ctl("Button", "A", 0, 0, 10, 10, 0) + Ctl("Label", "L", 0, 0, 10, 10, 1)), list,
                      QPointF());
    ASSERT_EQ(list.size(), 2);
    // mid(1) is everything after the loaded A, so this compares the order of the imported
    // components as well as their number.
    EXPECT_EQ(w.Root->Items().mid(1), list);
    EXPECT_NE(list[0]->ID(), "A");
    EXPECT_EQ(w.Root->SelItems(), list);
}

TEST(RootGroupCreate, ImportIntoARepeaterItemGivesFreshRepeatIds)
{
    TFakeGroupWorker w;
    // The item is built directly, because the import needs a parent of this kind to give repeat
    // ids.
    TVellGroup* item = TestSupport::CreateCom<TVellGroup>(w.Root, "RepeaterItem", &w, -1);
    QList<TVellComponent*> list;
    item->ImportCom(Controls(Ctl("Button", "P", 0, 0, 10, 10, 0)), list, QPointF());
    ASSERT_EQ(list.size(), 1);
    EXPECT_FALSE(list[0]->RepeatID().isEmpty());
}

TEST(RootGroupCreate, PostponedChildrenAreBuiltWhenResolved)
{
    TFakeGroupWorker w;
    std::unique_ptr<TVellComponent> group = TVellComponent::Construct<TVellGroup>(w.Root, "__group__", &w, -1);
    auto* g = static_cast<TVellGroup*>(group.get());
    // This has to be set before SetXmlNode, which hands over the children. The plain pointer g is
    // taken beforehand because the unique_ptr is empty once it has been moved into Place.
    g->SetImmediatelyResolveChildNodes(false);
    TestSupport::Place(std::move(group));
    pugi::xml_document doc;
    const QByteArray xml = Ctl("__group__", "G", 0, 0, 100, 100, 0, Ctl("Button", "X", 0, 0, 10, 10, 0)).toUtf8();
    doc.load_buffer(xml.constData(), size_t(xml.size()));
    g->SetXmlNode(doc.first_child());
    EXPECT_TRUE(g->Items().isEmpty());
    // Until then the children are written back as they were read.
    pugi::xml_document out;
    g->ComPropertyToXML(out.append_child("control"));
    EXPECT_TRUE(out.first_child().child("groupChildrenDescriptors").child("control"));
    // Whoever waits for the children hears of them once they stand.
    QStringList heard;
    Rtl::TMessageManager& messages = Rtl::TMessageManager::DefaultManager();
    // The manager passes the sender as an untyped address. g is cast to TVellComponent before
    // comparing, since a base part of an object may have a different address from the object
    // itself.
    const auto id = messages.SubscribeToMessage<TScrollAreaThreadLoadedMessage>(
        [&](const TScrollAreaThreadLoadedMessage& m, const void* sender) {
            EXPECT_EQ(sender, static_cast<const TVellComponent*>(g));
            heard << TFakeGroupWorker::Ids(m.Group());
        });
    g->ResolveChildNodes();
    // The second call must do nothing: a repeated build would put another button into the group,
    // and a repeated message would put a second entry into the list.
    g->ResolveChildNodes();
    // The handler refers to local variables of this test while the manager lives on, so it has to
    // be removed before they go out of scope.
    messages.Unsubscribe(id);
    EXPECT_EQ(heard, QStringList({"X"}));
    EXPECT_EQ(TFakeGroupWorker::Ids(g), "X");
    // Resolving turns the flag back on, so the group no longer counts as postponed.
    EXPECT_TRUE(g->ImmediatelyResolveChildNodes());
    EXPECT_TRUE(w.Calls.contains("OnLoad:" + g->ID()));
}

TEST(RootGroupLoad, MasterInstancesBuildAFreshCopyOfTheirMasterDocument)
{
    TFakeGroupWorker w;
    // The key is the masterID that the instances below refer to. The worker hands the master's
    // text to the group when such an instance is loaded.
    w.Masters["M1"] = "<groupChildrenDescriptors>" + Ctl("Button", "inMaster", 3, 4, 10, 10, 0) +
                      Ctl("Label", "second", 0, 0, 10, 10, 1) + "</groupChildrenDescriptors>";
    // The content the page stored below the instance gives way to the
    // master's; only the ids it stored stay.
    const QString instance = "<control controlID=\"I\" controlTypeID=\"Master\" masterID=\"M1\" x=\"0\" y=\"0\" "
                             "w=\"100\" h=\"100\" zOrder=\"0\"><groupChildrenDescriptors>" +
                             Ctl("Button", "stale", 0, 0, 5, 5, 0) + "</groupChildrenDescriptors></control>";
    // The second instance differs in its own id and order but still stores the child id "stale",
    // which sets up the clash checked below.
    QString other = instance;
    other.replace("\"I\"", "\"J\"").replace("zOrder=\"0\"", "zOrder=\"1\"");
    w.Load(Controls(instance + other));

    TVellGroup* first = w.Group("I");
    TVellGroup* second = w.Group("J");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Items().size(), 2);
    ASSERT_EQ(second->Items().size(), 2);
    // The first member takes the stored id, but its position 3,4 and height 10 come from the
    // master. The page's own child had 0,0 and 5.
    EXPECT_EQ(first->Items()[0]->ID(), "stale");
    EXPECT_EQ(first->Items()[0]->Position(), QPointF(3, 4));
    EXPECT_EQ(first->Items()[0]->Height(), 10);
    // The second instance stored the same id: taken, so it gets a new one.
    EXPECT_NE(second->Items()[0]->ID(), "stale");
    EXPECT_NE(second->Items()[0]->ID(), "inMaster");
    // Nothing was stored for the second member, so each instance has to give it an id of its own.
    // The master's "second" used twice would clash.
    EXPECT_NE(first->Items()[1]->ID(), second->Items()[1]->ID());
    EXPECT_EQ(first->Items()[1]->TypeID(), "Label");
}

TEST(RootGroupLoad, MasterMembersKeepTheirStoredIdsLoadAfterLoad)
{
    // The master grew a member since the page was saved: the new one gets a
    // new id, the others keep theirs.
    const QString master = "<groupChildrenDescriptors>" + Ctl("Button", "m1", 0, 0, 10, 10, 0) +
                           Ctl("Label", "m2", 0, 0, 10, 10, 1) + Ctl("Image", "m3", 0, 0, 10, 10, 2) +
                           "</groupChildrenDescriptors>";
    // The page stores two children and the master has three. None of the stored ids occurs in the
    // master, so members and ids cannot be matched by id.
    const QString page = "<control controlID=\"I\" controlTypeID=\"Master\" masterID=\"M1\" x=\"0\" y=\"0\" "
                         "w=\"100\" h=\"100\" zOrder=\"0\"><groupChildrenDescriptors>" +
                         Ctl("Button", "kept1", 0, 0, 10, 10, 0) + Ctl("Label", "kept2", 0, 0, 10, 10, 1) +
                         "</groupChildrenDescriptors></control>";
    TFakeGroupWorker w;
    w.Masters["M1"] = master;
    w.Load(Controls(page));
    TVellGroup* instance = w.Group("I");
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->Items().size(), 3);
    EXPECT_EQ(instance->Items()[0]->ID(), "kept1");
    EXPECT_EQ(instance->Items()[1]->ID(), "kept2");
    // The third member has no stored counterpart. It must not take over "m3" from the master
    // either, because a further instance would then claim the same id.
    EXPECT_FALSE(QStringList({"m1", "m2", "m3", "kept1", "kept2"}).contains(instance->Items()[2]->ID()));
}

namespace {

// A connector as far as creation cares: "IsCurved" true means straight.
class TestConnector : public TVellComponent {
    // The class is local to this file, so creation code cannot know its type. The property makes
    // IsCurved reachable by name through the meta-object, and the moc file included at the end
    // supplies that code.
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool IsCurved READ IsCurved WRITE SetIsCurved)

public:
    using TVellComponent::TVellComponent;
    bool IsCurved() const { return FCurved; }
    void SetIsCurved(bool value) { FCurved = value; }

private:
    // Starts as curved, so a value of true can only come from code that set it after construction.
    bool FCurved = false;
};

} // namespace

TEST(RootGroupCreate, ANewLineIsStraightAndANewArrowStaysCurved)
{
    // Keeps the registered creators when it is constructed and registers them again when it is
    // destroyed, which also happens if a check ends the test early. It has to be declared before
    // the creators are replaced, or it would keep the test's own ones. Both kinds must already be
    // registered, since the result of FindKind is used without a test.
    struct Restore {
        TVellComCreator Line = TVellFactory::FindKind("Line")->Create;
        TVellComCreator Arrow = TVellFactory::FindKind("Arrow")->Create;
        ~Restore()
        {
            TVellFactory::RegisterKindClass("Line", Line);
            TVellFactory::RegisterKindClass("Arrow", Arrow);
        }
    } restore;
    // Builds a TestConnector for whichever type name is asked for, which is what makes the
    // static_casts below valid.
    const TVellComCreator make = [](IVellGroup* g, const QString& type, IPageWorkerLayer* layer, int z) {
        return std::unique_ptr<TVellComponent>(TVellComponent::Construct<TestConnector>(g, type, layer, z));
    };
    TVellFactory::RegisterKindClass("Line", make);
    TVellFactory::RegisterKindClass("Arrow", make);
    TFakeGroupWorker w;
    EXPECT_TRUE(static_cast<TestConnector*>(w.Root->CreateNewCom("Line", QPointF(), false, ""))->IsCurved());
    // Line and Arrow share one class and one creator here, so the different result comes from the
    // kind name alone.
    EXPECT_FALSE(static_cast<TestConnector*>(w.Root->CreateNewCom("Arrow", QPointF(), false, ""))->IsCurved());
    // Lines read from a page keep what the page says.
    w.Load(Controls(Ctl("Line", "L", 0, 0, 10, 10, 0)));
    EXPECT_FALSE(static_cast<TestConnector*>(w.Com("L"))->IsCurved());
}

#include "RootGroupTest.moc"
