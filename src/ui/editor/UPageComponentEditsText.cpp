// The font style toggle of the text tool bar: one style on or off for every
// selected text component at once, as one undo step.
#include "ui/editor/UPageComponentEdits.h"

#include "ui/editor/UVellPageWorker.h"

#include "platform/rtl/TPublished.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellTextComponent.h"

#include <exception>

namespace {

const QString StylesEnumProp = QStringLiteral("StylesEnum");

bool IsTextKind(TVellComponent* com)
{
    return dynamic_cast<TVellTextComponent*>(com) || dynamic_cast<IComTextInputer*>(com);
}

// The styles travel by name through the property ("[fsBold,fsItalic]").
TFontStyles StylesOfValue(const QVariant& value)
{
    try {
        return FontStylesFromText(value.toString());
    } catch (const std::exception&) {
        return {};
    }
}

// The selection the toggle works on: text components sharing the first one's
// kind, the first publishing its font styles; empty otherwise.
QList<TVellComponent*> StyleTargets(const QList<TVellComponent*>& selection)
{
    if (selection.isEmpty())
        return {};
    TVellComponent* first = selection.first();
    if (!IsTextKind(first) || !Rtl::HasPublishedProperty(*first, StylesEnumProp))
        return {};
    for (TVellComponent* com : selection)
        if (com->TypeID() != first->TypeID() || !IsTextKind(com))
            return {};
    return selection;
}

} // namespace

bool TPageComponentEdits::SetSelectedTextComponentFontStyle(TFontStyle fontStyle)
{
    if (!FW.FCurrentPage || !FW.FSelection.ActiveGroup() || FW.IsEditLocked())
        return false;
    const QList<TVellComponent*> targets = StyleTargets(FW.FSelection.ActiveGroup()->SelItems());
    if (targets.isEmpty())
        return false;
    const bool turnOn = !StylesOfValue(targets.first()->GetComponentPropValue(StylesEnumProp)).testFlag(fontStyle);
    // The step is made up first and the gate makes it: a refused toggle
    // changes nothing. Every target has its entry, also one that has the
    // style already: the step selects what it holds, and the selection
    // stays whole.
    auto command = std::make_unique<TPropertyCmd>();
    for (TVellComponent* com : targets) {
        const QVariant old = com->GetComponentPropValue(StylesEnumProp);
        TFontStyles styles = StylesOfValue(old);
        styles.setFlag(fontStyle, turnOn);
        command->AddPropValue(com, StylesEnumProp, old, FontStylesToText(styles), false, false);
    }
    if (!FW.ApplyEdit(std::move(command), TPageContentChangedType::CcComProperyChanged))
        return false;
    for (TVellComponent* com : targets)
        com->Repaint();
    return true;
}
