/*
 * Swaps the selected components of the active group for one new component, a repeater or a pop-up
 * panel, and takes a repeater apart again into plain components. The two swaps run alike: settle
 * which group is really being changed, write the selection out as text, delete it, build the
 * replacement from that text, then hand one command to the page worker. Text and IDs have to be
 * taken before the deletion, because afterwards they are the sole record from which a failed swap,
 * or an undo, can rebuild the components. A std::exception on the way, including a refused
 * recording, ends in Restore and a message in FLastError.
 */
#include "ui/editor/UVellSelectionTransforms.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/TAddCmd.h"
#include "model/history/TCmdArray.h"
#include "ui/editor/TReleaseRepeatCmd.h"
#include "ui/editor/TTranstateToRepeaterCmd.h"
#include "ui/editor/UVellPageWorker.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace {

// Tells a lone selected plain group, which can serve as the repeater's cell as it is, from a
// selection that must be grouped first.
const QString GroupTypeID = QStringLiteral("__group__");

// Holds a group's empty allowance for the time of a deletion.
class TAllowEmpty {
public:
    TAllowEmpty(TVellGroup& group, bool allow) : FGroup(group), FOld(group.IsAllowEmpty())
    {
        // Permission is only widened here: a group that already allowed emptiness keeps that even
        // when allow is false.
        FGroup.SetIsAllowEmpty(allow || FOld);
    }
    // Runs on an exception too, so a deletion that throws cannot leave the group with the borrowed
    // setting.
    ~TAllowEmpty() { FGroup.SetIsAllowEmpty(FOld); }

private:
    TVellGroup& FGroup;
    bool FOld;
};

} // namespace

QString TVellSelectionTransforms::ElementsText(const QList<TVellComponent*>& coms)
{
    // The single root element lets several components travel as one text, which
    // CreateComItemsByXMLStr reads back in one call.
    QString text = QStringLiteral("<controls>");
    for (TVellComponent* com : coms)
        text += TVellGroup::ElementText(com);
    return text + QStringLiteral("</controls>");
}

QString TVellSelectionTransforms::SeedText(TVellComponent& seed)
{
    // The element text is taken from the live component, so the three properties are changed on
    // it, written out and then put back. They have to be remembered first, since the seed may be
    // the user's own group and not a temporary one.
    const QPointF pos = seed.Position();
    const bool canMove = seed.CanMove();
    const TComSizeModes sizeModes = seed.SizeModes();
    seed.SetPoisition(0, 0);
    seed.SetSizeModes(TComSizeModes());
    seed.SetCanMove(false);
    const QString text = ElementsText({&seed});
    seed.SetPoisition(float(pos.x()), float(pos.y()));
    seed.SetSizeModes(sizeModes);
    seed.SetCanMove(canMove);
    return text;
}

void TVellSelectionTransforms::Restore(TVellGroup& group, TVellComponent* repeater, const QString& oldData,
                                       const QStringList& ids)
{
    // The pointer may be null when creation itself failed. Being still listed in the group is what
    // shows that the repeater is there to delete.
    if (repeater && group.Items().contains(repeater))
        group.DeleteCom2(repeater, false, false, false);
    // Deletion is treated as all or nothing: a single ID still found means the originals are in
    // place, and creating them again would give duplicates.
    for (const QString& id : ids)
        if (group.GetComByID(id, false))
            return; // never deleted: nothing to bring back
    QList<TVellComponent*> created;
    // The zero offset matters: the text holds the positions the components had in this same group,
    // so they land where they were.
    group.CreateComItemsByXMLStr(oldData, created, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    group.NotificationComsAdd(created);
    group.SelNone(false);
    for (TVellComponent* com : created)
        group.AddComToSelItems(com);
    group.SelCurrentItems();
}

// Example: with 3 of 3 children selected in a group that may not be empty, editing of that group
// ends and the selection of the newly active group is used. With 2 of 3 selected the group stays
// active. The result is null when no group is active afterwards or nothing is selected in it, so
// callers must test it again.
TVellGroup* TVellSelectionTransforms::LeaveGroupLeftEmpty(TVellGroup* active)
{
    if (active != FWorker.RootGroup() && active->SelItems().size() == active->Items().size() &&
        !active->IsAllowEmpty()) {
        FWorker.EndEditGroup(active, false, false);
        active = FWorker.ActiveGroup();
    }
    return active && !active->SelItems().isEmpty() ? active : nullptr;
}

TVellRepeater* TVellSelectionTransforms::TransSelectionToRepeater()
{
    FLastError.clear();
    TVellGroup* active = FWorker.ActiveGroup();
    if (!active || active->SelItems().isEmpty())
        return nullptr;
    // Read before LeaveGroupLeftEmpty, which may switch to another group. The command receives
    // both IDs, the group being edited at the start and the one that ends up holding the repeater.
    const QString oldEditGroupID = active->ID();
    // The group would be left empty: the repeater takes its place.
    active = LeaveGroupLeftEmpty(active);
    if (!active)
        return nullptr;
    // Taken before any regrouping, which may change the stacking order:
    // undo puts the components back exactly as they were.
    const QList<TVellComponent*> selected = active->SelItems();
    // IDs are kept beside the pointers because the components are looked up afresh once the
    // temporary group is dissolved.
    QStringList ids;
    for (TVellComponent* com : selected)
        ids << com->ID();
    const QString oldData = ElementsText(selected);

    TVellComponent* seed = nullptr;
    // Two labels, or one lone button, give true and are wrapped in a group for the moment. One
    // plain group gives false and is used directly, without a second group around it.
    const bool temporary = !(selected.size() == 1 && selected.first()->TypeID() == GroupTypeID);
    seed = temporary ? FWorker.Group(false, QString()) : selected.first();
    if (!seed)
        return nullptr;
    // The seed text and the outer rectangle both need the group to exist, so they are taken before
    // it is dissolved.
    const QString seedXml = SeedText(*seed);
    const QRectF rect = active->GetAvailableComsRect({seed});
    if (temporary) {
        // UnGroup is given no component, so the seed is made the selection first.
        active->SelOneItem(seed);
        FWorker.UnGroup(false, true, nullptr);
    }
    // Ungrouping may leave another selection, and DeleteSelComs works on whatever is selected. The
    // original set is therefore selected again by ID.
    active->SelNone(false);
    for (const QString& id : ids)
        if (TVellComponent* com = active->GetComByID(id, false))
            active->AddComToSelItems(com);

    TVellRepeater* repeater = nullptr;
    try {
        {
            // With 2 of 5 children selected the permission is granted for the deletion; with 5 of
            // 5 the group's own setting decides. The inner block ends the permission before the
            // repeater is created.
            TAllowEmpty allow(*active, active->SelItems().size() < active->Items().size());
            active->DeleteSelComs(false);
        }
        repeater = dynamic_cast<TVellRepeater*>(
            active->CreateNewCom(QStringLiteral("Repeater"), rect.topLeft(), false, QString()));
        // Covers both a null result and a component of another type, since the cast gives null for
        // either.
        if (!repeater)
            throw std::runtime_error("The repeater cannot be created here.");
        repeater->SetPoisition(float(rect.x()), float(rect.y()));
        repeater->SetSize(rect.size());
        // The height is passed before the width, the reverse of the usual order.
        repeater->CreateSeed(seedXml, float(rect.height()), float(rect.width()));
        repeater->Relayout();
        // Written out only after size, seed and layout are set, so the recorded text describes the
        // finished repeater.
        const QString repeatData = ElementsText({repeater});
        active->SelOneItem(repeater);
        // Refused (run mode): the page must not keep a change no step takes back.
        if (!FWorker.RecordEdit(std::make_unique<TTranstateToRepeaterCmd>(active->ID(), oldEditGroupID, oldData,
                                                                          repeatData, ids, repeater->ID()),
                                TPageContentChangedType::CcComCreated))
            throw std::runtime_error("The page cannot be edited now.");
    } catch (const std::exception& error) {
        FLastError = QString::fromUtf8(error.what());
        Restore(*active, repeater, oldData, ids);
        return nullptr;
    }
    return repeater;
}

bool TVellSelectionTransforms::ReleaseRepeater(TVellRepeater& repeater, bool isAddUndo,
                                               QList<TVellComponent*>* released)
{
    // The lock matters only when a step is to be recorded; with isAddUndo false the release goes
    // ahead regardless. Both tests come before the first change, so a false result leaves the page
    // untouched.
    auto* parent = dynamic_cast<TVellGroup*>(repeater.ParentGroup());
    if (!parent || (isAddUndo && FWorker.IsEditLocked()))
        return false;
    // Text and ID must be read now: ReleaseRepeat alters the repeater and UnGroupItem then
    // dissolves it, so the reference is not used after that.
    const QString repeaterData = ElementsText({&repeater});
    const QString repeaterID = repeater.ID();
    repeater.ReleaseRepeat();
    QList<TVellComponent*> left;
    FWorker.UnGroupItem(&repeater, false, true, &left);
    // Appended, so a caller can collect the components of several repeaters in one list.
    if (released)
        released->append(left);
    if (!isAddUndo)
        return true;
    QStringList ids;
    for (TVellComponent* com : left)
        ids << com->ID();
    FWorker.RecordEdit(
        std::make_unique<TReleaseRepeatCmd>(parent->ID(), ElementsText(left), repeaterData, ids, repeaterID),
        TPageContentChangedType::CcContentPropChanged);
    return true;
}

TVellPopupPanel* TVellSelectionTransforms::TransSelectionToPopupPanel()
{
    FLastError.clear();
    TVellGroup* active = FWorker.ActiveGroup();
    TVellRootGroup* root = FWorker.RootGroup();
    if (!root || !active || active->SelItems().isEmpty())
        return nullptr;
    active = LeaveGroupLeftEmpty(active);
    if (!active)
        return nullptr;
    const QList<TVellComponent*> selected = active->SelItems();
    QStringList ids;
    for (TVellComponent* com : selected)
        ids << com->ID();
    // Two texts are kept: this one with the original IDs for Restore, and a copy with new IDs for
    // the panel's content.
    const QString oldData = ElementsText(selected);
    // The copies get IDs of their own; links among them follow.
    QString copies = oldData;
    RenewComIDsInXml(copies, 0);
    const QRectF rect = active->GetAvailableComsRect(selected);
    // Pop-ups live on the page itself, whatever group is being edited.
    const QPointF corner = root->AbsoluteToLocal(active->LocalToAbsolute(rect.topLeft()));

    // Taken while the components are still there: undo brings them back.
    auto removed = std::make_unique<TDeleteCmd>();
    // The deletion is recorded by a command filled by hand, while DeleteSelComs below does the
    // actual removal.
    removed->IsAutoUnGroup = false;
    for (TVellComponent* com : selected)
        removed->AddComponent(com, TComponentCommandBase::ComElementXml(*com));

    TVellPopupPanel* panel = nullptr;
    try {
        {
            TAllowEmpty allow(*active, active->SelItems().size() < active->Items().size());
            active->DeleteSelComs(false);
        }
        // Order notifications are held back while the panel is created, then sent once. The catch
        // block clears the flag as well, in case CreateNewCom throws in between.
        root->SetIsStopZOrderChangedNotify(true);
        panel = dynamic_cast<TVellPopupPanel*>(root->CreateNewCom(QStringLiteral("PopupPanel"), corner, false, {}));
        root->SetIsStopZOrderChangedNotify(false);
        root->NotificationComsZOrderChanged();
        // Null when there is no panel or its content is not a group; a panel that was created is
        // removed again by the catch block.
        TVellGroup* content = panel ? AsVellGroup(panel->Content()) : nullptr;
        if (!content)
            throw std::runtime_error("The pop-up panel cannot be created here.");
        panel->SetPoisition(float(corner.x()), float(corner.y()));
        content->SetBounds(float(corner.x()), float(corner.y()), float(rect.width()), float(rect.height()));
        QList<TVellComponent*> made;
        // The offset turns group positions into positions inside the panel. With the selection's
        // corner at (120, 80), a component at (130, 95) lands at (10, 15).
        content->CreateComItemsByXMLStr(copies, made, -rect.topLeft(), TCreateComFromXMLZOrderMode::zmForceEqualEx,
                                        false);
        content->NotificationComsAdd(made);
        root->SelOneItem(panel);
        auto added = std::make_unique<TAddCmd>();
        // The panel belongs to the root group, which may differ from the group being edited.
        added->IsUseRootGroup = true;
        added->IsAutoUnGroup = false;
        added->AddComponent(panel, TComponentCommandBase::ComElementXml(*panel));
        // One step: taking it back removes the panel and brings the
        // components back where they were.
        auto step = std::make_unique<TCmdArray>();
        step->AddCommand(std::move(removed));
        step->AddCommand(std::move(added));
        if (!FWorker.RecordEdit(std::move(step), TPageContentChangedType::CcComCreated))
            throw std::runtime_error("The page cannot be edited now.");
    } catch (const std::exception& error) {
        root->SetIsStopZOrderChangedNotify(false);
        FLastError = QString::fromUtf8(error.what());
        if (panel && root->Items().contains(panel))
            root->DeleteCom2(panel, false, false, false);
        // Null stands for the repeater because the panel sat in the root group and has just been
        // removed there.
        Restore(*active, nullptr, oldData, ids);
        return nullptr;
    }
    return panel;
}

void TVellSelectionTransforms::PopupPanelCommand(TVellPageWorker& worker)
{
    TVellGroup* active = worker.ActiveGroup();
    if (worker.IsEditLocked() || !active || active->SelItems().isEmpty())
        return;
    // One unsuitable component refuses the whole selection, before anything on the page is
    // changed.
    for (const TVellComponent* com : active->SelItems())
        if (!ComFactory().CanTranstlateToPopup(com)) {
            TAlert::Ok(MessageText(TVellMessageID::msgComTranstoPopupPanelWarning));
            return;
        }
    TVellSelectionTransforms transforms(worker);
    // An empty LastError with a null result means there was nothing left to transform, which is
    // passed over in silence.
    if (!transforms.TransSelectionToPopupPanel() && !transforms.LastError().isEmpty() && worker.OnError)
        worker.OnError(&worker, transforms.LastError());
}
