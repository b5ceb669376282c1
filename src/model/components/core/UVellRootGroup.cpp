/*
 * Builds the group at the top of a page's component tree and unlocks components throughout that
 * tree. Both factories check the page worker and switch the parentless group to editing; they
 * differ in who owns it, the caller or a visual parent. Unlocking walks nested groups and gathers
 * the changed IDs in one undo command.
 */
#include "model/components/core/UVellRootGroup.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"

std::unique_ptr<TVellRootGroup> TVellRootGroup::CreateRoot(IPageWorkerLayer* pageWorker)
{
    if (!pageWorker)
        throw EPlainError(QStringLiteral("UnKnown Error."));
    std::unique_ptr<TVellRootGroup> root =
        TVellComponent::Construct<TVellRootGroup>(nullptr, QStringLiteral("__group__"), pageWorker, -1);
    root->SetIsEditing(true);
    return root;
}

TVellRootGroup& TVellRootGroup::CreateRootIn(Fmx::TControl& parent, IPageWorkerLayer* pageWorker)
{
    std::unique_ptr<TVellRootGroup> root = CreateRoot(pageWorker);
    // Taken before the move, which empties root while the object stays where it is.
    TVellRootGroup& result = *root;
    parent.AddObject(std::move(root));
    return result;
}

TVellRootGroup::TVellRootGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellGroup(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
}

QString TVellRootGroup::GetDisplayName() const
{
    return MessageText(TVellMessageID::msgRootGroup);
}

void TVellRootGroup::UnLockAllComs()
{
    IVellGroupPageWorker* worker = GroupWorker();
    TGroupUndoCommand command;
    command.Kind = TGroupUndoCommand::TKind::Lock;
    command.LockType = TLockType::LtUnLock;
    std::function<void(TVellGroup*)> walk = [&](TVellGroup* group) {
        // Walks a copy of the list, so changes to the group's items during the loop leave the
        // iteration valid.
        for (TVellComponent* com : QList<TVellComponent*>(group->Items())) {
            if (com->CanEdited() && com->Locked()) {
                com->SetIsLocked(false, false);
                if (worker && worker->ActiveGroup() == group)
                    com->SetHitTest(true);
                command.Coms.append({com->ID(), QString()});
            }
            if (auto* child = AsVellGroup(com))
                walk(child);
        }
    };
    walk(this);
    if (worker)
        worker->AddUndoCommand(command);
}
