// The settings dialog that completes a new target, the selector behind it,
// and the target picker's tree of the page.
#include "common/ComponentRows.h"
#include "PanelReviewedImage.h"
#include "PropertyPanelFixture.h"
#include "common/TestSupport.h"
#include "common/ModifiedMarkAccess.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UInteractiveEdits.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "ui/props/FormInteractionSet.h"
#include "ui/props/UInteractiveComSelector.h"
#include "ui/props/UInteractiveTargetComSelector.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <memory>

using namespace PropPanelTest;

namespace {

class InteractionDialogTest : public PropertyPanelFixture {
protected:
    void SetUp() override
    {
        PropertyPanelFixture::SetUp();
        AppOption()->Worker()->InteractiveEventType.clear();
        AppOption()->Worker()->InteractiveCmdName.clear();
    }
    QStringList Offered(TFrm_InteractionSet& dialog)
    {
        QStringList names;
        for (int i = 0; i < dialog.CommandList()->count(); ++i)
            names << dialog.CommandList()->item(i)->data(Qt::UserRole).toString();
        return names;
    }
    TInteractiveEntry* Entry(const char* id) { return TInteractiveEdits::EntryOf(H.Com(id), 0); }
    // A selector whose dialog answers OK with the given choice.
    std::unique_ptr<TInteractiveTargetComSelector> Selector(const QString& event, const QString& command)
    {
        auto selector = std::make_unique<TInteractiveTargetComSelector>(&H.W);
        selector->RunDialog = [=](QDialog& dialog) {
            auto& set = static_cast<TFrm_InteractionSet&>(dialog);
            for (int i = 0; i < set.CommandList()->count(); ++i)
                if (set.CommandList()->item(i)->data(Qt::UserRole).toString() == command)
                    set.CommandList()->setCurrentRow(i);
            for (int i = 0; i < set.EventList()->count(); ++i)
                if (set.EventList()->item(i)->text() == event)
                    set.EventList()->setCurrentRow(i);
            dialog.done(QDialog::Accepted);
            return dialog.result();
        };
        selector->ShowRefusal = [this](const QString& text) { Refusals << text; };
        return selector;
    }
    QStringList Refusals;
};

TEST_F(InteractionDialogTest, OffersTheTargetsCommandsStartingFromItsValues)
{
    auto* supported = dynamic_cast<TInteractiveCommandList*>(H.Com("A")->InteractiveCmdsSupported());
    supported->doCreateCommandInit(InteractiveCommands::Hover);
    TFrm_InteractionSet onItself;
    onItself.SetCom(H.Com("A"), H.Com("A"));
    EXPECT_FALSE(Offered(onItself).contains("Hover")); // not on itself
    EXPECT_TRUE(Offered(onItself).contains("Move"));
    TFrm_InteractionSet onOther;
    onOther.SetCom(H.Com("B"), H.Com("A"));
    EXPECT_TRUE(Offered(onOther).contains("Hover"));
    // The colour command starts from the target's colour.
    const quint32 color = H.Com("A")->Color();
    EXPECT_EQ(supported->FindByName("Set Color")->GetValue("ToValue").toUInt(), color);
    EXPECT_FALSE(onOther.findChild<QLabel*>(QStringLiteral("Lab_Info"))->text().isEmpty());
}

TEST_F(InteractionDialogTest, PreselectsAndRemembersTheChoicePerKind)
{
    TWorkerData& worker = *AppOption()->Worker();
    worker.InteractiveCmdName.Push("_Default_", "Resize");
    worker.InteractiveEventType.Push("_Default_", "atDoubleClick");
    {
        TFrm_InteractionSet dialog;
        dialog.SetCom(H.Com("A"), H.Com("B"));
        EXPECT_EQ(dialog.SelCommandName(), "Resize");
        EXPECT_EQ(dialog.SelEventType(), "atDoubleClick");
        dialog.show();
        // The kept picture was rendered by this test and checked by eye: the
        // trigger list and the command pictures with double click and Resize
        // chosen, the line that sums the choice up under them.
        ExpectLooksAsReviewed(dialog.grab().toImage(), "interaction_settings_dialog");
        dialog.CommandList()->setCurrentRow(Offered(dialog).indexOf("Scale"));
        dialog.done(QDialog::Accepted);
    }
    EXPECT_EQ(worker.InteractiveCmdName.Get("_Default_"), "Scale");
    EXPECT_EQ(worker.InteractiveCmdName.Get("Button"), "Scale");
    EXPECT_EQ(worker.InteractiveEventType.Get("Button"), "atDoubleClick");
    // A cancelled dialog remembers nothing.
    TFrm_InteractionSet cancelled;
    cancelled.SetCom(H.Com("A"), H.Com("B"));
    cancelled.CommandList()->setCurrentRow(0);
    cancelled.done(QDialog::Rejected);
    EXPECT_EQ(worker.InteractiveCmdName.Get("_Default_"), "Scale");
}

TEST_F(InteractionDialogTest, TheSelectorAddsTheChosenCommandAsOneStep)
{
    const int steps = Steps();
    TInteractiveRecord record;
    ASSERT_TRUE(Selector("Click", "Resize")->Done(H.Com("A"), Entry("A"), record, QVariant(), QString(), "B"));
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_TRUE(record.Command);
    EXPECT_EQ(record.Command->CmdName, "Resize");
    EXPECT_EQ(record.Event->EventType, "atClick");
    EXPECT_EQ(H.Com("A")->LastInteractiveRec.Command.get(), record.Command.get());
    H.Manager().Undo();
    EXPECT_EQ(Entry("A")->Data->GetEvent("atClick"), nullptr);
}

// Refusals change nothing: a target that cannot be one, and a parameter the
// command cannot take (nothing is added half way).
TEST_F(InteractionDialogTest, ARefusalIsShownAndNothingChanges)
{
    const int steps = Steps();
    TInteractiveRecord record;
    H.Com("B")->SetIsSupportSetAsTarget(false);
    EXPECT_FALSE(Selector("Click", "Move")->Done(H.Com("A"), Entry("A"), record, QVariant(), QString(), "B"));
    H.Com("B")->SetIsSupportSetAsTarget(true);
    EXPECT_FALSE(Selector("Click", "Move")->Done(H.Com("A"), Entry("A"), record, 2, "SelecedIndex", "B"));
    EXPECT_EQ(Refusals.size(), 2);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Entry("A")->Data->GetEvent("atClick"), nullptr);
    EXPECT_FALSE(H.Page->IsModified());
    // Cancelled or unknown target: no dialog result, nothing.
    TInteractiveTargetComSelector cancel(&H.W);
    cancel.RunDialog = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(cancel.Done(H.Com("A"), Entry("A"), record, QVariant(), QString(), "B"));
    EXPECT_FALSE(Selector("Click", "Move")->Done(H.Com("A"), Entry("A"), record, QVariant(), QString(), "Nobody"));
    EXPECT_EQ(Steps(), steps);
}

// A second pick of a content panel's layer under the same event only
// changes which layer the existing switch shows: one target, one command,
// one step per pick.
TEST_F(InteractionDialogTest, PickingAnotherLayerOfAContentPanelReusesItsSwitch)
{
    auto* panel = dynamic_cast<TVellContentPanel*>(
            H.W.RootGroup()->CreateNewCom(QStringLiteral("ContentPanel"), {200, 200}, false, QString()));
    ASSERT_TRUE(panel);
    panel->AddChildPanel();
    panel->AddChildPanel();
    const int steps = Steps();
    TInteractiveRecord first, second;
    ASSERT_TRUE(Selector("Click", "Switch Stack Panel")
                        ->Done(H.Com("A"), Entry("A"), first, 1, "SelecedIndex", panel->ID()));
    ASSERT_TRUE(Selector("Click", "Switch Stack Panel")
                        ->Done(H.Com("A"), Entry("A"), second, 2, "SelecedIndex", panel->ID()));
    EXPECT_EQ(Steps(), steps + 2);
    const auto command = [this]() -> TInteractiveCommand* {
        TInteractiveEvent* click = Entry("A")->Data->GetEvent("atClick");
        if (!click || click->BehaviourItems.Count() != 1)
            return nullptr;
        const TInteractiveBehaviour& behaviour = *click->BehaviourItems.At(0);
        if (behaviour.TargetItems.Count() != 1 || behaviour.TargetItems.At(0)->CommandItems.Count() != 1)
            return nullptr;
        return behaviour.TargetItems.At(0)->CommandItems.At(0);
    };
    ASSERT_TRUE(command()) << "one target with one command";
    EXPECT_EQ(command()->GetValue("SelecedIndex").toInt(), 2);
    // Each pick hands back the command now in the entry: the one switch.
    EXPECT_EQ(second.Command.get(), command());
    H.Manager().Undo();
    ASSERT_TRUE(command());
    EXPECT_EQ(command()->GetValue("SelecedIndex").toInt(), 1);
}

TEST_F(InteractionDialogTest, APictureIsDrawnForEveryCommand)
{
    for (const TInteractiveCommandMap& command : TInteractiveCommandFactory::Commands()) {
        const QImage picture = TFrm_InteractionSet::CommandPicture(QString::fromLatin1(command.Name));
        EXPECT_EQ(picture.size(), QSize(32, 32));
        EXPECT_NE(picture.pixel(16, 16), picture.pixel(0, 0)) << command.Name;
    }
}

// "Set Text" reaches kinds whose one text the user types; text the kind
// parses into items, and the text box's own input, are not offered.
TEST_F(InteractionDialogTest, SetTextIsOfferedOnlyForPlainTexts)
{
    const struct {
        const char* Kind;
        bool Offered;
    } cases[] = {{"Label", true}, {"Button", true}, {"LabelTextInput", false}, {"RadioButtonGroup", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        TVellComponent* target = H.W.RootGroup()->CreateNewCom(QLatin1String(c.Kind), QPointF(400, 400), false, {});
        ASSERT_TRUE(target);
        TFrm_InteractionSet dialog;
        dialog.SetCom(H.Com("A"), target);
        EXPECT_EQ(Offered(dialog).contains(InteractiveCommands::SetText), c.Offered);
    }
}

// "Set Color" reaches only kinds that show a colour: their base declares one
// for every kind, but a kind without the colour row has nothing to set.
TEST_F(InteractionDialogTest, SetColorIsOfferedOnlyForKindsThatShowAColour)
{
    const struct {
        const char* Kind;
        bool Offered;
    } cases[] = {{"Button", true}, {"Label", true}, {"Link", false}, {"CheckBox", false}, {"Image", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        TVellComponent* target = H.W.RootGroup()->CreateNewCom(QLatin1String(c.Kind), QPointF(400, 400), false, {});
        ASSERT_TRUE(target);
        TFrm_InteractionSet dialog;
        dialog.SetCom(H.Com("A"), target);
        EXPECT_EQ(Offered(dialog).contains(InteractiveCommands::SetColor), c.Offered);
    }
}

class TargetPickerTest : public PropertyPanelFixture {
protected:
    void SetUp() override
    {
        using GroupTest::Ctl;
        H.Load(GroupTest::Controls(
            Ctl("Button", "A", 10, 10, 50, 20, 0) +
            Ctl("__group__", "G", 100, 100, 100, 100, 1,
                Ctl("Button", "G1", 0, 0, 20, 20, 0) + Ctl("Button", "G2", 30, 0, 20, 20, 1)) +
            Ctl("Master", "M", 300, 100, 100, 100, 2, Ctl("Button", "M1", 0, 0, 20, 20, 0)) +
            Ctl("Border", "R", 400, 10, 50, 20, 3)));
        H.W.ActiveGroup()->SelOneItem(H.Com("A"));
    }
    QStringList Listed(const TComponentTreeView& tree)
    {
        QStringList ids;
        for (QTreeWidgetItemIterator it(const_cast<TComponentTreeView*>(&tree)); *it; ++it)
            ids << static_cast<TVellComponent*>((*it)->data(0, Qt::UserRole + 1).value<void*>())->ID();
        return ids;
    }
};

TEST_F(TargetPickerTest, ListsTheTargetsAsTheCanvasGroupsThem)
{
    TComponentTreeView tree;
    tree.SetPageWorker(&H.W);
    // A plain group not being edited and a master are one item each; a
    // border never shows.
    EXPECT_EQ(Listed(tree), (QStringList{"A", "G", "M"}));
    EXPECT_FALSE(TestSupport::ComponentRow(tree, H.Com("A"))->icon(0).isNull()); // the edited component's marker
    EXPECT_TRUE(TestSupport::ComponentRow(tree, H.Com("G"))->icon(0).isNull());
    H.W.EditGroup(dynamic_cast<TVellGroup*>(H.Com("G")), false, nullptr);
    tree.SetPageWorker(&H.W);
    EXPECT_EQ(Listed(tree), (QStringList{"A", "G", "G1", "G2", "M"}));
}

// The pick's handler may close the picker; it is freed only afterwards.
TEST_F(TargetPickerTest, APickIsReportedAndThePickerFreedAfterItsHandler)
{
    QWidget host;
    QPointer<TInteractiveComSelector> picker = new TInteractiveComSelector(&host);
    picker->Popup(nullptr, &H.W);
    TVellComponent* picked = nullptr;
    picker->OnSelected = [&](TVellComponent* com) {
        picker->ClosePopup();
        picked = com;
        EXPECT_FALSE(picker.isNull()); // still alive inside its handler
    };
    picker->Tree()->PickItem(TestSupport::ComponentRow(*picker->Tree(), H.Com("M")));
    EXPECT_EQ(picked, H.Com("M"));
    ASSERT_FALSE(picker.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull());
    // The self link reports the edited component.
    picker = new TInteractiveComSelector(&host);
    picker->Popup(nullptr, &H.W);
    picker->OnSelected = [&](TVellComponent* com) { picked = com; };
    picker->SelfLinkClick();
    EXPECT_EQ(picked, H.Com("A"));
    picker->ClosePopup(); // closing without a pick frees it too
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull());
}

// The parts a composite kind is made of are no targets of their own; a
// scroll view's content is listed under it but refused when picked.
TEST_F(TargetPickerTest, CompositePartsAreLeftOutAndScrollViewContentIsRefused)
{
    TVellRootGroup* root = H.W.RootGroup();
    auto* icon = dynamic_cast<TVellGroup*>(root->CreateNewCom("IconButton2", QPointF(500, 10), false, {}));
    auto* scroll = dynamic_cast<TVellGroup*>(root->CreateNewCom("ScrollView", QPointF(500, 100), false, {}));
    ASSERT_TRUE(icon && scroll);
    ASSERT_FALSE(icon->Items().isEmpty());
    TComponentTreeView tree;
    tree.SetPageWorker(&H.W);
    for (TVellComponent* part : icon->Items())
        EXPECT_EQ(TestSupport::ComponentRow(tree, part), nullptr) << part->TypeID().toStdString();
    TVellComponent* content = nullptr;
    for (TVellComponent* child : scroll->Items())
        if (child->TypeID() == QLatin1String("ScrollViewContentPanel"))
            content = child;
    ASSERT_TRUE(content);
    ASSERT_TRUE(TestSupport::ComponentRow(tree, content));
    std::vector<TVellComponent*> picked;
    tree.ClickProc = [&](TVellComponent* com) { picked.push_back(com); };
    tree.PickItem(TestSupport::ComponentRow(tree, content));
    tree.PickItem(TestSupport::ComponentRow(tree, scroll));
    EXPECT_EQ(picked, std::vector<TVellComponent*>{scroll});
}

} // namespace
