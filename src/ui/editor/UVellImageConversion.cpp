/*
 * Swaps one component for a PNG of itself while the page keeps its IDs and stacking order. Convert
 * leads: it serialises the old component, stores its snapshot, builds the replacement beside it,
 * then deletes the old one and hands its ID and position over. Failures while building are thrown
 * as exceptions, and Convert answers them by deleting whatever new children the parent has gained.
 * The history step is put together last, in the order removal, addition, interaction edits.
 * Command is the entry from the menu and applies the IsOffered test before it converts.
 */
#include "ui/editor/UVellImageConversion.h"

#include "base/core/Error.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellInvisualInteractiveCom.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/TAddCmd.h"
#include "model/history/TCmdArray.h"
#include "ui/editor/TInteractiveCmd.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UImageImportPicker.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"

#include <QBuffer>
#include <QImage>

#include <stdexcept>

namespace {

// Drops the commands aimed at targetID from one event; true when anything
// changed. Targets left without commands go, behaviours left without
// targets go.
bool DropFromEvent(TInteractiveEvent& event, const QString& targetID)
{
    // The three loops here and in DropFromData run backwards, so that deleting an item does not
    // shift the ones still to be visited.
    bool changed = false;
    for (int b = event.BehaviourItems.Count() - 1; b >= 0; --b) {
        TInteractiveBehaviour& behaviour = *event.BehaviourItems.At(b);
        bool emptied = false;
        for (int t = behaviour.TargetItems.Count() - 1; t >= 0; --t) {
            TInteractiveTarget& target = *behaviour.TargetItems.At(t);
            if (target.TargetID != targetID)
                continue;
            // RemoveCmd stands before the || so that it runs for each name. The other way round,
            // the first removal would short-circuit the rest and leave "Set Color" behind once
            // "Set Text" was gone.
            for (const QString& name : TVellImageConversion::DroppedCommands())
                changed = target.CommandItems.RemoveCmd(name) || changed;
            // A target holding "Set Text" and one command outside the list stays with that one
            // command; a target holding just "Set Text" goes.
            if (target.CommandItems.IsEmpty()) {
                behaviour.TargetItems.Delete(t);
                emptied = changed = true;
            }
        }
        // The emptied flag limits this to behaviours that lost a target in this pass; one that had
        // no targets beforehand is left as it was.
        if (emptied && behaviour.TargetItems.IsEmpty())
            event.BehaviourItems.Delete(b);
    }
    return changed;
}

// Drops them from one entry's data; true when anything changed.
bool DropFromData(TInteractiveData& data, const QString& targetID)
{
    bool changed = false;
    for (int e = data.EventItems.Count() - 1; e >= 0; --e) {
        TInteractiveEvent& event = *data.EventItems.At(e);
        if (!DropFromEvent(event, targetID))
            continue;
        // Events are tested for emptiness after a change only, so an event that was already empty
        // survives.
        changed = true;
        if (event.BehaviourItems.IsEmpty())
            data.EventItems.Delete(e);
    }
    return changed;
}

TInteractiveEntries* EntriesOf(const TVellComponent& com)
{
    // The component hands out an interface; the result is null when it has no entries or they are
    // of another class, and callers test for that.
    return dynamic_cast<TInteractiveEntries*>(com.InteractiveEntries());
}

TVellLinks* LinksOf(const TVellComponent& com)
{
    return dynamic_cast<TVellLinks*>(com.Links());
}

// The first entry of the component, made when it has none.
TInteractiveEntry* FirstEntry(TVellComponent& com)
{
    TInteractiveEntries* entries = EntriesOf(com);
    if (!entries)
        return nullptr;
    // The new entry gets an empty rectangle, since what matters to the caller is a place to copy
    // data into.
    if (entries->Items.IsEmpty())
        entries->AddNewEntry(QRectF());
    return entries->Entry(0);
}

// The link and the interactions of one link area carried over.
void CarryLink(const TVellComponent& from, int index, TVellComponent& to)
{
    // Link and interaction entry are looked up under the same index, so area i keeps both its page
    // link and its interactions. The copy lands in the first link and first entry of the target,
    // whatever the index was in the source.
    const TVellLinks* source = LinksOf(from);
    TVellLinks* target = LinksOf(to);
    if (source && target && source->Link(index)) {
        if (target->Items.IsEmpty())
            target->AddNewLink(QString(), QRectF());
        target->Link(0)->Assign(*source->Link(index));
    }
    const TInteractiveEntries* entries = EntriesOf(from);
    const TInteractiveEntry* entry = entries ? entries->Entry(index) : nullptr;
    // FirstEntry is called only when the source has an entry at that index, so a plain link does
    // not leave an empty interaction entry on the target.
    if (TInteractiveEntry* into = entry ? FirstEntry(to) : nullptr)
        entry->Data->AssignTo(into->Data.get());
}

} // namespace

// An empty confirm is allowed; Convert then treats every group as declined.
TVellImageConversion::TVellImageConversion(TVellPageWorker& worker, TConfirm confirm)
    : FWorker(worker), FConfirm(std::move(confirm))
{
}

const QStringList& TVellImageConversion::DroppedCommands()
{
    // Built once on first use, so the returned reference stays valid for the rest of the run. The
    // names must match the command names stored in the interaction data.
    static const QStringList names = {QStringLiteral("Set Text"), QStringLiteral("Set Color"),
                                      QStringLiteral("Set Text Color")};
    return names;
}

QString TVellImageConversion::StoreSnapshot(TVellComponent& com)
{
    const bool shown = com.IsShow();
    // A hidden component is shown just for the snapshot, and its own state is put back before the
    // result is looked at.
    com.SetIsShow(true);
    const QImage picture = TExportBitmapUtil::SnapBitmap(&com, 1.0f);
    com.SetIsShow(shown);
    if (picture.isNull())
        throw std::runtime_error("The component cannot be drawn as a picture.");
    // The PNG is encoded in memory, because StorePicture takes bytes and a file extension and
    // gives back the path the image component will use.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        throw std::runtime_error("The picture cannot be written.");
    QString error;
    const QString path = TImageImportPicker::StorePicture(bytes, QStringLiteral("png"), &error);
    if (path.isEmpty())
        throw std::runtime_error(MessageFormat(TVellMessageID::msgImageKeepFailed, {error}).toStdString());
    return path;
}

void TVellImageConversion::CopyLook(const TVellComponent& from, TVellComponent& to)
{
    // Visibility and ID are not copied here; Convert sets them once the old component is gone.
    to.SetBounds(from.X(), from.Y(), from.Width(), from.Height());
    to.SetIsCommentCom(from.IsCommentCom());
    to.SetExternalURL(from.ExternalURL());
    to.SetRemarkText(from.RemarkText());
    to.SetRemarkTextFlagVisible(from.RemarkTextFlagVisible());
    to.SetLinkFlagVisible(from.LinkFlagVisible());
    to.SetInteractiveFlagVisible(from.InteractiveFlagVisible());
}

TVellComponent* TVellImageConversion::BuildImage(TVellGroup& parent, const QString& picture)
{
    TVellComponent* image = parent.CreateNewCom(QStringLiteral("Image"), QPointF(0, 0), false, QString());
    // When setting the URL fails, the image already exists in the parent. The throw leaves its
    // removal to the clean-up in Convert.
    if (!image || !image->TrySetComponentPropValue(QStringLiteral("URL"), picture))
        throw std::runtime_error("The image cannot be created here.");
    return image;
}

TVellComponent* TVellImageConversion::BuildHotSpotGroup(TVellComponent& com, TVellGroup& parent,
                                                        const QString& picture)
{
    auto* group = AsVellGroup(parent.CreateNewCom(QStringLiteral("__group__"), QPointF(0, 0), false, QString()));
    if (!group)
        throw std::runtime_error("The group cannot be created here.");
    // The group takes over the component's rectangle, so link areas can be used unchanged as child
    // positions. For a component at (40, 60), an area at (10, 10) becomes a hot spot at (10, 10)
    // in the group, which is (50, 70) in the parent.
    group->SetBounds(com.X(), com.Y(), com.Width(), com.Height());
    TVellComponent* image = BuildImage(*group, picture);
    image->SetBounds(0, 0, com.Width(), com.Height());
    image->SetHitTest(false);
    const TVellLinks* links = LinksOf(com);
    for (int i = 0; links && i < links->Count(); ++i) {
        // isNull is true when width and height are both zero; such a link has no area to place a
        // spot on and is left out.
        const QRectF area = links->AreaRect(i);
        if (area.isNull())
            continue;
        TVellComponent* spot = group->CreateNewCom(QStringLiteral("HotSpot"), area.topLeft(), false, QString());
        if (!spot)
            throw std::runtime_error("The hot spot cannot be created here.");
        CarryLink(com, i, *spot);
        // Set after the link is carried over, so the spot ends up with the area's full size as
        // well as its position.
        spot->SetBounds(area.x(), area.y(), area.width(), area.height());
        spot->SetHitTest(false);
    }
    group->SelNone(false);
    return group;
}

TVellComponent* TVellImageConversion::BuildReplacement(TVellComponent& com, TVellGroup& parent,
                                                       const QString& picture)
{
    const TVellLinks* links = LinksOf(com);
    // A single link can sit on the image itself. A component without a link set takes the other
    // way and becomes a group holding just the image.
    if (links && links->OnlyOneLink()) {
        TVellComponent* image = BuildImage(parent, picture);
        CarryLink(com, 0, *image);
        return image;
    }
    return BuildHotSpotGroup(com, parent, picture);
}

void TVellImageConversion::DropCommandsAimedAt(const TVellComponent& com, TCmdArray& step)
{
    // Called after the swap, so com is the replacement, which by now carries the old ID the
    // commands are aimed at.
    QList<TVellComponent*> all;
    FWorker.RootGroup()->GetAllChildComs(all);
    for (TVellComponent* source : all) {
        TInteractiveEntries* entries = source != &com ? EntriesOf(*source) : nullptr;
        if (!entries || !source->IsSupportSetAsSource())
            continue;
        for (int i = 0; i < entries->Count(); ++i) {
            TInteractiveEntry* entry = entries->Entry(i);
            // The copy serves twice: it is the earlier state the undo command is built from, and
            // it is put back if dropping or recording throws.
            std::unique_ptr<TInteractiveData> before = entry->Data->Clone();
            try {
                if (!DropFromData(*entry->Data, com.ID()))
                    continue;
                // Recorded as an edit of that entry, so that taking the step
                // back gives the commands back.
                step.AddCommand(std::make_unique<TInteractiveCmd>(*source, i, *before));
                entries->ResetLastRecord(QString());
            } catch (const std::exception&) {
                // That component keeps its commands as they were.
                entry->Data = std::move(before);
            }
        }
    }
}

TVellComponent* TVellImageConversion::Convert(TVellComponent& com)
{
    // A null result with an empty LastError means declined or not applicable; Command reports
    // nothing in that case.
    FLastError.clear();
    auto* parent = dynamic_cast<TVellGroup*>(com.ParentGroup());
    if (!parent || !FWorker.RootGroup())
        return nullptr;
    if (FWorker.IsRunMode()) {
        FLastError = MessageText(TVellMessageID::msgPageNotEditableNow);
        return nullptr;
    }
    if (AsVellGroup(&com) && !(FConfirm && FConfirm(MessageText(TVellMessageID::msgConvertGroupToImageQuestion))))
        return nullptr;
    // The children before the change. It tells the newly made ones apart if building fails, and
    // later gives the old stacking index.
    const QList<TVellComponent*> had = parent->Items();
    auto removed = std::make_unique<TDeleteCmd>();
    removed->IsAutoUnGroup = false;
    TVellComponent* replacement = nullptr;
    try {
        // The XML has to be taken while the component still exists; undo rebuilds it from this
        // text.
        removed->AddComponent(&com, TComponentCommandBase::ComElementXml(com));
        // Nothing on the page changes before the picture is kept.
        const QString picture = StoreSnapshot(com);
        replacement = BuildReplacement(com, *parent, picture);
        CopyLook(com, *replacement);
    } catch (const std::exception& error) {
        FLastError = QString::fromUtf8(error.what());
        // A separate copy of the list, because DeleteCom2 changes the parent's items during the
        // loop.
        const QList<TVellComponent*> now = parent->Items();
        for (TVellComponent* made : now)
            if (!had.contains(made))
                parent->DeleteCom2(made, false, false, false);
        return nullptr;
    }
    // From here on every change is recorded into the one step.
    const QString id = com.ID();
    const int index = int(had.indexOf(&com));
    const bool shown = com.IsShow();
    parent->SelNone(false);
    parent->DeleteCom2(&com, false, false, false);
    // The ID is handed over after the deletion, so that two components on the page do not hold it
    // at once.
    replacement->_ResetID_(id);
    replacement->DoChangeZOrder(index, false);
    replacement->SetIsShow(shown);
    auto added = std::make_unique<TAddCmd>();
    added->IsAutoUnGroup = false;
    // Serialised after ID, order and visibility are set, so that redo brings back the finished
    // replacement.
    added->AddComponent(replacement, TComponentCommandBase::ComElementXml(*replacement));
    auto step = std::make_unique<TCmdArray>();
    step->AddCommand(std::move(removed));
    step->AddCommand(std::move(added));
    DropCommandsAimedAt(*replacement, *step);
    parent->SelOneItem(replacement);
    FWorker.RecordEdit(std::move(step), TPageContentChangedType::CcComCreated);
    return replacement;
}

bool TVellImageConversion::IsOffered(const TVellComponent& com)
{
    if (!com.IsCanTransToOtherCom() || dynamic_cast<const TVellImage*>(&com) ||
        dynamic_cast<const TVellInvisualInteractiveCom*>(&com))
        return false;
    const IVellGroup* parent = com.ParentGroup();
    if (!parent)
        return false;
    // Compared with the direct parent alone: a component inside a group that itself lies in an
    // alert window passes this test.
    static const QStringList selfLayingOut = {QStringLiteral("AlertWindow"), QStringLiteral("SlidingDrawer"),
                                              QStringLiteral("PopupMenu"), QStringLiteral("CompositeComboBox")};
    if (selfLayingOut.contains(parent->GroupCom().TypeID()))
        return false;
    // Climbs from the component to the outermost group. A repeater itself may be converted, hence
    // the at != &com, but having one further up rules the component out, as does a repeat ID at
    // any level.
    for (const TVellComponent* at = &com; at; at = at->ParentGroup() ? &at->ParentGroup()->GroupCom() : nullptr)
        if (!at->RepeatID().isEmpty() || (at != &com && dynamic_cast<const TVellRepeater*>(at)))
            return false;
    return true;
}

void TVellImageConversion::Command(TVellPageWorker& worker)
{
    TVellGroup* active = worker.ActiveGroup();
    // The size test comes before first(), which requires a list that is not empty.
    if (worker.IsEditLocked() || !active || active->SelItems().size() != 1 || !IsOffered(*active->SelItems().first()))
        return;
    TVellImageConversion conversion(
            worker, [](const QString& question) { return TAlert::YesNo(question) == mrYes; });
    if (!conversion.Convert(*active->SelItems().first()) && !conversion.LastError().isEmpty() && worker.OnError)
        worker.OnError(&worker, conversion.LastError());
}
