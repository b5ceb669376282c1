/*
 * Fills the edited cell and, unless it is detached, the other attached cells from one sheet of
 * components. Run first picks the target cells, then creates the components cell by cell, noting
 * in a TFilled what each group received, and at last turns those notes into undo commands. The
 * same notes drive the rollback, because TakeBackPasted deletes what they list. RunChecked puts a
 * test of the sheet in front of Run.
 */
#include "model/components/kinds/containers/UVellRepeaterPaste.h"

#include "base/core/Error.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterMirror.h"

#include <pugixml.hpp>

#include <sstream>
#include <vector>

// Run tests this before calling it, so it may stay empty. A std::exception raised in it ends like
// a failed cell: rollback, then FailureText.
std::function<void(TVellRepeaterItem& cell)> TRepeaterPaste::BeforeCellFilled;

namespace {

struct TFilled {
    TVellGroup* Group;
    QList<TVellComponent*> Coms;
};

QString PastedElement(TVellComponent& com)
{
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("control");
    com.ComPropertyToXML(element);
    std::ostringstream out;
    element.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

void TakeBackPasted(std::vector<TFilled>& filled)
{
    // Undoes the creation backwards, the last cell first and in each cell the last component
    // first.
    for (auto it = filled.rbegin(); it != filled.rend(); ++it)
        for (qsizetype i = it->Coms.size() - 1; i >= 0; --i)
            it->Group->DeleteCom2(it->Coms.at(i), false, false, false);
    filled.clear();
}

} // namespace

QString TRepeaterPaste::FailureText()
{
    return QStringLiteral("The components cannot be pasted into every cell of the repeater. Nothing was pasted.");
}

QString TRepeaterPaste::RefusedText()
{
    return QStringLiteral("These components cannot be put into a repeater.");
}

void TRepeaterPaste::RunChecked(TVellRepeaterItem& cell, TVellGroup& container, const QString& sheet,
                                QList<TVellComponent*>& pasted, const QPointF& offset,
                                TCreateComFromXMLZOrderMode mode)
{
    // Tested outside Run's try block, so a refusal keeps its own text instead of being turned into
    // FailureText.
    if (!TVellRepeater::ValidateInsertXML(sheet))
        throw EPlainError(RefusedText());
    Run(cell, container, sheet, pasted, offset, mode);
}

void TRepeaterPaste::Run(TVellRepeaterItem& cell, TVellGroup& container, const QString& sheet,
                         QList<TVellComponent*>& pasted, const QPointF& offset, TCreateComFromXMLZOrderMode mode)
{
    TVellRepeater* repeater = cell.Repeater();
    if (!repeater)
        return;
    // The edited cell first: its components are the ones selected.
    QList<TVellRepeaterItem*> targets{&cell};
    if (!cell.IsDetached())
        for (TVellRepeaterItem* other : repeater->Cells())
            if (other != &cell && !other->IsDetached())
                targets << other;
    std::vector<TFilled> filled;
    try {
        for (TVellRepeaterItem* target : targets) {
            if (BeforeCellFilled)
                BeforeCellFilled(*target);
            TVellGroup* group = TRepeaterMirror::CounterpartIn(*target, cell, container);
            if (!group)
                throw EPlainError(FailureText());
            // Noted before the creation, which fills the list by reference: components already in
            // it when the creation raises are taken back too.
            filled.push_back({group, {}});
            group->CreateComItemsByXMLStr(sheet, filled.back().Coms, offset, mode, false);
            for (TVellComponent* com : filled.back().Coms)
                TRepeaterMirror::AssignCellIDs(*com, repeater->ID(), target->RowIndex(), target->ColIndex());
        }
    } catch (const std::exception&) {
        TakeBackPasted(filled);
        throw EPlainError(FailureText());
    }
    // One Add per filled cell: an attached cell with three other attached cells gives four. The
    // elements are written after AssignCellIDs has run, so the record holds the final IDs.
    TGroupUndoCommand array;
    array.Kind = TGroupUndoCommand::TKind::Array;
    for (const TFilled& f : filled) {
        TGroupUndoCommand add;
        add.Kind = TGroupUndoCommand::TKind::Add;
        add.GroupPath = f.Group->ChildGroupPath();
        for (TVellComponent* com : f.Coms)
            add.Coms.append({com->ID(), PastedElement(*com)});
        array.Commands.push_back(std::move(add));
    }
    // The edited cell was the first target, so the front entry is its own. After a failure this
    // line is not reached and pasted keeps what it held.
    pasted = filled.front().Coms;
    repeater->UpdateSeedXML();
    if (IVellGroupPageWorker* worker = repeater->GroupWorker(); worker && !pasted.isEmpty())
        worker->AddUndoCommand(array);
}
