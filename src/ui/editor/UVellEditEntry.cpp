#include "ui/editor/UVellEditEntry.h"

#include "model/components/core/UVellGroup.h"

TVellGroup* TVellEditEntry::Next(const TVellGroup& entered)
{
    TVellGroup* inner = entered.GetChildGroupIfIgnoreSelfEdit();
    // Only a direct child is followed, so every step goes one level down
    // and the chain of entered groups stays the path the user went.
    if (!inner || inner->ParentGroup() != static_cast<const IVellGroup*>(&entered) ||
        inner->EditMode() == TModeGroupEditMode::emReadonly)
        return nullptr;
    return inner;
}
