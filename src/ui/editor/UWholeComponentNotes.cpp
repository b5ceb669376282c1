#include "ui/editor/UWholeComponentNotes.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/history/TCmdArray.h"
#include "ui/editor/TAddCmd.h"
#include "ui/editor/TComponentCommandBase.h"

#include <algorithm>

namespace {

QStringList ChildIDs(TVellComponent& com)
{
    QStringList ids;
    if (TVellGroup* group = AsVellGroup(&com))
        for (TVellComponent* child : group->Items())
            ids << child->ID();
    return ids;
}

} // namespace

void TWholeComponentNotes::Note(TVellComponent& com, const QStringList& names)
{
    for (const TNote& note : FBefore)
        if (note.Com == &com)
            return;
    for (const QString& name : names)
        if (PropertyTraits::Restructures(com, name)) {
            FBefore.append({&com, TComponentCommandBase::ComElementXml(com), ChildIDs(com)});
            return;
        }
}

std::unique_ptr<TCommandBase> TWholeComponentNotes::Wrap(std::unique_ptr<TCommandBase> step) const
{
    std::unique_ptr<TCmdArray> whole;
    for (const TNote& note : FBefore) {
        // Children made anew are copies the values make again; only dropped
        // ones need the whole component.
        const QStringList now = ChildIDs(*note.Com);
        if (std::all_of(note.ChildIDs.begin(), note.ChildIDs.end(), [&](const QString& id) { return now.contains(id); }))
            continue;
        if (!whole) {
            whole = std::make_unique<TCmdArray>();
            whole->AddCommand(std::move(step));
        }
        // Taken back first, the whole component is in place before the old
        // values are set again, which then change nothing.
        whole->AddCommand(
            ComponentChangeStep(note.Com, note.Xml, TComponentCommandBase::ComElementXml(*note.Com)));
    }
    if (!whole)
        return step;
    return whole;
}
