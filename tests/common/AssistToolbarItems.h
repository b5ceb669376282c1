#pragma once
// The item of the floating assist bar that offers an action, found as the
// bar tags its items; null when the bar holds none of that kind.
#include "model/components/core/UVellTypes.h"
#include "ui/editor/UAssistToolbar.h"

#include <QPointer>
#include <QWidget>

namespace TestSupport {

inline QWidget* AssistItem(const TAssistToolbar& bar, TVellComAssistActionKind kind)
{
    for (const QPointer<QWidget>& item : bar.ControlList())
        if (item && AssistItemKind(item) == kind)
            return item;
    return nullptr;
}

} // namespace TestSupport
