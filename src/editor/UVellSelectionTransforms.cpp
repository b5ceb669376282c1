/*
 * Replaces the active group's selection with a repeater built from the selected components, as one
 * undo step. The selection is first saved as text and IDs, then brought into a single group whose
 * text becomes the repeater's seed, and finally deleted to make room for the repeater. The undo
 * command is recorded last, from the saved text and the finished repeater's text. If anything in
 * that last stretch throws, Restore rebuilds the components from the same saved data and
 * FLastError holds the reason.
 */
#include "editor/UVellSelectionTransforms.h"

#include "components/UVellGroup.h"
#include "components/UVellRepeater.h"
#include "components/UVellRootGroup.h"
#include "editor/TTranstateToRepeaterCmd.h"
#include "editor/UVellPageWorker.h"

#include <QStringList>

#include <stdexcept>

namespace {

const QString GroupTypeID = QStringLiteral("__group__");

// Holds a group's empty allowance for the time of a deletion.
class TAllowEmpty {
public:
    TAllowEmpty(TVellGroup& group, bool allow) : FGroup(group), FOld(group.IsAllowEmpty())
    {
        // Only ever widens the allowance: a group that may already be empty stays so when allow is
        // false.
        FGroup.SetIsAllowEmpty(allow || FOld);
    }
    // Also runs when the deletion throws, so the group's own setting comes back.
    ~TAllowEmpty() { FGroup.SetIsAllowEmpty(FOld); }

private:
    TVellGroup& FGroup;
    bool FOld;
};

} // namespace

QString TVellSelectionTransforms::ElementsText(const QList<TVellComponent*>& coms)
{
    QString text = QStringLiteral("<controls>");
    for (TVellComponent* com : coms)
        text += TVellGroup::ElementText(com);
    return text + QStringLiteral("</controls>");
}

QString TVellSelectionTransforms::SeedText(TVellComponent& seed)
{
    const QPointF pos = seed.Position();
    const bool canMove = seed.CanMove();
    const TComSizeModes sizeModes = seed.SizeModes();
    // The seed's text has to describe it at the origin, without size modes and not movable. The
    // component itself is changed for the moment of writing and then set back, as a selected group
    // is still in use on the page.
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
    if (repeater && group.Items().contains(repeater))
        group.DeleteCom2(repeater, false, false, false);
    // One component found means that the deletion never took place; creating them again would give
    // duplicates.
    for (const QString& id : ids)
        if (group.GetComByID(id, false))
            return; // never deleted: nothing to bring back
    QList<TVellComponent*> created;
    group.CreateComItemsByXMLStr(oldData, created, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    group.NotificationComsAdd(created);
    group.SelNone(false);
    for (TVellComponent* com : created)
        group.AddComToSelItems(com);
    group.SelCurrentItems();
}

TVellRepeater* TVellSelectionTransforms::TransSelectionToRepeater()
{
    FLastError.clear();
    TVellGroup* active = FWorker.ActiveGroup();
    if (!active || active->SelItems().isEmpty())
        return nullptr;
    // Remembered before EndEditGroup can change the active group; the undo command needs both IDs.
    const QString oldEditGroupID = active->ID();
    if (active != FWorker.RootGroup() && active->SelItems().size() == active->Items().size() &&
        !active->IsAllowEmpty()) {
        // The group would be left empty: the repeater takes its place.
        FWorker.EndEditGroup(active, false, false);
        // Read again because ending the edit changes the active group, and the new one needs a
        // selection as well.
        active = FWorker.ActiveGroup();
        if (!active || active->SelItems().isEmpty())
            return nullptr;
    }
    // Taken before any regrouping, which may change the stacking order:
    // undo puts the components back exactly as they were.
    const QList<TVellComponent*> selected = active->SelItems();
    QStringList ids;
    for (TVellComponent* com : selected)
        ids << com->ID();
    const QString oldData = ElementsText(selected);

    TVellComponent* seed = nullptr;
    // A single selected group serves as the seed itself. Anything else, even one plain component,
    // is wrapped in a group for the time it takes to write the seed.
    const bool temporary = !(selected.size() == 1 && selected.first()->TypeID() == GroupTypeID);
    seed = temporary ? FWorker.Group(false, QString()) : selected.first();
    if (!seed)
        return nullptr;
    const QString seedXml = SeedText(*seed);
    // Taken while the seed still exists; the repeater later gets exactly this place and size.
    const QRectF rect = active->GetAvailableComsRect({seed});
    if (temporary) {
        active->SelOneItem(seed);
        FWorker.UnGroup(false, true, nullptr);
    }
    active->SelNone(false);
    // Looked up by ID and not through the earlier pointers, so it holds even if regrouping has
    // made new objects.
    for (const QString& id : ids)
        if (TVellComponent* com = active->GetComByID(id, false))
            active->AddComToSelItems(com);

    TVellRepeater* repeater = nullptr;
    try {
        {
            // With 2 of 5 items selected the allowance is on during the deletion; with all of them
            // selected the group's own setting decides. The inner block puts the setting back
            // before the repeater is created.
            TAllowEmpty allow(*active, active->SelItems().size() < active->Items().size());
            active->DeleteSelComs(false);
        }
        // The cast gives null if nothing was created or it is no repeater, and the throw then
        // leads to Restore.
        repeater = dynamic_cast<TVellRepeater*>(
            active->CreateNewCom(QStringLiteral("Repeater"), rect.topLeft(), false, QString()));
        if (!repeater)
            throw std::runtime_error("The repeater cannot be created here.");
        repeater->SetPoisition(float(rect.x()), float(rect.y()));
        repeater->SetSize(rect.size());
        // The height goes before the width in this call.
        repeater->CreateSeed(seedXml, float(rect.height()), float(rect.width()));
        repeater->Relayout();
        // Written after the layout, so the text in the command describes the finished repeater.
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
