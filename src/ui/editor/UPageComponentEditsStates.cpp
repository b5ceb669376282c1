// Property values given to a state of the selected components (the look a
// component takes while hovered or pressed in run mode) rather than to the
// components themselves.
#include "ui/editor/UPageComponentEdits.h"

#include "ui/editor/UVellPageWorker.h"

#include "platform/rtl/TPublished.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComPropObjects.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellComponent.h"
#include "ui/editor/TStateCmd.h"

#include <QMetaEnum>

namespace {

// States keep enumerations by name; the panel may hand one over as its
// number. Anything that does not convert is kept as given.
QVariant StateValueFor(const TVellComponent& com, const QString& propName, const QVariant& value)
{
    const auto property = FindPublishedProperty(*Rtl::GadgetOf(com).Meta, propName);
    if (!property || !property->isEnumType() || property->metaType().id() == QMetaType::Bool)
        return value;
    if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::LongLong)
        return value;
    const QString name = Rtl::EnumValueText(property->enumerator(), value.toLongLong());
    bool isNumber = false;
    name.toLongLong(&isNumber);
    return isNumber ? value : QVariant(name);
}

} // namespace

bool TPageComponentEdits::AssignComPropValue(const QList<TVellComponent*>& comList, const QString& propName,
                                         const QVariant& value, const TVellComState& state)
{
    if (comList.isEmpty() || !FW.FCurrentPage)
        return true;
    if (FW.IsEditLocked()) {
        FW.RefuseLockedPageEdit();
        return false;
    }
    for (TVellComponent* com : comList) {
        if (!Rtl::HasPublishedProperty(*com, propName)) {
            ReportUnappliedValue(*com, propName, value);
            return false;
        }
    }
    auto command = std::make_unique<TStateCmd>();
    for (TVellComponent* com : comList) {
        command->NoteBefore(*com);
        TVellComState given(propName, state.StateType());
        given.SetIsChecked(state.IsChecked());
        given.SetValue(StateValueFor(*com, propName, value));
        com->States().UpdateItem(&given);
        com->DispatchEvent(
            std::make_unique<TVellComStateChangedMessage>(com->States().FindItem(propName, state.StateType())));
        command->NoteAfter(*com);
    }
    FW.RecordEdit(std::move(command), TPageContentChangedType::CcComProperyChanged);
    return true;
}
