// What a component does with real links, entries and supported commands.
#include "model/components/GroupTestWorker.h"

#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"
#include "common/CommandParams.h"
#include "common/InteractionsRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Takes over the constructors and adds nothing, so what the tests see through it is the behaviour
// of the text base class itself.
class TPlainText : public TVellTextComponent {
public:
    using TVellTextComponent::TVellTextComponent;
};

// A kind that asks its list while it fills it, and takes a command off again.
class TWithoutRotation : public TVellComponent {
public:
    using TVellComponent::TVellComponent;
    // These three are filled in while the command list is being built and read straight after
    // Construct returns. The hook therefore has to run inside Construct, but after the base
    // constructor, because a virtual call made from a base constructor would not reach this
    // override.
    bool HadRotate = false;
    bool RemovedRotate = false;
    // No count can be negative, so -1 shows that the hook has not run.
    int CountLeft = -1;

protected:
    void InitSupportedCommands() override
    {
        // The base must fill the list first: otherwise there would be no Rotate to find or to take
        // off. Its six commands become five once Rotate is gone.
        TVellComponent::InitSupportedCommands();
        IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
        HadRotate = commands->HasCommand(QStringLiteral("Rotate"));
        RemovedRotate = commands->RemoveCmd(QStringLiteral("Rotate"));
        CountLeft = commands->CommandCount();
        // Replaces the default of 200 for ByX in this list only. The empty third argument gives no
        // description.
        commands->AssignParam(QStringLiteral("Move"), QStringLiteral("ByX"), QString(), 50);
    }
};

// A kind whose list carries values given from outside, as a kind's list
// carries its new component's colour and text.
class TGivenValues : public TVellComponent {
public:
    using TVellComponent::TVellComponent;
    // Static because the hook reads them during Construct, before the caller has an object to set
    // members on. A test must assign both before each Construct, and they hold their last values
    // until they are assigned again.
    static inline QString Text;
    static inline QVariant ByX;

protected:
    void InitSupportedCommands() override
    {
        TVellComponent::InitSupportedCommands();
        IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
        // Comes after the base commands, so Set Text is the seventh and last name in the list.
        commands->InitSetTextCmd(Text);
        commands->AssignParam(QStringLiteral("Move"), QStringLiteral("ByX"), QString(), ByX);
    }
};

// Binds the registration to an object's lifetime, so that it is also undone when a failed ASSERT
// ends a test early.
struct TRegistration {
    TRegistration() { RegisterInteractions(); }
    ~TRegistration() { UnregisterInteractions(); }
};

// Gives the names in list order, so comparisons against it check the order as well as the content.
// A component without a list gives an empty result.
QStringList CommandNames(const TVellComponent& com)
{
    QStringList names;
    const IVellInteractiveCommandList* list = com.InteractiveCmdsSupported();
    for (int i = 0; list && i < list->CommandCount(); ++i)
        names << list->CommandName(i);
    return names;
}

// Turns a raised EPlainError into its message, and a call that raises nothing into an empty
// string. Errors of unrelated types are not caught here and reach the test framework.
QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EPlainError& e) {
        return e.Message();
    }
    return {};
}

class ComInteractionsTest : public ::testing::Test {
protected:
    // Declared first on purpose: members are built in this order and destroyed in reverse, so the
    // registration is there before the worker and its components are made and is undone only after
    // the worker is gone.
    TRegistration registration;
    GroupTest::TFakeGroupWorker worker;
    // The initialisers call Add, which uses worker.Root, so both components must stay below the
    // worker. The fixture holds plain pointers and never deletes them.
    TVellComponent* source = Add(QPointF(10, 10));
    TVellComponent* target = Add(QPointF(100, 10));

    TVellComponent* Add(const QPointF& pos)
    {
        // A kind without text: it offers the base commands only.
        TVellComponent* com = worker.Root->CreateNewCom(QStringLiteral("Image"), pos, false, QString());
        // A fixed size lets the tests write areas as plain numbers: 60 wide and 30 high, with (30,
        // 0) halfway along the top.
        com->SetSize(QSizeF(60, 30));
        return com;
    }
    // A cast to a reference throws std::bad_cast if the object is of another type, so a wrong type
    // fails the test at once instead of giving a null pointer.
    static TInteractiveEntries& EntriesOf(TVellComponent* com)
    {
        return dynamic_cast<TInteractiveEntries&>(*com->InteractiveEntries());
    }
    static TVellLinks& LinksOf(TVellComponent* com) { return dynamic_cast<TVellLinks&>(*com->Links()); }
    // Adds a checked Move aimed at target to the source's entry 0. The returned record is a
    // temporary, but the target node belongs to the entry, so the reference stays good until that
    // node is removed.
    TInteractiveTarget& AddMove(const QString& eventType = QStringLiteral("atClick"))
    {
        return *source->AddInteractiveCmd(0, eventType, target, QStringLiteral("Move"), true).Target.get();
    }
};

} // namespace

// A new component starts with one link and one entry, both of them blank: the link names no page
// and the entry has nothing to run, so it does not count as valid.
TEST_F(ComInteractionsTest, FactoryMadeComponentsCarryLinksEntriesAndCommands)
{
    TVellComponent* com = Add(QPointF(0, 0));
    ASSERT_EQ(LinksOf(com).Count(), 1);
    EXPECT_EQ(LinksOf(com).TargetPageID(0), "");
    ASSERT_EQ(EntriesOf(com).Count(), 1);
    EXPECT_FALSE(EntriesOf(com).IsValid(0));
    // The order is part of the check. Scale stands before Resize here, while the factory's table
    // has them the other way round.
    EXPECT_EQ(CommandNames(*com),
              QStringList({"Change Visibility", "Move", "Scale", "Resize", "Rotate", "Set Color"}));
    const auto& commands = dynamic_cast<const TInteractiveCommandList&>(*com->InteractiveCmdsSupported());
    // The end value of Set Color is taken from the component's own colour, held as an unsigned
    // 32-bit number.
    EXPECT_EQ(TestSupport::CommandParam(commands, "Set Color", "ToValue"), QVariant::fromValue(quint32(com->Color())));
}

TEST_F(ComInteractionsTest, TextComponentsAlsoTakeTextCommands)
{
    // Construct hands over a unique_ptr, so this component belongs to the test although
    // worker.Root is passed to it.
    std::unique_ptr<TPlainText> text = TVellComponent::Construct<TPlainText>(worker.Root, "Label", &worker, -1);
    EXPECT_EQ(CommandNames(*text), QStringList({"Change Visibility", "Move", "Scale", "Resize", "Rotate", "Set Color",
                                                "Set Text", "Set Text Color"}));
    const auto& commands = dynamic_cast<const TInteractiveCommandList&>(*text->InteractiveCmdsSupported());
    // Without this check the next comparison could pass with two empty texts.
    EXPECT_FALSE(text->Text().isEmpty());
    EXPECT_EQ(TestSupport::CommandParam(commands, "Set Text", "FromValue"), text->Text());
    EXPECT_EQ(TestSupport::CommandParam(commands, "Set Text Color", "ToValue"), QVariant::fromValue(quint32(text->TextColor())));
}

// Three calls build two separate branches. The first and third name the same entry, event and
// target, so they meet in one target node that ends up with Move and Scale. The second goes to
// entry 1 under atLoad.
TEST_F(ComInteractionsTest, AddInteractiveCmdCopiesTheTargetsCommand)
{
    const TInteractiveRecord first = source->AddInteractiveCmd(0, "atClick", target, "Move", true);
    first.Target->IsAutoRecovery = true;
    // Gives the source an entry with index 1. The next call needs it, since an index without an
    // entry is refused.
    EntriesOf(source).AddEntry(QRectF(0, 0, 10, 10));
    source->AddInteractiveCmd(1, "atLoad", target, "Rotate", false);
    const TInteractiveRecord again = source->AddInteractiveCmd(0, "atClick", target, "Scale", false);

    EXPECT_EQ(again.EntryIndex, 0);
    EXPECT_EQ(again.Target, first.Target.get());
    // The third call reuses the node but sets its auto recovery back to false, although it was
    // switched on by hand after the first call.
    EXPECT_FALSE(again.Target->IsAutoRecovery);
    EXPECT_EQ(again.Target->TargetID, target->ID());
    EXPECT_EQ(again.Target->TargetCom(), target);
    EXPECT_EQ(again.Command->TargetCom.get(), target);
    EXPECT_TRUE(again.Event->IsChecked); // from the first, checked, call
    ASSERT_EQ(again.Target->CommandItems.Count(), 2);
    // The last argument sets the check mark of the command just added and leaves earlier commands
    // alone: Move stays checked while Scale is added unchecked.
    EXPECT_TRUE(first.Command->IsChecked);
    EXPECT_FALSE(again.Command->IsChecked);
    EXPECT_EQ(again.Command->CmdName, "Scale");

    // A copy: changing it leaves the target's own command as it was.
    first.Command->SetValue("ByX", 1);
    const auto& supported = dynamic_cast<const TInteractiveCommandList&>(*target->InteractiveCmdsSupported());
    // 200 is the default step; the 1 set above went into the copy only.
    EXPECT_EQ(TestSupport::CommandParam(supported, "Move", "ByX"), 200);

    const TInteractiveRecord second = source->AddInteractiveCmd(1, "atLoad", target, "Move", true);
    EXPECT_EQ(second.EntryIndex, 1);
    // The atLoad target in entry 1 already had Rotate, so Move makes two. The commands in entry 0
    // are not counted here.
    EXPECT_EQ(second.Target->CommandItems.Count(), 2);
}

// Each refusal must come before anything is added. With the single entry 0, index 1 is just past
// the end and -1 just below the start; both give the same message as a missing target.
TEST_F(ComInteractionsTest, AddInteractiveCmdRefusals)
{
    const QString noEntry = "A entry parameter must be assigned.";
    EXPECT_EQ(ErrorOf([&] { source->AddInteractiveCmd(0, "atClick", nullptr, "Move", true); }), noEntry);
    EXPECT_EQ(ErrorOf([&] { source->AddInteractiveCmd(1, "atClick", target, "Move", true); }), noEntry);
    EXPECT_EQ(ErrorOf([&] { source->AddInteractiveCmd(-1, "atClick", target, "Move", true); }), noEntry);
    // An Image does not offer Set Text, and a command missing from the target's own list cannot be
    // copied. Only the fact that an error is raised is checked, not its wording.
    EXPECT_FALSE(ErrorOf([&] { source->AddInteractiveCmd(0, "atClick", target, "Set Text", true); }).isEmpty());
    // Nothing was left behind by the refusals.
    EXPECT_TRUE(EntriesOf(source).Items.At(0)->Data->EventItems.IsEmpty());
}

TEST_F(ComInteractionsTest, ATerminateCommandCountsOnlyForItsResolvedTarget)
{
    TInteractiveTarget& aimed = AddMove();
    EXPECT_FALSE(EntriesOf(source).HasTerminateCmd(*target));
    // Built by hand because Terminate is not among the commands an Image offers, so
    // AddInteractiveCmd would refuse it.
    auto terminate = std::make_unique<TInteractiveCommand>();
    terminate->CmdName = "Terminate";
    aimed.CommandItems.Add(std::move(terminate));
    EXPECT_TRUE(EntriesOf(source).HasTerminateCmd(*target));
    EXPECT_FALSE(EntriesOf(source).HasTerminateCmd(*source));
    // Taking away the resolved component is enough: the Terminate command is still in the list but
    // no longer counts for target.
    aimed.BindTargetCom(nullptr);
    EXPECT_FALSE(EntriesOf(source).HasTerminateCmd(*target));
}

// LastInteractiveRec points into the entry's tree without owning it. An ID that matches nothing
// must leave it alone; removing the real target also removes the emptied event, and the record's
// pointer to that event becomes null.
TEST_F(ComInteractionsTest, RemovingATargetForgetsTheLastPosition)
{
    source->LastInteractiveRec = source->AddInteractiveCmd(0, "atClick", target, "Move", true);
    source->RemoveInteractiveTargetByID("OTHER");
    EXPECT_TRUE(source->LastInteractiveRec.Target);

    source->RemoveInteractiveTargetByID(target->ID());
    EXPECT_FALSE(source->LastInteractiveRec.Event);
    EXPECT_FALSE(EntriesOf(source).IsValid(0));
}

TEST_F(ComInteractionsTest, ComponentXmlCarriesLinksAndInteractions)
{
    AddMove();
    // The link needs a page to be written at all: further down, a component whose only link has no
    // page gets no links node.
    LinksOf(source).Link(0)->ChangeTargetPageID("PAGE-2");
    source->RefreshLinkArea();
    const pugi::xml_node node = source->XmlNode();
    ASSERT_TRUE(FindXmlChild(node, "links"));
    ASSERT_TRUE(FindXmlChild(node, "interactiveData"));

    TVellComponent* copy = Add(QPointF(0, 0));
    copy->ComPropertyToXML(copy->XmlNode());
    EXPECT_FALSE(FindXmlChild(copy->XmlNode(), "links")); // its one link leads nowhere
    // The copy reads the source's node in place of its own and must take over both the page and
    // the interactions.
    copy->SetXmlNode(node);
    EXPECT_EQ(LinksOf(copy).TargetPageID(0), "PAGE-2");
    // The stored target ID comes back unchanged, so the copy's entry aims at the same component as
    // the source's.
    const TInteractiveTarget* read = EntriesOf(copy).Items.At(0)->FindTarget("atClick", target->ID());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->CommandItems.FindByName("Move"));
}

TEST_F(ComInteractionsTest, RefreshLinkAreaFitsTheFirstAreas)
{
    // Both areas start out deliberately wrong, so the test can tell a refreshed rectangle from an
    // untouched one.
    LinksOf(source).SetAreaRect(0, QRectF(1, 1, 2, 2));
    EntriesOf(source).SetAreaRect(0, QRectF(1, 1, 2, 2));
    source->RefreshLinkArea();
    EXPECT_EQ(LinksOf(source).AreaRect(0), source->GetPaddedRect());
    EXPECT_EQ(EntriesOf(source).AreaRect(0), source->GetPaddedRect());
}

TEST_F(ComInteractionsTest, EntriesTakeShapeAndRectangleOfTheirLink)
{
    LinksOf(source).SetAreaShape(0, TVellLinkAreaShape::StPath);
    LinksOf(source).SetAreaRect(0, QRectF(5, 5, 10, 10));
    LinksOf(source).SetAreaAlt(0, "alt");
    // Copies from link 0 to entry 0. Shape and rectangle go across, but the alternative text stays
    // behind, so the entry's remains empty.
    source->SyncEntryLinkArea(0);
    EXPECT_EQ(EntriesOf(source).AreaShape(0), TVellLinkAreaShape::StPath);
    EXPECT_EQ(EntriesOf(source).AreaRect(0), QRectF(5, 5, 10, 10));
    EXPECT_EQ(EntriesOf(source).AreaAlt(0), "");
}

TEST_F(ComInteractionsTest, StartingBindsEveryTargetOrNothing)
{
    std::vector<TInteractiveBehaviour*> started;
    // Takes the place of whatever would play the behaviour and only notes what it was handed.
    // Starting can thus be checked without running an animation.
    SetInteractiveStartHandler([&](TVellComponent& from, TInteractiveBehaviour& behaviour, TVellComponent*) {
        EXPECT_EQ(&from, source);
        started.push_back(&behaviour);
        return true;
    });
    TInteractiveTarget& aimed = AddMove();
    aimed.CommandItems.At(0)->SetValue("Delay", 150);
    // The entry has no event of this type, so the handler is not called.
    source->StartInteraction("atDoubleClick", 0, nullptr);
    EXPECT_TRUE(started.empty());

    source->StartInteraction("atClick", 0, nullptr);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(aimed.TargetCom(), target);
    EXPECT_EQ(aimed.SourceCom(), source);
    // Starting copies the Delay parameter, 150, into UsedDelay, the value kept for the run.
    EXPECT_EQ(aimed.CommandItems.At(0)->UsedDelay, 150);

    TInteractiveRecord missing;
    // No component has the ID GONE. The new target joins the same event and behaviour as the good
    // one, so the next start cannot bind all of them and hands over nothing: the count stays at 1.
    EntriesOf(source).Items.At(0)->CreateNewTarget("atClick", "GONE", missing, true);
    source->StartInteraction("atClick", 0, nullptr);
    EXPECT_EQ(started.size(), 1u);
    // The handler refers to this test's local variables, so it has to be taken off before they go.
    SetInteractiveStartHandler(nullptr);
}

TEST_F(ComInteractionsTest, TargetReferencesDieWithTheirComponent)
{
    TInteractiveTarget& aimed = AddMove();
    ASSERT_EQ(aimed.TargetCom(), target);
    // From here on target must not be used. The node aimed belongs to the source and lives on,
    // with the component references in it and in its command turned to null.
    worker.Root->RemoveChildCom(target, false, false);
    EXPECT_EQ(aimed.TargetCom(), nullptr);
    EXPECT_EQ(aimed.CommandItems.At(0)->TargetCom.get(), nullptr);
}

// Link 0 covers the whole component but names no page, while link 1 covers the left half and does.
// At (10, 10) both contain the point, and the search passes over link 0 and gives 1.
TEST_F(ComInteractionsTest, TriggersSkipAreasThatLeadNowhere)
{
    TVellLinks& links = LinksOf(source);
    links.SetAreaRect(0, QRectF(0, 0, 60, 30)); // no target page
    links.AddLink("PAGE-2", QRectF(0, 0, 30, 30));
    EntriesOf(source).SetAreaRect(0, QRectF(0, 0, 30, 30));
    // Gives the entry something to run; without it the entry would be invalid and could not be
    // hit.
    AddMove();

    const TTriggerRecord inside = source->FillTrigger(QPointF(10, 10));
    EXPECT_EQ(inside.LinkIndex, 1);
    EXPECT_EQ(inside.EntryIndex, 0);
    // x = 30 lies exactly on the right edge of link 1 and of the entry, and the edge does not
    // count as inside, unlike in QRectF::contains. Link 0 still covers the point but leads
    // nowhere, so both indexes are -1.
    const TTriggerRecord onEdge = source->FillTrigger(QPointF(30, 10));
    EXPECT_EQ(onEdge.LinkIndex, -1);
    EXPECT_EQ(onEdge.EntryIndex, -1);
}

TEST_F(ComInteractionsTest, EntriesServeTheComponentsLastRecord)
{
    // The entries object also implements this second interface, while the record itself is kept in
    // the component. The cast goes across from one interface to the other.
    auto& record = dynamic_cast<IVellLastInteractiveRecord&>(*source->InteractiveEntries());
    source->LastInteractiveRec = source->AddInteractiveCmd(0, "atLoad", target, "Move", true);
    // There is no entry 3. The odd number shows that the value is read from the component's record
    // and not worked out from the entries.
    source->LastInteractiveRec.EntryIndex = 3;
    EXPECT_EQ(record.LastRecordEntryIndex(), 3);
    EXPECT_EQ(record.LastRecordEventType(), "atLoad");

    // Sets the index back to 0 and looks the event up again by its type in that entry. The target
    // is left empty, as no one target is meant.
    record.ResetLastRecord("atLoad");
    EXPECT_EQ(source->LastInteractiveRec.EntryIndex, 0);
    EXPECT_EQ(source->LastInteractiveRec.Event, EntriesOf(source).Items.At(0)->Data->GetEvent("atLoad"));
    EXPECT_FALSE(source->LastInteractiveRec.Target);
}

// Both components are made under the kind name Image, yet one changes its list while filling it.
// Anything shared by kind must not carry the missing Rotate or the ByX of 50 over to the plain
// one.
TEST_F(ComInteractionsTest, ListsFilledDifferentlyUnderOneKindStayApart)
{
    std::unique_ptr<TWithoutRotation> odd = TVellComponent::Construct<TWithoutRotation>(worker.Root, "Image", &worker, -1);
    TVellComponent* plain = Add(QPointF(0, 0));
    EXPECT_TRUE(odd->HadRotate);
    EXPECT_TRUE(odd->RemovedRotate);
    EXPECT_EQ(odd->CountLeft, 5);
    EXPECT_EQ(CommandNames(*odd), QStringList({"Change Visibility", "Move", "Scale", "Resize", "Set Color"}));
    EXPECT_EQ(CommandNames(*plain),
              QStringList({"Change Visibility", "Move", "Scale", "Resize", "Rotate", "Set Color"}));
    const auto& oddCommands = dynamic_cast<const TInteractiveCommandList&>(*odd->InteractiveCmdsSupported());
    const auto& plainCommands = dynamic_cast<const TInteractiveCommandList&>(*plain->InteractiveCmdsSupported());
    EXPECT_EQ(TestSupport::CommandParam(oddCommands, "Move", "ByX"), 50);
    EXPECT_EQ(TestSupport::CommandParam(plainCommands, "Move", "ByX"), 200);
}

// Components of a kind share the steps that fill their lists only while
// the steps are equal: each list keeps the values its own component gave.
TEST_F(ComInteractionsTest, EachComponentsListKeepsTheValuesItGave)
{
    struct TCase {
        QString Text;
        QVariant ByX;
    };
    const QString shared = QStringLiteral("ab");
    // Each row either repeats the one above it or changes just one of the two values, so it shows
    // both when sharing is allowed and when it must stop. The changes include texts of equal
    // length (ab, ba), a number of another type (2, then an unsigned 3) and a string in place of a
    // number.
    const TCase cases[] = {
        {shared, 1},
        {shared, 1},
        {QStringLiteral("ba"), 1},
        {QStringLiteral("ba"), 2},
        {QStringLiteral("ba"), QVariant::fromValue(quint32(3))},
        {QStringLiteral("ba"), QVariant::fromValue(quint32(3))},
        {QStringLiteral("ba"), QVariant::fromValue(quint32(4))},
        {QString(), QVariant::fromValue(quint32(4))},
        {QString(), QStringLiteral("x")},
        {QString(), QStringLiteral("y")},
        {QString(), QStringLiteral("y")},
    };
    std::vector<std::unique_ptr<TGivenValues>> made;
    for (const TCase& c : cases) {
        TGivenValues::Text = c.Text;
        TGivenValues::ByX = c.ByX;
        made.push_back(TVellComponent::Construct<TGivenValues>(worker.Root, "Image", &worker, -1));
    }
    // Asked only once all are made, as a page's components are.
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& commands = dynamic_cast<const TInteractiveCommandList&>(*made[i]->InteractiveCmdsSupported());
        EXPECT_EQ(CommandNames(*made[i]), QStringList({"Change Visibility", "Move", "Scale", "Resize", "Rotate",
                                                       "Set Color", "Set Text"}));
        EXPECT_EQ(TestSupport::CommandParam(commands, "Set Text", "FromValue").toString(), cases[i].Text);
        const QVariant byX = TestSupport::CommandParam(commands, "Move", "ByX");
        // Compared separately because QVariant treats numbers of different types as equal when
        // their values match, so the next check alone would miss a changed type.
        EXPECT_EQ(byX.typeId(), cases[i].ByX.typeId());
        EXPECT_EQ(byX, cases[i].ByX);
    }
}

// The first request must give the component's lasting list and not a fresh copy, or the changes
// made through the pointer would be lost by the next request.
TEST_F(ComInteractionsTest, TheListAskedForIsTheOneKeptWithItsChanges)
{
    IVellInteractiveCommandList* first = target->InteractiveCmdsSupported();
    ASSERT_NE(first, nullptr);
    first->RemoveCmd(QStringLiteral("Scale"));
    // Set Text is not in the list yet, so assigning a parameter creates it, at the end. With an
    // empty parameter name the parameter takes the command's name.
    first->AssignParam(QStringLiteral("Set Text"), QString(), QString(), QStringLiteral("Hi"));
    EXPECT_EQ(target->InteractiveCmdsSupported(), first);
    EXPECT_EQ(CommandNames(*target),
              QStringList({"Change Visibility", "Move", "Resize", "Rotate", "Set Color", "Set Text"}));
    // Another component of the kind keeps the full list.
    EXPECT_EQ(CommandNames(*source),
              QStringList({"Change Visibility", "Move", "Scale", "Resize", "Rotate", "Set Color"}));
}
