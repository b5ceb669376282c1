#pragma once
// A component kind that offers quick actions on the floating bar beside it
// while it is the one selected component (add or pick a child panel, change
// its colour, import, crop or turn a picture). The bar asks which actions it
// offers and their current values, and hands every user action back here;
// the kind does the work and then asks its worker to refresh the bar.
#include "model/components/core/UVellTypes.h"

#include <QVariant>

class IAssistToolbarCom {
public:
    virtual ~IAssistToolbarCom() = default;
    // Empty when the kind offers nothing in its present state.
    virtual TVellComAssistActionKinds GetAssistActionKinds() = 0;
    // The current value of a valued action: the index of the current child
    // for asList (int), its colour for asColor (uint ARGB).
    virtual void GetAssistActionValue(TVellComAssistActionKind kind, QVariant& value) = 0;
    // Buttons pass an empty value.
    virtual void ExecuteAssistAction(TVellComAssistActionKind kind, const QVariant& value) = 0;
};
